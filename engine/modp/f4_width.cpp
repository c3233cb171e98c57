// The prime-field build's parts of the F4 loop.
#include "crit.h"
#include "f4.h"
#include "messages.h"

namespace quarn {
inline namespace QUARN_NS {

// Counts of the new basis elements by the degree of their leading monomial.
void after_step_report(Dpol* G, UI32 n) {
  int count[5] = {0, 0, 0, 0, 0};
  for (UI32 i = 0; i < n; i++) {
    if (!G[i]->w[kNewMark]) continue;
    UI32 d = TotalDegree(lm(G[i]));
    if (d >= 1 && d <= 4) count[d]++;
  }
  QUARN(Stderr)("{%d", count[1]);
  for (int d = 2; d <= 4; d++) QUARN(Stderr)(",%d", count[d]);
  QUARN(Stderr)("}");
}

void final_rr_step(Dpol*, UI32) {}

}  // namespace QUARN_NS
}  // namespace quarn
