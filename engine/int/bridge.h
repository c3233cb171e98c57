// The bridge to the server library: the change of ordering to lex, normal
// forms and Hilbert numerators are computed there, on polynomials handed
// over as raw arrays (exponent objects and one residue array per prime).
// Fatal errors of the library come back through the engine's fatal path.
#ifndef QUARN_BRIDGE_H
#define QUARN_BRIDGE_H

#include "dpol_int.h"
#include "lib_start.h"

namespace quarn {
inline namespace QUARN_NS {

extern int want_use_nf_fglm;  // normalForm reduces with the univariate normal form

// The lex basis of the k inputs (a zero-dimensional degree basis) into R;
// returns the number of results.
UI32 lib_fast_chg_order(Dpol* inputs, UI32 k, Dpol* R, int sqfr, int minpol);
UI32 fast_chg_order(Dpol* inputs, UI32 k, Dpol* R, double* time, int sqfr, int minpol);
// For each P[i]: R[2i] its multiplier (a constant), R[2i + 1] its normal
// form by G, after exact division by the nh polynomials H when univ is set.
// Returns 2 np.
UI32 lib_normalForm(Dpol* P, UI32 np, Dpol* G, UI32 ng, Dpol* H, UI32 nh, int univ, Dpol* R);
UI32 normalForm(Dpol* P, UI32 np, Dpol* G, UI32 ng, Dpol* R);
// Raises every term to the largest total degree through the homogenising
// slot; returns that degree.
UI32 homogenous_Dpol(Dpol p);
// R[0] the Hilbert numerator of the leading monomials as a polynomial in
// the first variable, R[1] the constant dimension + 2; returns 2.
UI32 lib_hilbert_compute(Dpol_INT* inputs, UI32 k, Dpol_INT* R);

}  // namespace QUARN_NS
}  // namespace quarn

QUARN_EXPORT unsigned QUARN(hilbert)(quarn::Dpol_INT* inputs, unsigned k, quarn::Dpol_INT* R, int a4, int a5,
                                     double* time, int bk, int pas, int a9);  // Quarn_int_hilbert

#endif
