// Text display of engine polynomials: monomials, multi-modular polynomials
// (as residues, as raw words or with lifted coefficients), integer
// polynomials and univariate polynomials.  Everything is printed through
// the engine's output routine, so that it follows the host's routing.
#ifndef QUARN_DISPLAY_H
#define QUARN_DISPLAY_H

#include "dpol.h"
#include "symbolic.h"
#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

// ---- display flags (TeX, want_tesk_syntax, the raw-output flag and the
// bad-output report flags are those of the residues) ----
extern int want_alternate_vars;      // variables named e0, e1, ... by index
extern int want_reynolds;            // every monomial written as R(...)
extern int want_true_display;        // monomials show the homogenising variable too
extern int want_leading;             // only the leading term
extern int want_last_coeff_only;     // only the last term in range
extern I32 want_trunc_display_min;   // when not negative: first term index shown
extern I32 want_trunc_display_max;   // when not negative: number of terms shown at most
extern int want_collect;             // terms grouped by their first-block monomial
extern int want_binary;              // residues written as raw 4-byte words
extern UI32 want_output_float;       // nonzero: lifted fractions as floats of that precision
extern int want_raw_strict;          // raw coefficients always bracketed
extern I32 want_raw_explicit;        // at least 1: number of residues a raw coefficient shows
extern I32 want_raw_explicit_start;  // index of the first residue shown then
extern int want_raw_reverse_order;   // raw residues in decreasing prime order
extern int want_raw_param;           // the univariate display shows residues
extern int want_output_is_bad;       // set when a coefficient did not lift
extern const char* pending_display;  // printed once before the next secure display
extern int offset_is_on;             // polynomial monomials carry a header word

// ---- monomials ----
// Prints a monomial; with `header` set the exponents start one word after e.
void see_Expos2(const UI32* e, int header);
void see_Expos(const UI32* e);
// The monomial of the table entry that entry c links to.
void see_Expos_Table(UI32 c, const HashTable* T);
// The same for entry c - b, the monomial taken with its header.
void see_local_Expos(UI32 b, const HashTable* T, UI32 c);

// ---- polynomials ----
// "f<number> = " then the polynomial.
// Exported under its plain name: replay records call it.
QUARN_EXPORT void see_Dpol(Dpol p);
// Univariate polynomial in `name`: the coefficient of degree k modulo
// prime j is A[k + j*s], for np primes; m, when given, multiplies every term.
void display_univ(const UI32* A, UI32 d, UI32 s, UI32 np, const char* name, const UI32* m);

// ---- pieces shared by the display forms of both builds ----
void display_plus();     // "+", or its TeX form
void display_times();    // "*", or its TeX form
void display_zero();     // "0", or its TeX form
// Notes on the error stream, once, that a coefficient did not lift.
void report_bad_output();

// The terms a display shows: [first, end).  With `last_wins` the flag
// want_last_coeff_only takes precedence over want_trunc_display_min,
// otherwise the reverse.  count is 0 when the polynomial has no terms.
struct DisplayRange {
  UI32 count;
  UI32 first;
  UI32 end;
};
DisplayRange display_range(UI32 nb_terms, bool last_wins);

// ---- build-specific parts ----
// Prints the coefficient of term i of p as the number its residues lift
// to, with its sign and the product sign; `first` is set for the first
// term shown.
void see_lifted_coeff(Dpol p, UI32 i, int first);
// Secure display: every coefficient is lifted before any is printed.
// Returns 1 when the polynomial was printed, 0 when a lift failed.
int secure_see_Dpol_1(Dpol p);
// Prints the coefficient of degree k of a univariate polynomial, made of
// the np residues r, as the number they lift to: its sign, and the product
// sign when a power of the variable follows (k > 0).
void see_lifted_univ_coeff(const UI32* r, UI32 np, UI32 k, int first);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
