// The integer build's polynomial transfers: inputs with GMP coefficients,
// results exported in the host's limb form.
#include <algorithm>
#include <cstring>

#include "api.h"
#include "dpol_int.h"
#include "messages.h"
#include "term_merge.h"
#include "zones.h"

namespace quarn {
// Builds polynomials with GMP integer coefficients, fills and merges their terms, and copies or
// lends results to the host. A polynomial is one block whose coefficients and monomial pointers
// run in parallel, so index i names the same term in both. Coefficient values are made between two
// swap_zone3 calls, which keeps their limbs in zone 3. The setters write a replay record before
// they check their arguments.
inline namespace QUARN_NS {

// Layout: header rounded up to 16 bytes, coefficients, monomial pointers. Both arrays get an even
// number of slots, so n = 3 reserves 4. Coefficients start as 0, but the monomial pointers are
// left for the caller to set.
Dpol_INT new_Dpol_INT(UI32 n) {
  std::size_t ne = (n + 1) & ~UI32(1);
  std::size_t head = (sizeof(sDpol_INT) + 15) & ~std::size_t(15);
  char* block = static_cast<char*>(QUARN(alloc)(head + ne * sizeof(INT) + ne * sizeof(Expos)));
  Dpol_INT p = reinterpret_cast<Dpol_INT>(block);
  for (UI32& w : p->w) w = 0;
  p->w[kNumber] = get_new_symb(1);
  p->nb_terms = n;
  p->pending = nullptr;
  p->monos = reinterpret_cast<Expos*>(block + head + ne * sizeof(INT));
  for (UI32 i = 0; i < n; i++) mpz_init(&cells(p)[i]);
  return p;
}

// Swaps the GMP structs themselves; no limbs are allocated, so no zone switch is needed.
void swap_input_coefs(void* ctx, UI32 a, UI32 b) {
  Dpol_INT p = static_cast<Dpol_INT>(ctx);
  std::swap(cells(p)[a], cells(p)[b]);
}

void merge_input_terms(Dpol_INT p) {
  // The sums of integers live with the coefficients, in zone 3.
  p->nb_terms = merge_equal_terms(
      p->monos, cells(p), p->nb_terms, [](const INT& c) { return mpz_sgn(&c) == 0; },
      [](INT& dst, const INT& src) {
        // mpz_add may reallocate dst, so the zone is switched first and switched back before
        // returning. A sum such as 5 and -5 is reported as zero.
        swap_zone3();
        mpz_add(&dst, &dst, &src);
        swap_zone3();
        return mpz_sgn(&dst) == 0;
      });
}

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

QUARN_EXPORT void QUARN(set_coeff_raw)(Dpol_INT p, unsigned i, const I32* u, unsigned cs) {
  if (libmode_record) {
    // With cs = 0 the record still declares one element, since C has no empty array.
    record("  {\n    I32 u[%u]={%d", cs ? cs : 1, cs ? u[0] : 0);
    for (unsigned j = 1; j < cs; j++) record(",%d", u[j]);
    record("};\n    QUARN(set_coeff_raw)(prev,%u,u,%u);\n  }\n", i, cs);
  }
  check_term_index(p, i, "set_coeff_raw");
  if (cs == 0) QUARN(Fatal)("set_coeff_raw: a coefficient needs at least its sign word\n");
  swap_zone3();
  cells(p)[i] = QUARN(import_INT)(u, cs);
  swap_zone3();
}

QUARN_EXPORT void QUARN(set_coeff_gmp)(Dpol_INT p, unsigned i, mpz_srcptr g) {
  if (libmode_record) {
    record("  QUARN(set_coeff_gmp_str)(prev,%u,\"", i);
    mpz_out_str(record_stream(), 10, g);
    record("\");\n");
  }
  check_term_index(p, i, "set_coeff_gmp");
  swap_zone3();
  cells(p)[i] = QUARN(import_gmp_INT)(g, nullptr);
  swap_zone3();
}

// Writes no record itself, because set_coeff_gmp records the call in this same decimal form.
QUARN_EXPORT void QUARN(set_coeff_gmp_str)(Dpol_INT p, unsigned i, const char* decimal) {
  mpz_t g;
  mpz_init(g);
  if (mpz_set_str(g, decimal, 10) != 0) {
    mpz_clear(g);
    QUARN(Fatal)("set_coeff_gmp_str: \"%.40s\" is not a decimal integer\n", decimal);
  }
  QUARN(set_coeff_gmp)(p, i, g);
  mpz_clear(g);
}

QUARN_EXPORT void QUARN(sort_poly)(Dpol_INT p) {
  renormalize_input(p->monos, p->nb_terms);
  // Steps each pointer back to the header word in front of the exponents, which is why the
  // exporters read from monos[i] + 1. A second call would shift the pointers again.
  for (UI32 i = 0; i < p->nb_terms; i++) p->monos[i] -= 1;
}

QUARN_EXPORT int QUARN(export_poly_INT)(unsigned n, unsigned nt, I32* E, I32* start, I32* end, Dpol_INT p,
                                        unsigned* Lout) {
  if (p->nb_terms != nt) return -1;
  check_exponent_count(n, "export_poly_INT");
  UI32 L = 1;
  // All coefficients share the width of the longest, plus one word: limb counts 1 and 3 give L =
  // 4, so coefficient i starts at start + 4 * i.
  for (UI32 i = 0; i < nt; i++) L = std::max(L, 1 + limbs32(cells(p)[i]));
  if ((std::size_t)(end - start) <= (std::size_t)L * nt) return -2;
  *Lout = L;
  for (UI32 i = 0; i < nt; i++) {
    for (UI32 j = 0; j < n; j++) E[(std::size_t)i * n + j] = (I32)extraire_Expos(p->monos[i] + 1, j);
    QUARN(export_INT)(start + (std::size_t)L * i, cells(p)[i], L);
  }
  return 1;
}

// L comes from this one coefficient, so it can be smaller than the width export_poly_INT reports
// for the whole polynomial.
QUARN_EXPORT int QUARN(export_poly_mon_INT)(unsigned i, unsigned n, unsigned nt, I32* E, I32* start, I32* end,
                                            Dpol_INT p, unsigned* Lout) {
  if (p->nb_terms != nt || i >= nt) return -1;
  check_exponent_count(n, "export_poly_mon_INT");
  UI32 L = 1 + limbs32(cells(p)[i]);
  if ((std::size_t)(end - start) <= L) return -2;
  *Lout = L;
  for (UI32 j = 0; j < n; j++) E[j] = (I32)extraire_Expos(p->monos[i] + 1, j);
  QUARN(export_INT)(start, cells(p)[i], L);
  return 1;
}

// The returned pointers refer to the polynomial's own coefficients, not copies, so they must not
// be cleared or used after it is gone. With nt = 0 the array is still allocated, so null means a
// term count mismatch.
QUARN_EXPORT INT** QUARN(export_poly_INT_gmp)(unsigned n, unsigned nt, I32* E, Dpol_INT p) {
  if (p->nb_terms != nt) return nullptr;
  check_exponent_count(n, "export_poly_INT_gmp");
  INT** a = zalloc<INT*>(nt ? nt : 1);
  for (UI32 i = 0; i < nt; i++) {
    for (UI32 j = 0; j < n; j++) E[(std::size_t)i * n + j] = (I32)extraire_Expos(p->monos[i] + 1, j);
    a[i] = &cells(p)[i];
  }
  return a;
}

QUARN_EXPORT INT* QUARN(export_monom_INT)(unsigned i, unsigned n, I32* E, Dpol_INT p) {
  if (i >= p->nb_terms) return nullptr;
  check_exponent_count(n, "export_monom_INT");
  for (UI32 j = 0; j < n; j++) E[j] = (I32)extraire_Expos(p->monos[i] + 1, j);
  return &cells(p)[i];
}
