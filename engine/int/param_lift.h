// Lifting of a univariate parametrisation: a rational function is
// interpolated from its values at sample points modulo each prime of the
// batch (Thiele's continued fraction, reciprocal differences by Wynn's rho
// algorithm) and printed with its coefficients lifted to the rationals.
#ifndef QUARN_PARAM_LIFT_H
#define QUARN_PARAM_LIFT_H

#include "types.h"

// Name of the variable in the printed result ("z").
QUARN_EXPORT const char* QUARN(param_variable);  // Quarn_int_param_variable

// x and f hold one abscissa and one value per slot of the batch; the slots
// of one prime form a group of samples.  Prints the interpolated rational
// function and returns 1, or prints "NYA" and returns 0 when some prime
// gives no interpolant.
QUARN_EXPORT int QUARN(param_lift)(const quarn::UI32* x, const quarn::UI32* f);  // Quarn_int_param_lift

// 1 when every component of the n residue vectors is 1 for every prime in
// use and none of those primes is 2 (1 for n <= 0).
QUARN_EXPORT int find_property(quarn::UI32* const* v, int n);

namespace quarn {
inline namespace QUARN_NS {

extern UI32 want_denom_coeff_only;  // print only the denominator

// Interpolates the g samples (x_i, f_i) modulo p.  On success returns 1
// with the numerator in N[0..*dn] and the denominator in D[0..*dd] (both
// arrays of g words, zero above the degrees); returns 0 when no
// interpolant was found within g - 3 steps.
int internal_param_lift(const UI32* x, const UI32* f, UI32 g, UI32 p, UI32* N, UI32* D, UI32* dn, UI32* dd);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
