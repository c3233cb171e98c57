// The prime-field build's polynomial transfers: inputs are multi-modular
// polynomials with the one residue of the build's prime.
#include <algorithm>
#include <cstring>
#include <vector>

#include "api.h"
#include "messages.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

namespace {

void swap_residues(void* ctx, UI32 a, UI32 b) {
  Dpol p = static_cast<Dpol>(ctx);
  std::swap(coefs(p)[0][a], coefs(p)[0][b]);
}

// Drops zero residues and merges terms with equal monomials (residues added
// modulo the prime), so that no later step meets a repeated column or has
// to invert zero.  Entries address the exponents while p is being filled.
void merge_terms(Dpol p) {
  UI32 n = p->nb_terms, m = 0;
  UI32 pr = QUARN(Primes) ? QUARN(Primes)[0] : 0;
  Dom* r = coefs(p)[0];
  for (UI32 i = 0; i < n; i++) {
    if (!p->monos[i]) QUARN(Fatal)("full_sort_poly2: term %u has no exponents\n", i);
    if (pr && r[i] % pr == 0) continue;
    p->monos[m] = p->monos[i];
    r[m] = pr ? (Dom)(r[i] % pr) : r[i];
    m++;
  }
  std::vector<UI32> order(m);
  for (UI32 i = 0; i < m; i++) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](UI32 a, UI32 b) { return comp5_Expos(p->monos[a], p->monos[b]) > 0; });
  std::vector<Expos> monos(m);
  std::vector<Dom> vals(m);
  for (UI32 i = 0; i < m; i++) {
    monos[i] = p->monos[order[i]];
    vals[i] = r[order[i]];
  }
  UI32 k = 0;
  for (UI32 i = 0; i < m; i++) {
    if (k && eq_Expos(monos[i], p->monos[k - 1])) {
      UI32 s = ((UI32)r[k - 1] + vals[i]) % pr;
      r[k - 1] = (Dom)s;
      if (!s) k--;
      continue;
    }
    p->monos[k] = monos[i];
    r[k] = vals[i];
    k++;
  }
  p->nb_terms = k;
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
  if (D > kMaxDegree) QUARN(Fatal)("You should recompile with BIGNNI=1 (degree =%u)\n", D);
  renormalize_input(p->monos, n);
  for (UI32 i = 0; i < n; i++) p->monos[i] -= 1;
  sort_terms_desc(p->monos, n, swap_residues, p);
}
