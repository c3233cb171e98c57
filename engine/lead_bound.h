// How many new leading monomials a step of the F4 loop can still find, so
// that the rows to be reduced after the last of them need not be reduced.
//
// Let the inputs be r homogeneous polynomials of degrees d_1..d_r in n >= r
// variables (the homogenising one included), generating I.  Then
//   dim I_d <= dim R_d - H(d),  H(t) = prod (1 - t^d_i) / (1 - t)^n,
// the Hilbert function of a complete intersection of those degrees: I_d is
// spanned by the products m f_i of degree d, the rank of that matrix is at
// most its rank for generic forms of the same degrees, and generic forms
// make a regular sequence, whose Hilbert function H is.
//
// In a step of degree d whose rows all have degree d, a row can become a
// new pivot only in a column without a reducer, that is at a monomial of
// degree d that no leading monomial of the reducer table divides (s_d of
// them, the standard monomials); the dim R_d - s_d others are leading
// monomials of I_d already.  The new pivots have distinct leading monomials
// of I_d, so there are at most s_d - H(d) of them: once that many are found,
// every row still to be reduced vanishes.
//
// This holds while the reducer table lies in the ideal of the inputs, so
// not after a step has divided its polynomials by a power of the
// homogenising variable (automatic mode), and only for steps of increasing
// degree whose columns all have that degree.  The bound is exact for a
// regular sequence; as soon as a step finds fewer than it allows, the
// inputs are not one and it is not computed any further.
#ifndef QUARN_LEAD_BOUND_H
#define QUARN_LEAD_BOUND_H

#include "dpol.h"
#include "matrix_rows.h"

namespace quarn {
inline namespace QUARN_NS {

// The F4 loop starts on the inputs F[0..n) (homogenised, with terms).
void lead_bound_begin(Dpol* F, UI32 n);
// The bound for a step whose reducer table is R[0..nR) and whose first row
// is p times the cofactor c (null for 1); kNoLeadBound when none is known.
// Every polynomial of the computation is homogeneous while a bound is
// known (the inputs are, and so are the new polynomials of steps whose
// columns all have one degree), so all rows of the step have that degree.
struct HashTable;
UI32 lead_bound_for_step(Dpol* R, UI32 nR, Dpol p, const UI32* c);
// The columns of the step are the monomials of T's slot_of_code[0..N):
// false, and no bound any more, when they do not all have the step's
// degree.
bool lead_bound_columns_agree(const HashTable* T, UI32 N);
// The step found `found` new pivots.
void lead_bound_step_done(UI32 found);

// For the tests: with lead_bound_applied false the bound is computed and
// checked but no row is left unreduced; lead_bound_violations counts the
// steps that found more new pivots than it allowed.
extern bool lead_bound_applied;
extern UI32 lead_bound_violations;

// H(0..D) for inputs of the given degrees in n variables; false when a
// value does not fit in 64 bits.
bool complete_intersection_hilbert(const UI32* degrees, UI32 r, UI32 n, UI32 D, UI64* H);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
