// Display forms of the prime-field build: a coefficient is its residue.
#include "display.h"
#include "messages.h"

namespace quarn {
// Prints polynomials as sums of residues times monomials, leaving out a residue of 1 before its
// monomial.
inline namespace QUARN_NS {

namespace {
void see_residue(UI32 r, int first, bool times) {
  if (!first) display_plus();
  if (r != 1) {
    QUARN(Output)("%u", r);
    if (times) display_times();
  }
}
}  // namespace

void see_lifted_coeff(Dpol p, UI32 i, int first) { see_residue(coefs(p)[0][i], first, true); }

int secure_see_Dpol_1(Dpol p) {
  DisplayRange r = display_range(p->nb_terms, false);
  if (!r.count) {
    display_zero();
    return 1;
  }
  if (pending_display) {
    QUARN(Output)("%s", pending_display);
    pending_display = nullptr;
  }
  for (UI32 i = r.first; i < r.end; i++) {
    // Compared with the start of the range, not with 0, so a partial display has no leading plus.
    see_residue(coefs(p)[0][i], i == r.first, true);
    see_Expos2(p->monos[i], offset_is_on);
  }
  return 1;
}

void see_lifted_univ_coeff(const UI32* r, UI32 np, UI32 k, int first) {
  if (!np) return;
  if (!first) QUARN(Output)("+");
  // A 1 is printed only for the constant term: with k = 2 it is left out, with k = 0 it is the
  // whole term.
  if (r[0] != 1 || k == 0) {
    QUARN(Output)("%u", r[0]);
    if (k > 0) QUARN(Output)("*");
  }
}

}  // namespace QUARN_NS
}  // namespace quarn
