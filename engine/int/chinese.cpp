// Chinese remaindering along a balanced binary tree over the primes.
#include "chinese.h"

#include <cstdlib>

#include "api.h"
#include "dpol.h"
#include "messages.h"
#include "platform/word_inverse.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

UI32 valid_number_of_primes = 0;
const UI32* valid_Primes = nullptr;
INT QUARN(product_of_primes) = {0, 0, nullptr};
INT QUARN(maxi_INT) = {0, 0, nullptr};
INT* chinese_cstes = nullptr;

namespace {
bool init_ok = false;
UI32 init_done = 0;
}  // namespace

void QUARN(init_INT)() {
  if (!init_ok) {
    init_ok = true;
    QUARN(enter_INT)();
  }
  if (init_done == 0 || init_done != QUARN(numberOfPrimes)()) {
    init_Lift_INT();
    init_done = QUARN(numberOfPrimes)();
  }
}

void init_Lift_INT() {
  if (!QUARN(want_lift)) return;
  UI32 n = QUARN(numberOfPrimes)();
  valid_number_of_primes = n;
  valid_Primes = QUARN(listOfPrimes)();
  QUARN(product_of_primes) = prime_product(0, n);
  QUARN(maxi_INT) = QUARN(compute_bound)(QUARN(product_of_primes));
  chinese_cstes = init_Chinese_cstes(valid_Primes, n);
}

void QUARN(re_init_Chineese_INT)() { init_Lift_INT(); }

INT QUARN(compute_bound)(const INT& M) {
  INT h;
  mpz_init(&h);
  mpz_tdiv_q_2exp(&h, &M, 1);
  if (valid_number_of_primes != 1) mpz_tdiv_q_ui(&h, &h, valid_Primes[0]);
  mpz_sqrt(&h, &h);
  return h;
}

UI32 QUARN(compute_bound_size)(const INT& M) {
  UI32 L = limbs32(M);
  UI32 u = L ? L - 1 : 0;
  UI32 h = u / 2;
  if (h > 3) return h - 2;
  QUARN(Fatal)("pas fait in compute_bound_size n=%d --> l=%d!\n", (int)h, (int)L);
}

INT prime_product(UI32 start, UI32 end) {
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  INT P = QUARN(cINT_Dom)(valid_Primes[start]);
  for (UI32 k = start + 1; k < end; k++) {
    mpz_mul_ui(&P, &P, valid_Primes[k]);
    QUARN(restore_GC_state)(&mark);
    QUARN(glisser_INT1)(&P);
  }
  return P;
}

namespace {

struct TreeBuilder {
  INT* table;
  UI32 next;
  const UI32* inv;

  void build(UI32 lo, UI32 hi, UI32 plo, UI32 phi) {
    UI32 slo, shi;
    if (hi != phi) {
      slo = hi;
      shi = phi;
    } else {
      slo = plo;
      shi = lo;
    }
    INT c;
    if (hi - lo >= 2) {
      c = prime_product(slo, shi);
    } else {
      GC_State mark;
      QUARN(save_GC_state)(&mark);
      c = prime_product(slo, shi);
      mpz_mul_ui(&c, &c, inv[lo]);
      QUARN(restore_GC_state)(&mark);
      QUARN(glisser_INT1)(&c);
    }
    table[next++] = c;
    if (hi - lo >= 2) {
      UI32 mid = lo + (hi - lo) / 2;
      build(lo, mid, lo, hi);
      build(mid, hi, lo, hi);
    }
  }
};

struct Combiner {
  const UI32* r;
  const INT* cst;
  UI32 next;

  INT combine(UI32 lo, UI32 hi) {
    const INT& c = cst[next++];
    INT v;
    if (hi - lo < 2) {
      mpz_init(&v);
      mpz_mul_ui(&v, &c, r[lo]);
      return v;
    }
    v = QUARN(copy_INT)(c);
    UI32 mid = lo + (hi - lo) / 2;
    INT a = combine(lo, mid);
    INT b = combine(mid, hi);
    mpz_add(&a, &a, &b);
    mpz_mul(&v, &v, &a);
    return v;
  }
};

}  // namespace

INT* init_Chinese_cstes(const UI32* primes, UI32 n) {
  // The previous batch's table is given back: only the current one is used.
  static INT* previous = nullptr;
  if (previous && !zone_big_mode()) std::free(previous);
  previous = nullptr;
  UI32* inv = static_cast<UI32*>(std::malloc(sizeof(UI32) * (n ? n : 1)));
  INT* table = static_cast<INT*>(QUARN(xmalloc_spec)(sizeof(INT) * 2 * (n ? n : 1), 5));
  previous = table;
  if (!inv || !table) QUARN(Fatal)("Pas assez de memoire pour les constantes chinoises (%u)\n", n);
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  const INT& M = QUARN(product_of_primes);
  for (UI32 i = 0; i < n; i++) {
    GC_State inner;
    QUARN(save_GC_state)(&inner);
    INT q;
    mpz_init(&q);
    mpz_divexact_ui(&q, &M, primes[i]);
    UI32 r = (UI32)mpz_fdiv_ui(&q, primes[i]);
    inv[i] = word_inverse(r, primes[i]);
    QUARN(restore_GC_state)(&inner);
  }
  UI32 count = 0;
  if (n >= 2) {
    TreeBuilder tb{table, 0, inv};
    tb.build(0, n / 2, 0, n);
    tb.build(n / 2, n, 0, n);
    count = tb.next;
  }
  QUARN(restore_GC_state)(&mark);
  glisser_INTs(table, count);
  std::free(inv);
  return table;
}

INT Chinese_INT(const UI32* r, const INT* cstes, UI32 n) {
  if (n == 1) return QUARN(cINT_Dom)(r[0]);
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  Combiner cb{r, cstes, 0};
  INT L = cb.combine(0, n / 2);
  INT R = cb.combine(n / 2, n);
  mpz_add(&L, &L, &R);
  QUARN(restore_GC_state)(&mark);
  QUARN(glisser_INT1)(&L);
  return L;
}

int size_cond(const INT& a, UI32 bound) { return limbs32(a) < bound; }

}  // namespace QUARN_NS
}  // namespace quarn
