// The prime-field build's part of the engine API: inputs are residues
// modulo the one prime the host installs; the integer build's entry points
// that have nothing to do here exist, empty.  Included by api.h.
#ifndef QUARN_API_WIDTH_H
#define QUARN_API_WIDTH_H

#include "comp_desc.h"
#include "dpol.h"

namespace quarn {
inline namespace QUARN_NS {
using InputPoly = Dpol;  // what the host sends and receives
inline InputPoly new_input_poly(UI32 n) { return new_Dpol(n); }

// Hooks of the integer build, empty here.
void reset_simulation();
void Pprime();
void init_urgent_implement_Dom();
void info_count_lzw();
}  // namespace QUARN_NS
}  // namespace quarn

QUARN_EXPORT quarn::Dpol QUARN(creat_poly)(unsigned n);
QUARN_EXPORT void QUARN(full_sort_poly2)(quarn::Dpol p);

// Installs primes[0]; n is only recorded.
QUARN_EXPORT void QUARN(reset_coeffs)(unsigned n, const quarn::UI32* primes);
// The engine entry: the basis modulo the prime, written to results.
QUARN_EXPORT unsigned QUARN(groebner)(quarn::Dpol* F, unsigned n, quarn::Dpol* results, int a3, unsigned elim_block,
                                      double* time, int bk, int pas, int force_restriction, QUARN_Comp_Desc desc);
// The Hilbert series of the inputs through the server library, written to R.
QUARN_EXPORT unsigned QUARN(hilbert)(quarn::Dpol* inputs, unsigned n, quarn::Dpol* R, int a3, int a4, double* time);
QUARN_EXPORT void QUARN(see_FRAC_INT_float)(void);

QUARN_EXPORT void QUARN(enter)(void);
QUARN_EXPORT void QUARN(exit)(void);
QUARN_EXPORT void QUARN(init_INT)(void);
QUARN_EXPORT void QUARN(estime_log_INT)(void);
QUARN_EXPORT void QUARN(is_one_INT)(void);
QUARN_EXPORT void QUARN(is_neg_one_INT)(void);
QUARN_EXPORT void QUARN(lift_row_INT)(void);
QUARN_EXPORT void QUARN(invalid)(void);
QUARN_EXPORT void QUARN(re_init_Chineese_INT)(void);
QUARN_EXPORT void QUARN(see_INT)(void);
QUARN_EXPORT void QUARN(GetSign_Int)(void);
QUARN_EXPORT void QUARN(maxi_INT)(void);
QUARN_EXPORT void QUARN(ucompare_INT)(void);
QUARN_EXPORT void QUARN(compare_INT)(void);
QUARN_EXPORT void QUARN(gcd_INT)(void);
QUARN_EXPORT void QUARN(SetSign_Int)(void);
QUARN_EXPORT void QUARN(exquo_INT)(void);
QUARN_EXPORT void QUARN(internal_sendINT)(void);
QUARN_EXPORT void QUARN(recursive_init_Chinese)(void);
QUARN_EXPORT void QUARN(recursive_lift_row_INT)(void);

#endif
