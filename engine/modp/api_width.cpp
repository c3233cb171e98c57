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

void swap_input_coefs(void* ctx, UI32 a, UI32 b) {
  Dpol p = static_cast<Dpol>(ctx);
  std::swap(coefs(p)[0][a], coefs(p)[0][b]);
}

// Residues at or above the prime are reduced first; the sums are taken
// modulo the prime.
void merge_input_terms(Dpol p) {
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

}  // namespace QUARN_NS
}  // namespace quarn
