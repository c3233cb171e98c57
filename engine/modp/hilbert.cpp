// The Hilbert entry of the prime-field build: the numerator of the
// leading monomials' Hilbert series comes from the prime-field server
// library, which reads the engine's packed 8-bit exponents as they stand;
// its integer coefficients are reduced modulo the prime.
#include <cstring>

#include "api.h"
#include "dpol.h"
#include "f4.h"
#include "messages.h"
#include "symbolic.h"
#include "zones.h"

#include "lib_start.h"

#include "src/modp/lib_interface.h"

namespace quarn {
inline namespace QUARN_NS {

namespace {

constexpr UI32 kHilbertCoefficients = 65525;
// The residue of c modulo the prime.
Dom residue(I32 c) {
  const long long p = QUARN(Primes)[0];
  long long r = c % p;
  return (Dom)(r < 0 ? r + p : r);
}

Dpol one_term(UI32 d, Dom c) {
  Dpol p = new_Dpol(1);
  Expos m = Quarn_new_Expos();
  std::memset(m, 0, sz_Expos);
  if (d) ranger_Expos(m + 1, d, 0);
  p->monos[0] = m;
  coefs(p)[0][0] = c;
  return p;
}

Dpol numerator_poly(const I32* c, I32 deg) {
  // A result's exponent slot holds 8 bits.
  if (deg > 255)
    QUARN(Fatal)("quarn_hilbert_compute: the Hilbert numerator has degree %d, above the 8-bit exponents of this build\n",
                 deg);
  UI32 terms = 0;
  for (I32 d = 0; d <= deg; d++) terms += c[d] != 0;
  Dpol p = new_Dpol(terms);
  UI32 t = 0;
  for (I32 d = deg; d >= 0; d--) {
    if (c[d] == 0) continue;
    Dpol one = one_term((UI32)d, residue(c[d]));
    p->monos[t] = one->monos[0];
    coefs(p)[0][t] = coefs(one)[0][0];
    t++;
  }
  return p;
}

UI32 lib_hilbert_compute(Dpol* inputs, UI32 n, Dpol* R) {
  // No polynomial, or zero ones only, is the zero ideal: numerator 1.
  lib_init();
  const UI32 nv = real_nb_of_affine_variables;
  Tov_set_vars((I32)nv, (I32)nv);
  const UI32** e = zalloc<const UI32*>(n ? n : 1);
  UI32 m = 0;
  bool unit = false;
  for (UI32 i = 0; i < n; i++) {
    if (inputs[i]->nb_terms == 0) continue;
    unit = unit || TotalDegree(lm(inputs[i])) == 0;
    e[m++] = lm(inputs[i]);
  }
  I32* c = zalloc<I32>(kHilbertCoefficients);
  I32 deg = -1, dim = 0;
  Tov_compute_Hilbert(c, (I32)kHilbertCoefficients, e, m, &deg, &dim);
  if (deg < 0 && !unit)
    QUARN(Fatal)("quarn_hilbert_compute: the Hilbert numerator has more than %u coefficients\n", kHilbertCoefficients);
  swap_zone3();
  R[0] = numerator_poly(c, deg);
  R[1] = one_term(0, residue(dim + 2));
  swap_zone3();
  return 2;
}

}  // namespace

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

unsigned QUARN(hilbert)(Dpol* inputs, unsigned n, Dpol* R, int, int, double* time) {
  restore_memory_obj();
  want_mingbasis_strong = 1;
  want_mingbasis = 0;
  nb_of_renormed = 0;
  want_automatique = 0;
  double t0 = QUARN(cpu)();
  unsigned r = lib_hilbert_compute(inputs, n, R);
  *time = QUARN(cpu)() - t0;
  return r;
}
