// The prime-field build records no reduction trace.
#ifndef QUARN_TRACE_CONTROL_H
#define QUARN_TRACE_CONTROL_H

namespace quarn {
inline namespace QUARN_NS {

struct TraceIgnore {
  void end() {}
};

}  // namespace QUARN_NS
}  // namespace quarn

#endif
