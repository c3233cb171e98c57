// Residues and residue vectors.
#include "residues.h"

#include <utility>

#include "dpol.h"
#include "messages.h"
#include "platform/stable_sort.h"
#include "zones.h"

namespace quarn {
// Prints residues, checks a list for duplicates, and fills, copies, inverts and parses vectors
// holding one residue per prime. The vector loops share the length vectorize and the moduli in
// Primes, so both must be set first. Parsing checks the whole text before writing any residue, and
// bad input ends in Fatal.
inline namespace QUARN_NS {

int QUARN(want_raw_output) = 0;
int TeX = 0;
int want_tesk_syntax = 0;
int want_see_if_output_is_bad = 0;
int want_see_if_output_is_bad_first = 1;

int see_Dom(UI32 r) {
  if (QUARN(want_raw_output)) {
    QUARN(Output)("%u", r);
  } else if (TeX) {
    QUARN(Output)(" $%u$ ", r);
  } else {
    // A coefficient 1 prints nothing here, and the 0 returned tells the caller so.
    if (r == 1) return 0;
    QUARN(Output)("%u", r);
  }
  return 1;
}

void verifier_coherence(const UI32* v, UI32 n) {
  if (n < 2) return;
  // A sorted copy in the current zone (the fatal error below leaves
  // through longjmp and must find nothing to destroy).
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  UI32* c = zalloc<UI32>(n);
  for (UI32 i = 0; i < n; i++) c[i] = v[i];
  stable_sort_array(c, n, [](UI32 a, UI32 b) { return a < b; });
  for (UI32 i = 1; i < n; i++)
    if (c[i] == c[i - 1]) {
      // Both values are copied out before the zone holding c is restored, since the message still
      // needs them.
      UI32 a = c[i - 1], b = c[i];
      QUARN(restore_GC_state)(&mark);
      QUARN(Fatal)("incoherence dans data: %u = %u\n", a, b);
    }
  QUARN(restore_GC_state)(&mark);
}

void vect_set_one(UI32* v) {
  for (UI32 k = 0; k < QUARN(vectorize); k++) v[k] = 1;
}

void vect_set(UI32* d, const UI32* s) {
  for (UI32 k = 0; k < QUARN(vectorize); k++) d[k] = s[k];
}

void vect_inv(UI32* v) {
  for (UI32 k = 0; k < QUARN(vectorize); k++) v[k] = inv_Dom(v[k], QUARN(Primes)[k]);
}

void String_to_Dom_length(const char* text, UI32 len, Dom* out) {
  UI32 i = 0;
  while (i < len && (text[i] == ' ' || text[i] == '\t')) i++;
  bool negative = i < len && text[i] == '-';
  if (i < len && (text[i] == '-' || text[i] == '+')) i++;
  UI32 first = i;
  for (UI32 j = i; j < len; j++)
    if (text[j] < '0' || text[j] > '9')
      QUARN(Fatal)("String_to_Dom_length: \"%.*s\" is not a decimal integer\n", (int)(len < 64 ? len : 64), text);
  // Reached with first == len for empty text, blanks alone or a lone sign.
  if (first == len) QUARN(Fatal)("String_to_Dom_length: no digits in \"%.*s\"\n", (int)(len < 64 ? len : 64), text);
  for (UI32 k = 0; k < QUARN(vectorize); k++) {
    UI64 p = QUARN(Primes)[k], x = 0;
    // Reducing at each digit keeps x below p, so long numbers cannot overflow.
    for (UI32 j = first; j < len; j++) x = (x * 10 + (UI64)(text[j] - '0')) % p;
    // With p = 7, "-3" gives 4, while "-14" has x = 0 and must stay 0, not become p.
    out[k] = (Dom)(negative && x ? p - x : x);
  }
}

void String_Float_to_Dom_length(const char*, UI32) { QUARN(Fatal)("Pas fait String_Float_to_Dom_length\n"); }

}  // namespace QUARN_NS
}  // namespace quarn
