// The prime-field build's polynomial transfers: inputs are multi-modular
// polynomials with the one residue of the build's prime.
#include <algorithm>
#include <cstring>

#include "api.h"
#include "messages.h"
#include "term_merge.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

namespace {

void swap_residues(void* ctx, UI32 a, UI32 b) {
  Dpol p = static_cast<Dpol>(ctx);
  std::swap(coefs(p)[0][a], coefs(p)[0][b]);
}

// Residues at or above the prime are reduced first; the sums are taken
// modulo the prime.
void merge_terms(Dpol p) {
  UI32 pr = QUARN(Primes)[0];
  Dom* r = coefs(p)[0];
  for (UI32 i = 0; i < p->nb_terms; i++) r[i] = (Dom)(r[i] % pr);
  p->nb_terms = merge_equal_terms(
      p->monos, r, p->nb_terms, [](Dom c) { return c == 0; },
      [pr](Dom& dst, Dom src) {
        dst = (Dom)(((UI32)dst + src) % pr);
        return dst == 0;
      });
}

}  // namespace

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

QUARN_EXPORT Dpol QUARN(creat_poly)(unsigned n) {
  if (libmode_record) {
    record("  prev=QUARN(creat_poly)(%u);\n", n);
    record("  base[global_nb++]=prev;\n");
  }
  swap_zone3();
  Dpol p = new_Dpol(n);
  swap_zone3();
  for (UI32 i = 0; i < n; i++) p->monos[i] = nullptr;
  return p;
}

QUARN_EXPORT void QUARN(full_sort_poly2)(Dpol p) {
  if (libmode_record) record("  QUARN(full_sort_poly2)(prev);\n");
  merge_terms(p);
  UI32 n = p->nb_terms, D = 0;
  for (UI32 i = 0; i < n; i++) D = std::max(D, TotalDegree(p->monos[i]));
  if (D > kMaxDegree)
    QUARN(Fatal)("You should recompile with BIGNNI=1 (degree =%u)\n"
                 "This build computes up to degree %u; this input has degree %u.\n",
                 D, kMaxDegree, D);
  renormalize_input(p->monos, n);
  for (UI32 i = 0; i < n; i++) p->monos[i] -= 1;
  sort_terms_desc(p->monos, n, swap_residues, p);
}
