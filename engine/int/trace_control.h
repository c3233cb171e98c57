// Switching the reduction trace off around a step that must not use it.
#ifndef QUARN_TRACE_CONTROL_H
#define QUARN_TRACE_CONTROL_H

#include "trace.h"

namespace quarn {
inline namespace QUARN_NS {

struct TraceIgnore {
  TraceIgnore() { want_ignore_simulin = 1; }
  void end() { want_ignore_simulin = 0; }
};

}  // namespace QUARN_NS
}  // namespace quarn

#endif
