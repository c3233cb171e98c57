// The multi-modular driver: passes over batches of primes, each running the
// requested computation for every prime of the batch at once and lifting
// its results, until every result has lifted and been confirmed.
#ifndef QUARN_DRIVER_H
#define QUARN_DRIVER_H

#include "dpol_int.h"

#include "groebner_call.h"

namespace quarn {
inline namespace QUARN_NS {


extern UI32 offset_primes;
extern int debug_quarn;
constexpr UI32 kMaxPasses = 1000;
constexpr UI32 kMaxRestarts = 3;

void internal_reset_coeffs(UI32 k);

// For tests only (null otherwise): sees the results of every pass after its
// computation and before they are compared or lifted, with the number of
// passes since the last first pass (0 for a first pass), and may change
// them, so that a pass can be made to disagree.
extern void (*pass_results_hook)(Dpol* results, UI32* count, UI32 rel);

}  // namespace QUARN_NS
}  // namespace quarn

QUARN_EXPORT unsigned QUARN(groebner)(quarn::Dpol_INT* F, unsigned n, quarn::Dpol_INT* R, int strong, unsigned e,
                                      double* t, int bk, int k, int restrict_, QUARN_Comp_Desc D);
QUARN_EXPORT void QUARN(reset_coeffs)(unsigned k);
QUARN_EXPORT void QUARN(convert_from_ntl_int)(const quarn::UI32* d, int c, quarn::UI32* out, unsigned radix);

#endif
