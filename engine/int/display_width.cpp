// Display forms of the integer build: coefficients lifted from their
// residues to rational numbers, integer polynomials, and the host entry
// that prints the stored polynomials in the engine's own form.
#include "display_width.h"

#include "api.h"
#include "host_common.h"
#include "host_entries.h"
#include "lifting.h"
#include "messages.h"
#include "residues.h"
#include "zones.h"

extern "C" {
__attribute__((visibility("default"))) double QUARN(taille_maxi) = 0.0;
}

namespace quarn {
inline namespace QUARN_NS {

double local_taille_maxi = 0.0;

namespace {

// Whether the lifting state can combine the residues of a coefficient given
// for np primes: it must exist and use no more primes than are given.
bool lift_ready(UI32 np) { return valid_number_of_primes != 0 && valid_number_of_primes <= np; }

void see_fraction(const INT& num, const INT& den) {
  QUARN(Output)("(");
  QUARN(see_INT)(num);
  QUARN(Output)("/");
  QUARN(see_INT)(den);
  QUARN(Output)(")");
}

// An integer coefficient n of a term (denominator 1): nothing for 1, " -"
// for -1, otherwise the number and the product sign.
void see_integer_coeff(const INT& n) {
  if (QUARN(is_one_INT)(n)) return;
  if (QUARN(is_neg_one_INT)(n)) {
    QUARN(Output)(" -");
    return;
  }
  QUARN(see_INT)(n);
  display_times();
}

// A lifted coefficient n/d as the secure and the term-by-term displays show
// it.  The plus sign goes before every term shown after the first whose
// value is not negative (negative values carry their own sign); a fraction
// always takes it, except on term 0 when `fraction_first` is set.
void see_rational_coeff(const INT& n, const INT& d, int first, int fraction_first) {
  if (want_output_float) {
    if (mpz_sgn(&n) >= 0 && !first) display_plus();
    QUARN(see_FRAC_INT_float)(n, d, want_output_float);
    display_times();
  } else if (mpz_cmp_ui(&d, 1) != 0) {
    if (!fraction_first) display_plus();
    see_fraction(n, d);
    display_times();
  } else {
    if (mpz_sgn(&n) >= 0 && !first) display_plus();
    see_integer_coeff(n);
  }
}

void see_nya() {
  want_output_is_bad = 1;
  QUARN(Output)("NYA");
  report_bad_output();
}

}  // namespace

void enregistre(const INT& a) {
  double t = QUARN(estime_log_INT)(a);
  if (t > QUARN(taille_maxi)) QUARN(taille_maxi) = t;
  if (t > local_taille_maxi) local_taille_maxi = t;
}

void see_Dpol_INT(Dpol_INT p) {
  DisplayRange r = display_range(p->nb_terms, true);
  QUARN(want_small) = 0;
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  if (!r.count) display_zero();
  for (UI32 i = r.first; i < r.end; i++) {
    const INT& c = cells(p)[i];
    if (i > r.first && mpz_sgn(&c) >= 0) display_plus();
    see_integer_coeff(c);
    see_Expos2(p->monos[i], offset_is_on);
  }
  QUARN(restore_GC_state)(&mark);
}

void see_lifted_coeff(Dpol p, UI32 i, int first) {
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  INT f[2];
  if (lift_ready(QUARN(vectorize)) && QUARN(lift_row_INT)(coefs(p), i, f, 1)) {
    if (!want_output_float && mpz_cmp_ui(&f[1], 1) != 0) {
      enregistre(f[0]);
      enregistre(f[1]);
    }
    see_rational_coeff(f[0], f[1], first, first);
  } else {
    if (!first) display_plus();
    see_nya();
    display_times();
  }
  QUARN(restore_GC_state)(&mark);
}

int secure_see_Dpol_1(Dpol p) {
  DisplayRange r = display_range(p->nb_terms, false);
  QUARN(want_small) = 0;
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  if (!r.count) {
    display_zero();
    QUARN(restore_GC_state)(&mark);
    return 1;
  }
  UI32 n = r.end - r.first;
  INT* w = zalloc<INT>(2 * (std::size_t)(n ? n : 1));
  bool ok = lift_ready(QUARN(vectorize));
  for (UI32 t = 0; t < n && ok; t++) {
    ok = QUARN(lift_row_INT)(coefs(p), r.first + t, w + 2 * t, 1) != 0;
    if (ok) {
      enregistre(w[2 * t]);
      enregistre(w[2 * t + 1]);
    }
  }
  if (!ok) {
    want_output_is_bad = 1;
    QUARN(restore_GC_state)(&mark);
    if (pending_display) {
      pending_display = nullptr;
    } else {
      QUARN(Output)("NYA");
      report_bad_output();
    }
    return 0;
  }
  if (pending_display) {
    QUARN(Output)("%s", pending_display);
    pending_display = nullptr;
  }
  for (UI32 t = 0; t < n; t++) {
    UI32 i = r.first + t;
    see_rational_coeff(w[2 * t], w[2 * t + 1], t == 0, i == 0);
    see_Expos2(p->monos[i], offset_is_on);
  }
  QUARN(restore_GC_state)(&mark);
  return 1;
}

void see_lifted_univ_coeff(const UI32* r, UI32 np, UI32 k, int first) {
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  INT f[2];
  // The residues are those of exactly the primes the lifting state uses.
  if (np == 0 || np != valid_number_of_primes || !QUARN(lift_one_INT)(r, f)) {
    if (!first) QUARN(Output)("+");
    QUARN(Output)("NYA");
    if (k > 0) QUARN(Output)("*");
  } else if (mpz_cmp_ui(&f[1], 1) != 0) {
    if (!first) QUARN(Output)("+");
    see_fraction(f[0], f[1]);
    if (k > 0) QUARN(Output)("*");
  } else {
    if (mpz_sgn(&f[0]) > 0 && !first) QUARN(Output)("+");
    if (QUARN(is_one_INT)(f[0])) {
      if (k == 0) QUARN(Output)("1");
    } else if (QUARN(is_neg_one_INT)(f[0])) {
      QUARN(Output)(k == 0 ? "-1" : "-");
    } else {
      QUARN(see_INT)(f[0]);
      if (k > 0) QUARN(Output)("*");
    }
  }
  QUARN(restore_GC_state)(&mark);
}

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

void QUARN(display_tab_Dom)(const UI32* v, unsigned m) {
  if (QUARN(want_raw_output)) {
    if (want_tesk_syntax) {
      QUARN(Output)("[");
      for (unsigned i = 0; i < m; i++) QUARN(Output)("%u,", v[i]);
      QUARN(Output)("]");
    } else {
      QUARN(Output)("<");
      for (unsigned i = 0; i < m; i++) QUARN(Output)("%u ", v[i]);
      QUARN(Output)(">");
    }
    return;
  }
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  INT f[2];
  if (m == 0 || m != valid_number_of_primes || !QUARN(lift_one_INT)(v, f)) {
    QUARN(Output)("NYA");
    report_bad_output();
  } else if (mpz_cmp_ui(&f[1], 1) == 0) {
    QUARN(see_INT)(f[0]);
  } else {
    see_fraction(f[0], f[1]);
  }
  QUARN(restore_GC_state)(&mark);
}

// The names given replace the engine's own (x1, x2, ...) while printing.
TeskObj quarn_display_results(TeskKernel k, TeskObj args) {
  Tesk_kernel = k;
  int na = TeskNumArgs(args);
  if (na > 1) host_error1("at most %1 argument expected", ToTeskInteger(k, 1));
  TeskObj names = na == 1 ? TeskArg(args, 1) : nullptr;
  if (global_nb <= 0) return ToTeskNULL(k);
  UI32 n = nb_of_affine_variables;
  if (names) {
    if (!IsTeskList(k, names) || TeskListLength(k, names) != (int)n)
      host_error1("a list of %1 variable names expected", ToTeskInteger(k, (long)n));
    for (UI32 i = 0; i < n; i++) TeskToString(k, TeskListSelect(k, names, (int)i + 1));
  }
  QUARN(enter)();
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  const char** saved = zalloc<const char*>(n ? n : 1);
  for (UI32 i = 0; i < n; i++) {
    saved[i] = Liste_variables[i];
    if (names) Liste_variables[i] = TeskToString(k, TeskListSelect(k, names, (int)i + 1));
  }
  int verb = verb_info;
  verb_info = 4;
  for (I32 i = 0; i < global_nb; i++) {
    see_Dpol_INT(static_cast<Dpol_INT>(base[i]));
    QUARN(Output)("\n");
  }
  verb_info = verb;
  for (UI32 i = 0; i < n; i++) Liste_variables[i] = saved[i];
  QUARN(restore_GC_state)(&mark);
  QUARN(exit)();
  return ToTeskNULL(k);
}
