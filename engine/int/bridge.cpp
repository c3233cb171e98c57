// The bridge to the server library.
//
// Engine polynomials go out as their monomial arrays (the library reads the
// exponent halfwords after each object's header word) and their residue
// arrays, one per prime of the batch; results come back into new Dpols of
// the size the library reports.  Every array handed over lives in the
// current zone: a fatal error of the library leaves these frames by the
// engine's fatal path, so nothing here may own an object with a destructor.
#include "bridge.h"

#include "api.h"
#include "f4.h"
#include "messages.h"
#include "symbolic.h"
#include "trace.h"
#include "zones.h"

#include "admin/report.h"
#include "src/algorithms/lib_interface.h"

namespace quarn {
inline namespace QUARN_NS {

int want_use_nf_fglm = 0;

namespace {

constexpr UI32 kHilbertCoefficients = 65525;

// A prime that the change of ordering finds unlucky is noted for the
// driver, which runs the pass again without it.
void unlucky_for_the_library(UI32 p, I32 proven, const char* text) {
  if (proven)
    note_unlucky_prime(p, "%s", text);
  else
    note_doubtful_prime(p, text);
}

// The request's variables (all in one block) and, for polynomial requests,
// the batch's primes.
void set_up(bool coefficients) {
  lib_init();
  Tov_set_unlucky_prime_handler(&unlucky_for_the_library);
  Tov_set_vars((I32)real_nb_of_affine_variables, (I32)real_nb_of_affine_variables);
  if (coefficients) Tov_set_Coeffs(QUARN(vectorize), QUARN(Primes));
}

UI16* const* raw_terms(DpolHead* p) {
  UI16** e = zalloc<UI16*>(p->nb_terms ? p->nb_terms : 1);
  for (UI32 t = 0; t < p->nb_terms; t++) e[t] = reinterpret_cast<UI16*>(p->monos[t]);
  return e;
}

List_DMP__BigDexp__VGF hand_over(Dpol* P, UI32 n) {
  List_DMP__BigDexp__VGF l = nullptr;
  for (UI32 i = 0; i < n; i++)
    l = Tov_receive_Poly_multi(l, raw_terms(P[i]), coefs(P[i]), (I32)P[i]->nb_terms, QUARN(vectorize));
  return l;
}

// A new Dpol of s terms whose monomial entries are fresh pool objects,
// cleared when asked.
Dpol fresh_result(I32 s, bool clear) {
  Dpol r = new_Dpol(s > 0 ? (UI32)s : 0);
  for (UI32 t = 0; t < r->nb_terms; t++) {
    r->monos[t] = Quarn_new_Expos();
    if (clear) std::memset(r->monos[t], 0, sz_Expos);
  }
  return r;
}

// The homogenising slot and any padding slot of every monomial set to 0,
// and the header word too: the library writes the variables only.
void clear_extra_slots(Dpol r) {
  for (UI32 t = 0; t < r->nb_terms; t++) {
    r->monos[t][0] = 0;
    for (UI32 s = real_nb_of_affine_variables; s <= max_nb_of_variables; s++) ranger_Expos(r->monos[t] + 1, 0, s);
  }
}

bool unit_ideal(Dpol_INT* inputs, UI32 k) {
  for (UI32 i = 0; i < k; i++)
    if (inputs[i]->nb_terms > 0 && TotalDegree(lm(inputs[i])) == 0) return true;
  return false;
}

Dpol_INT constant_INT(I32 c) {
  Dpol_INT p = new_Dpol_INT(1);
  Expos m = Quarn_new_Expos();
  std::memset(m, 0, sz_Expos);
  p->monos[0] = m;
  cells(p)[0] = QUARN(cINT_I32)(c);
  return p;
}

// The numerator c_0 .. c_deg as a polynomial in the first variable,
// highest degree first.
Dpol_INT numerator_poly(const I32* c, I32 deg) {
  UI32 terms = 0;
  for (I32 d = 0; d <= deg; d++) terms += c[d] != 0;
  Dpol_INT p = new_Dpol_INT(terms);
  UI32 t = 0;
  for (I32 d = deg; d >= 0; d--) {
    if (c[d] == 0) continue;
    Expos m = Quarn_new_Expos();
    std::memset(m, 0, sz_Expos);
    ranger_Expos(m + 1, (UI32)d, 0);
    p->monos[t] = m;
    cells(p)[t] = QUARN(cINT_I32)(c[d]);
    t++;
  }
  return p;
}

}  // namespace

UI32 lib_fast_chg_order(Dpol* inputs, UI32 k, Dpol* R, int sqfr, int minpol) {
  set_up(true);
  I32 m = 0;
  List_DMP__BigLexp__VGF lex =
      Tov_fast_changer_order(hand_over(inputs, k), &m, sqfr ? TRUE : FALSE, minpol ? TRUE : FALSE);
  for (I32 j = 0; j < m; j++) {
    I32 s = Tov_size_Poly(lex);
    Dpol r = fresh_result(s, false);
    lex = Tov_send_Poly_multi_lex(lex, raw_terms(r), coefs(r), s, QUARN(vectorize));
    clear_extra_slots(r);
    R[j] = r;
  }
  return m > 0 ? (UI32)m : 0;
}

UI32 fast_chg_order(Dpol* inputs, UI32 k, Dpol* R, double* time, int sqfr, int minpol) {
  double t0 = QUARN(cpu)();
  UI32 r = lib_fast_chg_order(inputs, k, R, sqfr, minpol);
  *time = QUARN(cpu)() - t0;
  return r;
}

UI32 lib_normalForm(Dpol* P, UI32 np, Dpol* G, UI32 ng, Dpol* H, UI32 nh, int univ, Dpol* R) {
  set_up(true);
  List_DMP__BigDexp__VGF g = hand_over(G, ng);
  List_DMP__BigDexp__VGF h = univ ? hand_over(H, nh) : nullptr;
  List_DMP__BigDexp__VGF p = hand_over(P, np);
  List_DMP__BigDexp__VGF r = univ ? Tov_univ_normalForm(p, g, h) : Tov_normalForm(p, g);
  for (UI32 j = 0; j < 2 * np; j++) {
    I32 s = Tov_size_Poly(r);
    Dpol q = fresh_result(s, true);
    r = Tov_send_Poly_multi(r, raw_terms(q), coefs(q), s, QUARN(vectorize));
    R[2 * np - 1 - j] = q;
  }
  return 2 * np;
}

UI32 normalForm(Dpol* P, UI32 np, Dpol* G, UI32 ng, Dpol* R) {
  return lib_normalForm(P, np, G, ng, nullptr, 0, want_use_nf_fglm, R);
}

UI32 homogenous_Dpol(Dpol p) {
  UI32 D = 0;
  for (UI32 t = 0; t < p->nb_terms; t++) D = std::max(D, TotalDegree(p->monos[t] + 1));
  for (UI32 t = 0; t < p->nb_terms; t++) {
    UI32 d = TotalDegree(p->monos[t] + 1);
    if (d == D) continue;
    // Monomial objects are shared between polynomials: the raised monomial
    // gets an object of its own.
    Expos m = Quarn_new_Expos();
    std::memcpy(m, p->monos[t], sz_Expos);
    ranger_add_Expos(m + 1, D - d, nb_of_affine_variables);
    p->monos[t] = m;
  }
  return D;
}

UI32 lib_hilbert_compute(Dpol_INT* inputs, UI32 k, Dpol_INT* R) {
  // No polynomial, or zero ones only, is the zero ideal: numerator 1.
  set_up(false);
  BigDexp* e = zalloc<BigDexp>(k ? k : 1);
  UI32 m = 0;
  for (UI32 i = 0; i < k; i++)
    if (inputs[i]->nb_terms > 0) e[m++] = reinterpret_cast<BigDexp>(lm(inputs[i]));
  I32* c = zalloc<I32>(kHilbertCoefficients);
  I32 deg = -1, dim = 0;
  Tov_compute_Hilbert(c, (I32)kHilbertCoefficients, e, m, &deg, &dim);
  // Degree -1 is the zero numerator of the unit ideal, or a numerator too
  // large for the array.
  if (deg < 0 && !unit_ideal(inputs, k))
    QUARN(Fatal)("quarn_hilbert_compute: the Hilbert numerator has more than %u coefficients\n",
                 kHilbertCoefficients);
  swap_zone3();
  R[0] = numerator_poly(c, deg);
  R[1] = constant_INT(dim + 2);
  swap_zone3();
  return 2;
}

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

unsigned QUARN(hilbert)(Dpol_INT* inputs, unsigned k, Dpol_INT* R, int a4, int a5, double* time, int, int, int a9) {
  restore_memory_obj();
  want_mingbasis_strong = 1;
  want_mingbasis = 0;
  nb_of_renormed = 0;
  want_automatique = 0;
  if (libmode_record) {
    record("  {\n    int nb;\n    nb=QUARN(hilbert)(base,%u,resultat,%d,%d,&t0,bk0,pas0,%d);\n", k, a4, a5, a9);
    record1(
        "    if (want_display)\n      {\n\tint i;\n\tfprintf(stderr,\"[\\n\");\n\tfor(i=0;i<nb;i++)\n\t  {\n\t    "
        "see_Dpol_INT(resultat[i]);\n\t    if (i<(nb-1))\n\t      fprintf(stderr,\",\");\n\t  }\n\tfprintf(stderr,"
        "\"]\\n\");\n      }\n");
    record("  }\n  global_nb=0;\n");
    record("flush");
  }
  double t0 = QUARN(cpu)();
  unsigned r = lib_hilbert_compute(inputs, k, R);
  *time = QUARN(cpu)() - t0;
  return r;
}
