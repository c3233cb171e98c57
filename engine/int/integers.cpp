// Engine integers over GMP, their limbs in the engine zones during engine calls.
#include "integers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include "integers_bracket.h"
#include "messages.h"
#include "platform/stable_sort.h"
#include "zones.h"

namespace quarn {
// Arithmetic on GMP records passed and returned by value, with limbs from whatever allocator GMP
// has at the time. Between enter_INT and exit_INT that is the engine zone, where freeing does
// nothing and space comes back only when a saved GC state is restored. Code with scratch values,
// such as inv_mod_INT, saves the state, computes, restores it and then slides the result down
// before anything else allocates. A record made inside the bracket must not be grown or cleared by
// GMP after it.
inline namespace QUARN_NS {

int flag_memo_set = 0;
char* info_lift_package = nullptr;

namespace {
void* (*memo_alloc_func)(std::size_t) = nullptr;
void* (*memo_realloc_func)(void*, std::size_t, std::size_t) = nullptr;
void (*memo_free_func)(void*, std::size_t) = nullptr;

void* bignum_alloc(std::size_t n) { return QUARN(alloc)(n); }

// Scratch for sorting record pointers while sliding: it must not come from
// the zone being slid, nor from the stack (polynomials can be long).
std::vector<INT*>& slide_scratch() {
  static std::vector<INT*>* v = new std::vector<INT*>;
  return *v;
}

}  // namespace

// GMP's current functions are saved on the first call only: a second enter before an exit would
// otherwise record the zone functions as the host's. The flag does not count nesting, so one reset
// ends the bracket however many sets came before.
void memo_mp_set_memory_functions(void* (*a)(std::size_t), void* (*r)(void*, std::size_t, std::size_t),
                                  void (*f)(void*, std::size_t)) {
  if (!flag_memo_set) {
    mp_get_memory_functions(&memo_alloc_func, &memo_realloc_func, &memo_free_func);
    flag_memo_set = 1;
  }
  mp_set_memory_functions(a, r, f);
}

void memo_reset_mp_set_memory_functions() {
  if (flag_memo_set && memo_alloc_func) mp_set_memory_functions(memo_alloc_func, memo_realloc_func, memo_free_func);
  flag_memo_set = 0;
}

// Takes a fresh block even when shrinking and copies the smaller of the two sizes; the old block
// stays in the zone until a release.
void* bignum_realloc(void* old, std::size_t old_size, std::size_t new_size) {
  void* p = QUARN(alloc)(new_size);
  std::size_t n = old_size < new_size ? old_size : new_size;
  if (old && n) std::memcpy(p, old, n);
  return p;
}

void bignum_free(void*, std::size_t) {}

void QUARN(enter_INT)() { memo_mp_set_memory_functions(bignum_alloc, bignum_realloc, bignum_free); }
void QUARN(exit_INT)() { memo_reset_mp_set_memory_functions(); }

// Zero is handled apart because mpz_sizeinbase gives 1 for it. Otherwise bits round up to words:
// 2^32 has 33 bits, and (33 + 31) / 32 = 2.
UI32 limbs32(const INT& a) {
  if (a._mp_size == 0) return 0;
  return (UI32)((mpz_sizeinbase(&a, 2) + 31) / 32);
}

int QUARN(is_zero_INT)(const INT& a) { return a._mp_size == 0; }
int QUARN(is_one_INT)(const INT& a) { return mpz_cmp_si(&a, 1) == 0; }
int QUARN(is_neg_one_INT)(const INT& a) { return mpz_cmp_si(&a, -1) == 0; }
int QUARN(GetSign_Int)(const INT& a) { return mpz_sgn(&a); }
UI32 QUARN(GetLSize_Int)(const INT& a) { return limbs32(a); }
UI32 QUARN(Relative_GetLSize_Int)(const INT& a) { return limbs32(a); }

// The sign lives in _mp_size, so negating that field flips the value without touching the limbs. A
// zero stays zero whatever s is.
void QUARN(SetSign_Int)(INT* a, int s) {
  if (s == 0)
    a->_mp_size = 0;
  else if ((s > 0 && a->_mp_size < 0) || (s < 0 && a->_mp_size > 0))
    a->_mp_size = -a->_mp_size;
}

int QUARN(compare_INT)(const INT& a, const INT& b) { return mpz_cmp(&a, &b); }
int QUARN(ucompare_INT)(const INT& a, const INT& b) { return mpz_cmpabs(&a, &b); }

INT QUARN(copy_INT)(const INT& a) {
  INT r;
  mpz_init_set(&r, &a);
  return r;
}
INT QUARN(cINT_I32)(I32 v) {
  INT r;
  mpz_init_set_si(&r, v);
  return r;
}
INT QUARN(cINT_Dom)(UI32 v) {
  INT r;
  mpz_init_set_ui(&r, v);
  return r;
}

#define QUARN_BINARY(name, op)                  \
  INT QUARN(name)(const INT& a, const INT& b) { \
    INT r;                                      \
    mpz_init(&r);                               \
    op(&r, &a, &b);                             \
    return r;                                   \
  }
// quot_INT truncates toward zero while mod_INT is never negative, so the two do not pair up for a
// negative a: -7 and 2 give -3 and 1. exquo_INT is valid only when b divides a exactly.
QUARN_BINARY(add_INT, mpz_add)
QUARN_BINARY(sub_INT, mpz_sub)
QUARN_BINARY(mult_INT, mpz_mul)
QUARN_BINARY(quot_INT, mpz_tdiv_q)
QUARN_BINARY(mod_INT, mpz_mod)
QUARN_BINARY(exquo_INT, mpz_divexact)
QUARN_BINARY(gcd_INT, mpz_gcd)
#undef QUARN_BINARY

INT QUARN(add_INT_d)(INT a, const INT& b) {
  mpz_add(&a, &a, &b);
  return a;
}
INT QUARN(add_INT_dd)(INT a, const INT& b) {
  mpz_add(&a, &a, &b);
  return a;
}
INT QUARN(mult_INT_d)(INT a, const INT& b) {
  mpz_mul(&a, &a, &b);
  return a;
}
INT QUARN(mod_INT_d)(INT a, const INT& b) {
  mpz_mod(&a, &a, &b);
  return a;
}

// r is initialised here, so its previous value is lost and it must not be a or b. The remainder
// takes the sign of a: -7 by 2 gives -3 and -1.
INT QUARN(divide_INT)(const INT& a, const INT& b, INT* r) {
  INT q;
  mpz_init(&q);
  mpz_init(r);
  mpz_tdiv_qr(&q, r, &a, &b);
  return q;
}

INT QUARN(sqrt_INT)(const INT& a) {
  INT r;
  mpz_init(&r);
  mpz_sqrt(&r, &a);
  return r;
}

void mpz_init3(INT* z, UI32 n) { mpz_init2(z, (mp_bitcnt_t)(n ? n : 1) * 32); }

// u·a ≡ gcd(a, m) (mod m) with 0 ≤ u < m: the inverse of a when the two are
// coprime.  GMP's extended gcd is subquadratic, where a Euclidean loop over
// the driver's products of primes (thousands of limbs) is quadratic.
INT QUARN(inv_mod_INT)(const INT& a, const INT& m) {
  if (mpz_sgn(&m) == 0 || mpz_sgn(&a) == 0) QUARN(Fatal)("inverse of zero or modulo zero in inv_mod_INT\n");
  GC_State outer;
  QUARN(save_GC_state)(&outer);
  INT g, u;
  mpz_init(&g);
  mpz_init(&u);
  mpz_gcdext(&g, &u, nullptr, &a, &m);
  // The cofactor from mpz_gcdext can be negative: for a = 3 and m = 7 it is -2, which becomes 5,
  // and 3·5 = 15 ≡ 1.
  mpz_mod(&u, &u, &m);
  QUARN(restore_GC_state)(&outer);
  // The limbs of u now lie in released space; they are copied down before a new allocation can
  // overwrite them.
  QUARN(glisser_INT1)(&u);
  return u;
}

// w[0] carries the sign and n counts it; the magnitude follows from the least significant word, so
// {-1, 5, 1} with n = 3 is -(2^32 + 5). With n below 2 the result is zero.
INT QUARN(import_INT)(const I32* w, UI32 n) {
  INT r;
  mpz_init(&r);
  if (n > 1) {
    mpz_import(&r, n - 1, -1, 4, 0, 0, w + 1);
    if (w[0] < 0) mpz_neg(&r, &r);
  }
  return r;
}

// L counts the sign word as well. mpz_export writes as many words as the value needs without
// knowing L, so L must be at least limbs32(a) + 1; the zero fill pads a shorter value. Zero gets
// sign 1.
void QUARN(export_INT)(I32* w, const INT& a, UI32 L) {
  w[0] = mpz_sgn(&a) < 0 ? -1 : 1;
  std::size_t count = 0;
  if (L > 1) {
    std::memset(w + 1, 0, 4 * (std::size_t)(L - 1));
    if (mpz_sgn(&a)) mpz_export(w + 1, &count, -1, 4, 0, 0, &a);
  }
}

void QUARN(export_INT_gmp)(INT** d, INT* a) { *d = a; }

INT QUARN(import_gmp_INT)(mpz_srcptr g, FILE* s) {
  INT r;
  mpz_init_set(&r, g);
  if (s) mpz_out_str(s, 10, g);
  return r;
}

// Floor division keeps the residue in 0..p-1 for a negative a too: -1 modulo 7 gives 6.
UI32 QUARN(INT_to_Dom)(const INT& a, UI32 p) { return (UI32)mpz_fdiv_ui(&a, p); }

void QUARN(convert_modulos)(const char* t, UI32* out, const UI32* primes, UI32 n) {
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  INT x;
  std::size_t len = std::strlen(t);
  mpz_init3(&x, (UI32)((len + 1) & ~std::size_t(1)));
  // mpz_set_str rejects a leading plus, so it is skipped; text that does not parse counts as zero.
  const char* digits = (*t == '+') ? t + 1 : t;
  if (mpz_set_str(&x, digits, 10) != 0) mpz_set_ui(&x, 0);
  for (UI32 i = 0; i < n; i++) out[i] = (UI32)mpz_fdiv_ui(&x, primes[i]);
  QUARN(restore_GC_state)(&mark);
}

void QUARN(see_INT)(const INT& a) {
  std::size_t n = mpz_sizeinbase(&a, 10) + 2;
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  char* buf = static_cast<char*>(QUARN(alloc)(n));
  mpz_get_str(buf, 10, &a);
  info_Tesk(buf);
  QUARN(restore_GC_state)(&mark);
}

void QUARN(see_INT_mod)(const INT& a, UI32 p) { QUARN(Output)("%u", QUARN(INT_to_Dom)(a, p)); }

void QUARN(output_INT)(FILE* stream, const INT& a) {
  QUARN(output) = stream;
  QUARN(see_INT)(a);
}

void QUARN(see_FRAC_INT_float)(const INT& num, const INT& den, UI32 prec) {
  mpq_t q;
  mpq_init(q);
  mpq_set_num(q, &num);
  mpq_set_den(q, &den);
  // GMP's rational functions expect lowest terms and a positive denominator; den must not be zero.
  mpq_canonicalize(q);
  mpf_t f;
  mpf_init2(f, prec);
  mpf_set_q(f, q);
  mpf_out_str(QUARN(output) ? QUARN(output) : stdout, 10, prec, f);
  mpf_clear(f);
  mpq_clear(q);
}

void QUARN(invalid)(UI32 p) { QUARN(Fatal)("invalid function does not work (prime %u) !\n", p); }

void init_urgent_implement_Dom() {
  if (!info_lift_package) info_lift_package = static_cast<char*>(QUARN(xmalloc)(200));
  if (info_lift_package)
    std::snprintf(info_lift_package, 200, "New Lift 2.0 + GC + GMP %u.%u.%u", (unsigned)__GNU_MP_VERSION,
                  (unsigned)__GNU_MP_VERSION_MINOR, (unsigned)__GNU_MP_VERSION_PATCHLEVEL);
}

void in_place_copy_INT(INT* a) {
  void* (*alloc)(std::size_t);
  // Asking GMP for its current allocator puts the copy in the zone inside the bracket and in the
  // host's memory outside it.
  mp_get_memory_functions(&alloc, nullptr, nullptr);
  // The copy holds the value's limbs only: what GMP had allocated beyond
  // them (often twice as many) would stay dead in the zone.
  std::size_t n = (std::size_t)(a->_mp_size < 0 ? -a->_mp_size : a->_mp_size);
  mp_limb_t* d = static_cast<mp_limb_t*>(alloc((n ? n : 1) * sizeof(mp_limb_t)));
  // After a release the new block can overlap the old limbs, hence memmove.
  if (n) std::memmove(d, a->_mp_d, n * sizeof(mp_limb_t));
  if (!n) d[0] = 0;
  a->_mp_alloc = (int)(n ? n : 1);
  a->_mp_d = d;
}

void QUARN(glisser_INT1)(INT* a) { in_place_copy_INT(a); }

namespace {
// Copies the records in slide order; records sharing limbs share the copy.
void slide_records(INT** s, std::size_t n) {
  constexpr std::size_t kSmall = 8;
  SlideKey small_keys[kSmall];
  std::size_t small_order[kSmall];
  static std::vector<SlideKey>* big_keys = new std::vector<SlideKey>;
  static std::vector<std::size_t>* big_order = new std::vector<std::size_t>;
  SlideKey* keys = small_keys;
  std::size_t* order = small_order;
  if (n > kSmall) {
    big_keys->resize(n);
    big_order->resize(n);
    keys = big_keys->data();
    order = big_order->data();
  }
  for (std::size_t i = 0; i < n; i++) {
    keys[i] = slide_key(s[i]->_mp_d);
    order[i] = i;
  }
  auto before = [&](std::size_t a, std::size_t b) { return slide_before(keys[a], keys[b]); };
  if (n <= kSmall) {
    for (std::size_t i = 1; i < n; i++)
      for (std::size_t j = i; j > 0 && before(order[j], order[j - 1]); j--) std::swap(order[j], order[j - 1]);
  } else {
    std::stable_sort(order, order + n, before);
  }
  mp_limb_t* prev_old = nullptr;
  int prev_old_alloc = 0;
  INT* prev = nullptr;
  // A copy can land on limbs that a later record still has to read, which is why the order is
  // settled before the first one is made.
  for (std::size_t k = 0; k < n; k++) {
    INT* x = s[order[k]];
    // The test uses the saved old address, as prev already points to its copy. The record keeps
    // its own _mp_size, so x and -x over the same limbs stay distinct while sharing one block.
    if (prev && x->_mp_d == prev_old && x->_mp_alloc == prev_old_alloc) {
      x->_mp_d = prev->_mp_d;
      x->_mp_alloc = prev->_mp_alloc;
      continue;
    }
    prev_old = x->_mp_d;
    prev_old_alloc = x->_mp_alloc;
    in_place_copy_INT(x);
    prev = x;
  }
}
}  // namespace

// Both go in one call: sliding a alone could write over the limbs of b.
void QUARN(glisser_INT2)(INT* a, INT* b) {
  INT* p[2] = {a, b};
  slide_records(p, 2);
}

// Record pointers by increasing limb address (kept for callers that want
// the plain address order).
void sort_Adresses(INT** p, UI32 n) {
  stable_sort_array(p, n,
                    [](const INT* a, const INT* b) { return (std::uintptr_t)a->_mp_d < (std::uintptr_t)b->_mp_d; });
}

void QUARN(glisser_INT4)(INT* a, INT* b, INT* c, INT* d) {
  INT* p[4] = {a, b, c, d};
  slide_records(p, 4);
}

void glisser_INTs_add1(INT* x, INT* v, UI32 n) {
  std::vector<INT*>& s = slide_scratch();
  s.clear();
  for (UI32 i = 0; i < n; i++) s.push_back(v + i);
  if (x) s.push_back(x);
  slide_records(s.data(), s.size());
}

void glisser_INTs(INT* v, UI32 n) { glisser_INTs_add1(nullptr, v, n); }

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

void QUARN(enter)(void) { QUARN(enter_INT)(); }
void QUARN(exit)(void) { QUARN(exit_INT)(); }
