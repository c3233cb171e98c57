// The rational-representation step, residue by residue.
#include "rr.h"

#include <cstring>

#include "api.h"
#include "linalg_kernels.h"
#include "messages.h"
#include "residues.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

// Computes g*q mod f by Horner's rule from g's top coefficient down. f must be monic of degree d
// >= 1, as f[d] is never read; g and q have d coefficients. With f = T^2-2, q = T, g = 3T+5, A
// goes from [0,3] to [6,5] mod p, that is 5T+6.
void Pprime(UI32 k, const Dom* f, const Dom* q, const Dom* g, Dom* out, UI32 d) {
  context(k);
  Wide* A = static_cast<Wide*>(QUARN(alloc64)(sizeof(Wide) * d));
  UI32 p = ctx.p;
  for (UI32 i = 0; i < d; i++) A[i] = (UI64)g[d - 1] * q[i];
  for (UI32 s = d - 1; s-- > 0;) {
    UI32 c = g[s];
    UI32 a = reduce_wide(A[d - 1]);
    UI32 m = a ? p - a : 0;
    // Multiplying by T moves entries up, so i runs downward to read A[i-1] before it is
    // overwritten. The top entry a leaves as a*T^d, replaced by -a times f's lower coefficients.
    for (UI32 i = d - 1; i >= 1; i--) A[i] = A[i - 1] + (UI64)c * q[i] + (UI64)m * f[i];
    // The cast comes first because two products of 32-bit residues can together exceed 64 bits.
    A[0] = (Wide)((UI64)c * q[0]) + (UI64)m * f[0];
  }
  for (UI32 i = 0; i < d; i++) out[i] = (Dom)reduce_wide(A[i]);
  context(0);
}

namespace {

UI32 exponent_of_T(const UI32* e) { return extraire_Expos(e, nb_of_affine_variables - 1); }

// A constant passes too; apply_rr deals with it through d == 0.
bool is_univariate_in_T(Dpol p) {
  UI32 T = nb_of_affine_variables - 1;
  for (UI32 t = 0; t < p->nb_terms; t++)
    for (UI32 v = 0; v < T; v++)
      if (extraire_Expos(p->monos[t] + 1, v)) return false;
  return true;
}

// x + t(T): a leading monomial that is one variable other than T, and a
// tail in T alone.
bool is_shape_element(Dpol p) {
  UI32 T = nb_of_affine_variables - 1;
  const UI32* e = lm(p);
  UI32 deg = 0, var = 0;
  for (UI32 v = 0; v < nb_of_affine_variables; v++)
    if (UI32 x = extraire_Expos(e, v)) deg += x, var = v;
  if (deg != 1 || var == T) return false;
  for (UI32 t = 1; t < p->nb_terms; t++)
    for (UI32 v = 0; v < T; v++)
      if (extraire_Expos(p->monos[t] + 1, v)) return false;
  return true;
}

}  // namespace

void apply_rr(Dpol* G, UI32 n) {
  double t0 = QUARN(cpu)();
  if (nb_of_affine_variables == 0) QUARN(Fatal)("Cannot find the univariate polynomial !\n");
  UI32 j = n;
  // The search stops at the first match; a second polynomial in T alone then fails the shape test
  // below.
  for (UI32 i = 0; i < n && j == n; i++)
    if (is_univariate_in_T(G[i])) j = i;
  if (j == n) QUARN(Fatal)("Cannot find the univariate polynomial !\n");
  Dpol f = G[j];
  UI32 d = TotalDegree(lm(f));
  for (UI32 i = 0; i < n; i++)
    if (i != j && !is_shape_element(G[i]))
      QUARN(Fatal)("The basis is not in shape position: element %u is not x + t(T)\n", i);
  // The unit ideal: its lex basis {1} is its own rational form.
  if (d == 0 && n == 1) return;
  if (d == 0) QUARN(Fatal)("The basis is not in shape position: the univariate polynomial is constant\n");
  UI32 np = QUARN(vectorize);
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  Dom* fd = zalloc<Dom>(d + 1);
  Dom* q = zalloc<Dom>(d);
  Dom* g = zalloc<Dom>(d);
  // The residues of every converted tail, for every prime, before the new
  // polynomials are built on their common support.
  Dom** out = zalloc<Dom*>((std::size_t)n * np);
  for (UI32 k = 0; k < np; k++) {
    UI32 p = QUARN(Primes)[k];
    std::memset(fd, 0, sizeof(Dom) * (d + 1));
    for (UI32 t = 0; t < f->nb_terms; t++) fd[exponent_of_T(f->monos[t] + 1)] = coefs(f)[k][t];
    UI32 invd = inv_Dom(d % p, p);
    // q is f'/d, made monic. The bound i + 2 <= d avoids unsigned wraparound when d is 1, and the
    // top coefficient d*1/d is set directly.
    for (UI32 i = 0; i + 2 <= d; i++) q[i] = (Dom)((UI64)(i + 1) * fd[i + 1] % p * invd % p);
    q[d - 1] = 1;
    for (UI32 i = 0; i < n; i++) {
      if (i == j) continue;
      std::memset(g, 0, sizeof(Dom) * d);
      for (UI32 t = 1; t < G[i]->nb_terms; t++) {
        UI32 e = exponent_of_T(G[i]->monos[t] + 1);
        // Besides rejecting an unreduced tail, this keeps the write within g's d entries.
        if (e >= d) QUARN(Fatal)("Pas une base reduite\n");
        g[e] = coefs(G[i])[k][t];
      }
      Dom* o = zalloc<Dom>(d);
      Pprime(k, fd, q, g, o, d);
      out[(std::size_t)i * np + k] = o;
    }
  }
  // The results are built in the other zone, so that restoring the mark after swapping back
  // releases only the scratch arrays.
  QUARN(swap_zone)();
  for (UI32 i = 0; i < n; i++) {
    if (i == j) continue;
    UI32 terms = 1;
    for (UI32 e = d; e-- > 0;) {
      bool nz = false;
      // A power of T stays if any prime has a nonzero residue: residues 0 and 5 give one term,
      // with 0 stored for the first prime. The filling loop must repeat this test exactly to match
      // the count.
      for (UI32 k = 0; k < np && !nz; k++) nz = out[(std::size_t)i * np + k][e] != 0;
      terms += nz;
    }
    Dpol r = new_Dpol(terms);
    r->w[kNewMark] = G[i]->w[kNewMark];
    r->monos[0] = G[i]->monos[0];
    for (UI32 k = 0; k < np; k++) coefs(r)[k][0] = coefs(G[i])[k][0];
    UI32 t = 1;
    for (UI32 e = d; e-- > 0;) {
      bool nz = false;
      for (UI32 k = 0; k < np && !nz; k++) nz = out[(std::size_t)i * np + k][e] != 0;
      if (!nz) continue;
      Expos m = zero_Expos();
      ranger_Expos(m, e, nb_of_affine_variables - 1);
      // Stored monomials point one word before their exponents, hence the + 1 wherever they are
      // read.
      r->monos[t] = m - 1;
      for (UI32 k = 0; k < np; k++) coefs(r)[k][t] = out[(std::size_t)i * np + k][e];
      t++;
    }
    G[i] = r;
  }
  QUARN(swap_zone)();
  QUARN(restore_GC_state)(&mark);
  if (want_pipe2) QUARN(Stderr)("Time RR: %.2f sec\n", QUARN(cpu)() - t0);
}

}  // namespace QUARN_NS
}  // namespace quarn
