// The computation kinds of the integer build that go through the server
// library (rational representation, minimal polynomials, normal forms,
// radical strategies), for one pass over a batch of primes.
#ifndef QUARN_UNIVERSAL_H
#define QUARN_UNIVERSAL_H

#include "comp_desc.h"
#include "dpol.h"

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

}  // namespace QUARN_NS
}  // namespace quarn

#endif
