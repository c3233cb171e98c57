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

QUARN_EXPORT quarn::Dpol QUARN(creat_poly)(unsigned n);   // Quarn_creat_poly
QUARN_EXPORT void QUARN(full_sort_poly2)(quarn::Dpol p);  // Quarn_full_sort_poly2

// Installs primes[0]; n is only recorded.
QUARN_EXPORT void QUARN(reset_coeffs)(unsigned n, const quarn::UI32* primes);  // Quarn_reset_coeffs
// The engine entry: the basis modulo the prime, written to results.
// Quarn_groebner
QUARN_EXPORT unsigned QUARN(groebner)(quarn::Dpol* F, unsigned n, quarn::Dpol* results, int a3, unsigned elim_block,
                                      double* time, int bk, int pas, int force_restriction, QUARN_Comp_Desc desc);
// The Hilbert series of the inputs through the server library, written to R.
// Quarn_hilbert
QUARN_EXPORT unsigned QUARN(hilbert)(quarn::Dpol* inputs, unsigned n, quarn::Dpol* R, int a3, int a4, double* time);
QUARN_EXPORT void QUARN(see_FRAC_INT_float)(void);

QUARN_EXPORT void QUARN(enter)(void);                   // Quarn_enter
QUARN_EXPORT void QUARN(exit)(void);                    // Quarn_exit
QUARN_EXPORT void QUARN(init_INT)(void);                // Quarn_init_INT
QUARN_EXPORT void QUARN(estime_log_INT)(void);          // Quarn_estime_log_INT
QUARN_EXPORT void QUARN(is_one_INT)(void);              // Quarn_is_one_INT
QUARN_EXPORT void QUARN(is_neg_one_INT)(void);          // Quarn_is_neg_one_INT
QUARN_EXPORT void QUARN(lift_row_INT)(void);            // Quarn_lift_row_INT
QUARN_EXPORT void QUARN(invalid)(void);                 // Quarn_invalid
QUARN_EXPORT void QUARN(re_init_Chineese_INT)(void);    // Quarn_re_init_Chineese_INT
QUARN_EXPORT void QUARN(see_INT)(void);                 // Quarn_see_INT
QUARN_EXPORT void QUARN(GetSign_Int)(void);             // Quarn_GetSign_Int
QUARN_EXPORT void QUARN(maxi_INT)(void);                // Quarn_maxi_INT
QUARN_EXPORT void QUARN(ucompare_INT)(void);            // Quarn_ucompare_INT
QUARN_EXPORT void QUARN(compare_INT)(void);             // Quarn_compare_INT
QUARN_EXPORT void QUARN(gcd_INT)(void);                 // Quarn_gcd_INT
QUARN_EXPORT void QUARN(SetSign_Int)(void);             // Quarn_SetSign_Int
QUARN_EXPORT void QUARN(exquo_INT)(void);               // Quarn_exquo_INT
QUARN_EXPORT void QUARN(internal_sendINT)(void);        // Quarn_internal_sendINT
QUARN_EXPORT void QUARN(recursive_init_Chinese)(void);  // Quarn_recursive_init_Chinese
QUARN_EXPORT void QUARN(recursive_lift_row_INT)(void);  // Quarn_recursive_lift_row_INT

#endif
