// Lifting of a univariate parametrisation: per prime, Thiele's continued
// fraction through the samples, its coefficients given by the reciprocal
// differences of Wynn's rho algorithm; then the numerator and denominator
// printed with coefficients lifted across the primes.
#include "param_lift.h"

#include "chinese.h"
#include "display.h"
#include "display_width.h"
#include "dpol.h"
#include "messages.h"
#include "residues.h"
#include "zones.h"

extern "C" {
__attribute__((visibility("default"))) const char* QUARN(param_variable) = "z";
}

namespace quarn {
inline namespace QUARN_NS {

UI32 want_denom_coeff_only = 0;

namespace {

UI32 add_mod(UI32 a, UI32 b, UI32 p) { return (UI32)(((UI64)a + b) % p); }
UI32 sub_mod(UI32 a, UI32 b, UI32 p) { return (UI32)(((UI64)a + p - b) % p); }
UI32 mul_mod(UI32 a, UI32 b, UI32 p) { return (UI32)((UI64)a * b % p); }

// One step of the convergents: P := a*P + (X - xk)*P1 and P1 := the old P,
// for a pair of polynomials kept at the common degree *deg.
void next_convergent(UI32* P, UI32* P1, UI32* deg, UI32 a, UI32 xk, UI32 p) {
  UI32 carried = 0;  // the old P1 coefficient one degree below
  for (UI32 i = 0; i <= *deg; i++) {
    UI32 old = P[i], old1 = P1[i];
    P[i] = add_mod(sub_mod(mul_mod(a, old, p), mul_mod(xk, old1, p), p), carried, p);
    P1[i] = old;
    carried = old1;
  }
  if (carried) {
    P[*deg + 1] = carried;
    P1[*deg + 1] = 0;
    ++*deg;
  } else {
    while (*deg > 0 && P[*deg] == 0 && P1[*deg] == 0) --*deg;
  }
}

// The prime of each slot of the batch.
const UI32* slot_primes() { return QUARN(Primes); }

bool all_groups_one(const UI32* A, UI32 g, UI32 c) {
  for (UI32 q = 0; q < c; q++)
    if (A[(std::size_t)q * g] != 1) return false;
  return true;
}

}  // namespace

int internal_param_lift(const UI32* x, const UI32* f, UI32 g, UI32 p, UI32* N, UI32* D, UI32* dn, UI32* dd) {
  for (UI32 i = 0; i < g; i++) N[i] = D[i] = 0;
  if (g == 0) return 0;
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  UI32* X = zalloc<UI32>(g);
  UI32* R = zalloc<UI32>(g);   // rho values of the current order
  UI32* Q = zalloc<UI32>(g);   // of the previous order
  UI32* N1 = zalloc<UI32>(g);  // the previous numerator and denominator
  UI32* D1 = zalloc<UI32>(g);
  for (UI32 i = 0; i < g; i++) {
    X[i] = x[i] % p;
    R[i] = f[i] % p;
    Q[i] = N1[i] = D1[i] = 0;
  }
  // Equal abscissas would give a wrong interpolant: every call checks (so
  // there is no once-only coherence flag).
  verifier_coherence(X, g);
  N1[0] = 1;
  N[0] = R[0];
  D[0] = 1;
  UI32 degN = 0, degD = 0;
  int found = 0;
  for (UI32 k = 0; k + 4 <= g && !found; k++) {
    if (k % 128 == 0) QUARN(Stderr)("[%u]", k);
    UI32 q0 = Q[0];
    for (UI32 j = 0; j + 3 + k <= g; j++) {
      Q[j] = R[j];
      UI32 s = sub_mod(R[j + 1], R[j], p);
      if (s == 0) {
        found = 1;
        if (k + 1 > QUARN(taille_maxi)) QUARN(taille_maxi) = k + 1;
        break;
      }
      R[j] = add_mod(Q[j + 1], mul_mod(sub_mod(X[j + k + 1], X[j], p), inv_Dom(s, p), p), p);
    }
    if (found) break;
    UI32 a = sub_mod(R[0], q0, p);
    next_convergent(N, N1, &degN, a, X[k], p);
    next_convergent(D, D1, &degD, a, X[k], p);
  }
  QUARN(restore_GC_state)(&mark);
  if (!found) return 0;
  *dn = degN;
  *dd = degD;
  return 1;
}

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

int QUARN(param_lift)(const UI32* x, const UI32* f) {
  UI32 slots = QUARN(maxi_vectorize);
  const UI32* P = slot_primes();
  // The groups of slots of one prime, all of the same length g.
  UI32 g = 0, c = 0;
  for (UI32 s = 0; s < slots;) {
    UI32 e = s + 1;
    while (e < slots && P[e] == P[s]) e++;
    if (c == 0) g = e - s;
    if (e - s != g) QUARN(Fatal)("Cas pas fait dans param_lift\n");
    c++;
    s = e;
  }
  // The coefficients are lifted with the primes of the lifting state: they
  // must be the primes of the groups, in the same order.
  if (!want_raw_param && c) {
    bool same = c == valid_number_of_primes && valid_Primes;
    for (UI32 q = 0; same && q < c; q++) same = valid_Primes[q] == P[(std::size_t)q * g];
    if (!same)
      QUARN(Fatal)("param_lift: the %u groups of samples are not those of the %u primes of the lift\n", c,
                   valid_number_of_primes);
  }
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  UI32* N = zalloc<UI32>(slots ? slots : 1);
  UI32* D = zalloc<UI32>(slots ? slots : 1);
  UI32 dn = 0, dd = 0;
  bool ok = c > 0;
  for (UI32 q = 0; q < c && ok; q++) {
    std::size_t o = (std::size_t)q * g;
    UI32 a = 0, b = 0;
    ok = internal_param_lift(x + o, f + o, g, P[o], N + o, D + o, &a, &b) != 0;
    if (a > dn) dn = a;
    if (b > dd) dd = b;
  }
  if (!ok) {
    QUARN(restore_GC_state)(&mark);
    QUARN(Output)("NYA");
    return 0;
  }
  while (dn > 0 && N[dn] == 0) dn--;
  while (dd > 0 && D[dd] == 0) dd--;
  const char* v = QUARN(param_variable);
  if (want_denom_coeff_only) {
    display_univ(D, dd, g, c, v, nullptr);
  } else if (dd == 0 && all_groups_one(D, g, c)) {
    display_univ(N, dn, g, c, v, nullptr);
  } else if (dn == 0 && all_groups_one(N, g, c)) {
    QUARN(Output)("1/(");
    display_univ(D, dd, g, c, v, nullptr);
    QUARN(Output)(")");
  } else {
    QUARN(Output)("(");
    display_univ(N, dn, g, c, v, nullptr);
    QUARN(Output)(")/(");
    display_univ(D, dd, g, c, v, nullptr);
    QUARN(Output)(")");
  }
  QUARN(restore_GC_state)(&mark);
  return 1;
}

int find_property(UI32* const* v, int n) {
  if (n <= 0) return 1;
  for (UI32 k = 0; k < QUARN(vectorize); k++)
    if (QUARN(Primes)[k] == 2) return 0;
  for (int i = 0; i < n; i++)
    for (UI32 k = 0; k < QUARN(vectorize); k++)
      if (v[i][k] != 1) return 0;
  return 1;
}
