// The integer build's parts of the F4 loop.
#include "f4.h"
#include "rr.h"

namespace quarn {
inline namespace QUARN_NS {

void after_step_report(Dpol*, UI32) {}

void final_rr_step(Dpol* G, UI32 n) {
  if (want_rr) apply_rr(G, n);
}

}  // namespace QUARN_NS
}  // namespace quarn
