// Engine residues: one coefficient modulo one prime of the batch.
#ifndef QUARN_RESIDUES_H
#define QUARN_RESIDUES_H

#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

extern int QUARN(want_raw_output);  // Quarn_want_raw_output
extern int TeX;
extern int want_tesk_syntax;
extern int want_see_if_output_is_bad;
extern int want_see_if_output_is_bad_first;

int see_Dom(UI32 r);
// Inverse of a modulo the prime p; a = 0 (after reduction) is fatal.
UI32 inv_Dom(UI32 a, UI32 p);
void verifier_coherence(const UI32* v, UI32 n);
void vect_set_one(UI32* v);
void vect_set(UI32* d, const UI32* s);
void vect_inv(UI32* v);
// The decimal integer of the len characters at text (blanks, then an
// optional sign, then digits) as one residue per prime of the batch in out.
// Anything else is fatal.
void String_to_Dom_length(const char* text, UI32 len, Dom* out);
// Decimal fractions are not converted: always fatal.
[[noreturn]] void String_Float_to_Dom_length(const char* text, UI32 len);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
