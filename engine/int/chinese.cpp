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

UI32 direct_chinese_max = 256;

namespace {
bool init_ok = false;
UI32 init_done = 0;

// The combination as one sum, for batches small enough: with the constants
// e_i = inv_i M / p_i of the batch, as limbs, X = sum r_i e_i takes n
// multiply-adds of a word into one buffer, without the tree's products and
// allocations, and is the integer the tree gives.  Its cost grows as n
// times the size of M, so large batches keep the tree.
struct DirectChinese {
  mp_limb_t* e = nullptr;    // n rows of `width` limbs, in malloc'd memory
  mp_size_t width = 0;       // limbs of M: every e_i is below M
  UI32 n = 0;
  const INT* table = nullptr;  // the tree constants they go with
};
DirectChinese direct;

void build_direct(const INT& M, const UI32* primes, const UI32* inv, UI32 n, const INT* table) {
  std::free(direct.e);
  direct = DirectChinese{};
  if (n < 2 || n > direct_chinese_max) return;
  mp_size_t w = (mp_size_t)mpz_size(&M);
  mp_limb_t* e = static_cast<mp_limb_t*>(std::malloc(sizeof(mp_limb_t) * (std::size_t)w * n));
  if (!e) return;  // the tree does without
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  INT q;
  mpz_init2(&q, (mp_bitcnt_t)w * GMP_NUMB_BITS);
  for (UI32 i = 0; i < n; i++) {
    mpz_divexact_ui(&q, &M, primes[i]);
    mpz_mul_ui(&q, &q, inv[i]);
    mp_limb_t* row = e + (std::size_t)i * w;
    mp_size_t sz = (mp_size_t)mpz_size(&q);
    for (mp_size_t j = 0; j < w; j++) row[j] = j < sz ? mpz_getlimbn(&q, j) : 0;
  }
  QUARN(restore_GC_state)(&mark);
  direct = DirectChinese{e, w, n, table};
}

// sum r_i e_i, in the current zone.  Each product is below M 2^32 and
// there are at most 2^8 of them, so one limb above M holds the carries.
INT direct_sum(const UI32* r) {
  INT X;
  mpz_init2(&X, (mp_bitcnt_t)(direct.width + 1) * GMP_NUMB_BITS);
  mp_limb_t* x = X._mp_d;
  mp_size_t w = direct.width;
  for (mp_size_t j = 0; j <= w; j++) x[j] = 0;
  for (UI32 i = 0; i < direct.n; i++)
    if (r[i]) x[w] += mpn_addmul_1(x, direct.e + (std::size_t)i * w, w, r[i]);
  mp_size_t sz = w + 1;
  while (sz > 0 && x[sz - 1] == 0) sz--;
  X._mp_size = (int)sz;
  return X;
}
}  // namespace

void init_Lift_INT() {
  if (!QUARN(want_lift)) return;
  UI32 n = QUARN(numberOfPrimes)();
  valid_number_of_primes = n;
  valid_Primes = QUARN(listOfPrimes)();
  QUARN(product_of_primes) = prime_product(0, n);
  QUARN(maxi_INT) = QUARN(compute_bound)(QUARN(product_of_primes));
  chinese_cstes = init_Chinese_cstes(valid_Primes, n);
}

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
  if (end - start > 32) {
    // Halves multiplied together: one word at a time is quadratic in the
    // size of the product.
    UI32 mid = start + (end - start) / 2;
    INT a = prime_product(start, mid), b = prime_product(mid, end), P;
    mpz_init(&P);
    mpz_mul(&P, &a, &b);
    QUARN(restore_GC_state)(&mark);
    QUARN(glisser_INT1)(&P);
    return P;
  }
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

// inv[i] := the inverse of (M / p_i) mod p_i for lo <= i < hi, where x is M
// reduced modulo the product of the p_i^2 of the range.  (M / p) mod p is
// (M mod p^2) / p; the remainders come down a tree of products, where one
// remainder of M per prime would be quadratic in the number of primes.
void cofactor_inverses(const INT& x, const UI32* primes, UI32* inv, UI32 lo, UI32 hi) {
  if (hi - lo <= 32) {
    for (UI32 i = lo; i < hi; i++) {
      UI64 p = primes[i];
      inv[i] = word_inverse((UI32)(mpz_fdiv_ui(&x, (unsigned long)(p * p)) / p), primes[i]);
    }
    return;
  }
  UI32 mid = lo + (hi - lo) / 2;
  for (int half = 0; half < 2; half++) {
    UI32 a = half ? mid : lo, b = half ? hi : mid;
    GC_State mark;
    QUARN(save_GC_state)(&mark);
    INT P = prime_product(a, b), y;
    mpz_mul(&P, &P, &P);
    mpz_init(&y);
    mpz_mod(&y, &x, &P);
    cofactor_inverses(y, primes, inv, a, b);
    QUARN(restore_GC_state)(&mark);
  }
}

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
  cofactor_inverses(M, primes, inv, 0, n);
  UI32 count = 0;
  if (n >= 2) {
    TreeBuilder tb{table, 0, inv};
    tb.build(0, n / 2, 0, n);
    tb.build(n / 2, n, 0, n);
    count = tb.next;
  }
  QUARN(restore_GC_state)(&mark);
  glisser_INTs(table, count);
  build_direct(M, primes, inv, n, table);
  std::free(inv);
  return table;
}

INT Chinese_INT(const UI32* r, const INT* cstes, UI32 n) {
  if (n == 1) return QUARN(cINT_Dom)(r[0]);
  if (cstes == direct.table && n == direct.n) return direct_sum(r);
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

using namespace quarn;

void QUARN(init_INT)(void) {
  if (!init_ok) {
    init_ok = true;
    QUARN(enter_INT)();
  }
  if (init_done == 0 || init_done != QUARN(numberOfPrimes)()) {
    QUARN(init_Chineese_INT)();
    init_done = QUARN(numberOfPrimes)();
  }
}

void QUARN(init_Chineese_INT)(void) { init_Lift_INT(); }
void QUARN(re_init_Chineese_INT)(void) { init_Lift_INT(); }
void QUARN(recursive_init_Chinese)(void) { init_Lift_INT(); }
