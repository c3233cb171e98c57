// The computation kinds of the integer build that go through the server
// library (rational representation, minimal polynomials, normal forms,
// radical strategies), for one pass over a batch of primes.
#ifndef QUARN_UNIVERSAL_H
#define QUARN_UNIVERSAL_H

#include "comp_desc.h"
#include "dpol_int.h"

namespace quarn {
inline namespace QUARN_NS {

extern int want_radical_strategy;  // kinds 8 and 9: add the square-free minimal polynomial
extern int want_add_equations;     // kind 7: add the normal forms to the basis

// The basis of F, then the lex basis of it (nT = 0 or the radical
// strategy: T are then the localising polynomials) or the normal forms of
// the nT targets T.  Returns the number of results written to out.
UI32 gbasis_universal_cmd(Dpol* F, UI32 n, Dpol* out, Dpol* T, UI32 nT, double* t, int sqfr, int minpol);
// Kinds 2 to 9 of the descriptor on the inputs F of a pass.
UI32 compute_library_kind(QUARN_Comp_Desc D, Dpol* F, UI32 n, Dpol* out, double* t);

// Kind 6: the normal form at each odd position is lifted with its common
// denominator, which becomes the multiplier before it once the whole
// computation has lifted (a multiplier still being combined is never
// overwritten).
void start_denominators(QUARN_Comp_Desc D, UI32 count);
// Where the lifting of result i writes its denominator (null: not wanted).
INT* denominator_slot(QUARN_Comp_Desc D, UI32 i, INT* den);
// Keeps the denominator of a result that lifted; called right after the
// zone is released, before anything else is slid.
void keep_denominator(QUARN_Comp_Desc D, UI32 i, INT* den, int lifted);
void apply_denominators(QUARN_Comp_Desc D, Dpol_INT* R, UI32 count);
// The denominator kept for result i when it is a lifted normal form of
// kind 6 (its integers are its values times it); null otherwise.
const INT* lifted_denominator(QUARN_Comp_Desc D, UI32 i);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
