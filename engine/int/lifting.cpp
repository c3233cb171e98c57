// Rational reconstruction and lifting to integer polynomials.
#include "lifting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "api.h"
#include "dpol.h"
#include "messages.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

namespace {

UI32 word32(const INT& a, UI32 i) {
  mp_limb_t l = mpz_getlimbn(&a, (mp_size_t)(i * 32 / GMP_NUMB_BITS));
  return (UI32)(l >> ((i * 32) % GMP_NUMB_BITS));
}

// What a reconstruction compares against: a bound or a limb count.
struct Bound {
  const INT* B;
  UI32 limbs;
  bool fits(const INT& x) const { return B ? mpz_cmpabs(&x, B) < 0 : limbs32(x) < limbs; }
  // Far enough above the bound that a Lehmer round (below) cannot pass
  // the first remainder that fits: each remainder of a round is at least
  // the one before the round over 2^64.
  bool far_above(const INT& x) const {
    std::size_t b = B ? mpz_sizeinbase(B, 2) : 32 * (std::size_t)limbs;
    return mpz_sizeinbase(&x, 2) > b + 96;
  }
};

// floor(x / 2^s), which must be below 2^64.
UI64 shifted_top(const INT& x, mp_bitcnt_t s) {
  static_assert(GMP_NUMB_BITS == 64, "64-bit limbs");
  mp_size_t i = (mp_size_t)(s / 64);
  unsigned k = (unsigned)(s % 64);
  UI64 lo = mpz_getlimbn(&x, i), hi = mpz_getlimbn(&x, i + 1);
  return k ? (lo >> k) | (hi << (64 - k)) : lo;
}

// x := a·A + b·B for a signed word B.
void mul_add_si(INT* x, const INT& a, long A, const INT& b, long B) {
  mpz_mul_si(x, &a, A);
  if (B >= 0)
    mpz_addmul_ui(x, &b, (unsigned long)B);
  else
    mpz_submul_ui(x, &b, (unsigned long)-B);
}

// One round of Lehmer's algorithm on the remainders r0 > r1 and their
// cofactors: the quotients that the leading 62 bits of r0 and r1 settle
// (the same quotient for both ends of the interval the full values lie
// in) are found on words, then applied to the four values at once, four
// products of words instead of a division per quotient.  Returns false,
// changing nothing, when the leading bits settle no quotient.  The new
// values go to the spares, which are then exchanged with the old ones.
bool lehmer_round(INT** r0, INT** r1, INT** t0, INT** t1, INT** s0, INT** s1, INT** s2, INT** s3) {
  using I128 = __int128;
  mp_bitcnt_t h = mpz_sizeinbase(*r0, 2);
  mp_bitcnt_t sh = h > 62 ? h - 62 : 0;
  I128 u = (I128)shifted_top(**r0, sh), v = (I128)shifted_top(**r1, sh);
  I128 A = 1, B = 0, C = 0, D = 1;
  for (;;) {
    if (v + C <= 0 || v + D <= 0 || u + A < 0 || u + B < 0) break;
    I128 q = (u + A) / (v + C);
    if (q != (u + B) / (v + D)) break;
    I128 T = A - q * C;
    A = C;
    C = T;
    T = B - q * D;
    B = D;
    D = T;
    T = u - q * v;
    u = v;
    v = T;
  }
  if (B == 0) return false;
  mul_add_si(*s0, **r0, (long)A, **r1, (long)B);
  mul_add_si(*s1, **r0, (long)C, **r1, (long)D);
  mul_add_si(*s2, **t0, (long)A, **t1, (long)B);
  mul_add_si(*s3, **t0, (long)C, **t1, (long)D);
  std::swap(*r0, *s0);
  std::swap(*r1, *s1);
  std::swap(*t0, *s2);
  std::swap(*t1, *s3);
  return true;
}

// Extended Euclid on (M, Y) until the remainder fits the bound; accepts
// when the cofactor fits too.  On success num/den hold the fraction (den
// positive).  Every value of the loop stays below M in absolute value, so
// its integers are made once with room for M and updated in place: the
// loop runs in constant memory without copying its values at each step.
int reconstruct(const INT& M, const INT& Y, const Bound& bound, INT* num, INT* den, bool quiet) {
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  mp_bitcnt_t room = mpz_sizeinbase(&M, 2) + 3 * GMP_NUMB_BITS;
  INT v[8];
  for (INT& x : v) mpz_init2(&x, room);
  INT *r0 = &v[0], *r1 = &v[1], *r = &v[2], *t0 = &v[3], *t1 = &v[4], *t = &v[5], *q = &v[6], *w = &v[7];
  mpz_set(r0, &M);
  mpz_mod(r1, &Y, &M);
  mpz_set_ui(t0, 0);
  mpz_set_ui(t1, 1);
  // GMP takes the temporaries of a large division from the zone, where
  // nothing is given back: they go with a release at every step (the
  // values above have room enough never to move).
  GC_State step;
  QUARN(save_GC_state)(&step);
  if (!(bound.fits(*r1) && bound.fits(*t1))) {
    do {
      QUARN(restore_GC_state)(&step);
      if (mpz_sgn(r1) == 0) {
        // The value shares a large factor with the modulus: it cannot be
        // reconstructed from these primes yet.
        QUARN(restore_GC_state)(&mark);
        mpz_init_set_ui(num, 0);
        mpz_init_set_ui(den, 1);
        return 0;
      }
      if (bound.far_above(*r1) && lehmer_round(&r0, &r1, &t0, &t1, &r, &q, &t, &w)) continue;
      mpz_tdiv_qr(q, r, r0, r1);
      mpz_mul(t, q, t1);
      mpz_sub(t, t0, t);
      INT* x = r0;
      r0 = r1;
      r1 = r;
      r = x;
      x = t0;
      t0 = t1;
      t1 = t;
      t = x;
    } while (!bound.fits(*r1));
    if (!bound.fits(*t1)) {
      if (!quiet)
        QUARN(Output)("Bad convergence v2= %f v3=%f b=%f\n", QUARN(estime_log_INT)(*t1), QUARN(estime_log_INT)(*r1),
                      bound.B ? QUARN(estime_log_INT)(*bound.B) : (double)bound.limbs);
      QUARN(restore_GC_state)(&mark);
      mpz_init_set_ui(num, 0);
      mpz_init_set_ui(den, 1);
      return 0;
    }
  }
  if (mpz_sgn(t1) < 0) {
    mpz_neg(r1, r1);
    mpz_neg(t1, t1);
  }
  mpz_gcd(q, t1, r1);
  if (mpz_cmp_ui(q, 1) != 0) {
    mpz_divexact(t1, t1, q);
    mpz_divexact(r1, r1, q);
  }
  QUARN(restore_GC_state)(&mark);
  INT n = *r1, d = *t1;
  QUARN(glisser_INT2)(&n, &d);
  *num = n;
  *den = d;
  return 1;
}

// Clears the denominators of n lifted records: dest[i] = num_i * L / den_i.
void clear_denominators(LiftRecord* rec, UI32 n, INT* dest, INT* den_out) {
  INT L = QUARN(cINT_I32)(1);
  for (UI32 i = 0; i < n; i++) mpz_lcm(&L, &L, &rec[i].den);
  for (UI32 i = 0; i < n; i++) {
    INT f;
    mpz_init(&f);
    mpz_divexact(&f, &L, &rec[i].den);
    mpz_mul(&f, &f, &rec[i].num);
    dest[i] = f;
  }
  if (den_out) *den_out = L;
}

LiftRecord* records(UI32 n) { return zalloc<LiftRecord>(n ? n : 1); }

// The residues of coefficient j, one per prime of the batch, in a buffer
// of the module that grows with the batch.
const UI32* gather_residues(Dom* const* arrays, UI32 j) {
  static UI32* buf = nullptr;
  static UI32 cap = 0;
  UI32 need = std::max(QUARN(maxi_vectorize), valid_number_of_primes);
  if (need > cap) {
    UI32* b = static_cast<UI32*>(std::realloc(buf, sizeof(UI32) * need));
    if (!b) QUARN(Fatal)("Pas assez de memoire pour %u residus\n", need);
    buf = b;
    cap = need;
  }
  VIDENT(buf, arrays, j);
  return buf;
}

}  // namespace

UpgradeBound upgrade_bound(const INT& M) {
  UpgradeBound b;
  if (limbs32(M) >= 9) {
    b.limbs = QUARN(compute_bound_size)(M);
    mpz_init(&b.B);
  } else {
    b.limbs = 0;
    mpz_init(&b.B);
    mpz_tdiv_q_2exp(&b.B, &M, 1);
    mpz_sqrt(&b.B, &b.B);
  }
  return b;
}

double QUARN(estime_log_INT)(const INT& a) {
  if (mpz_sgn(&a) == 0) return 0;
  const double L32 = 22.18071;
  UI32 L = limbs32(a), u = L - 1;
  double top = (double)word32(a, u);
  if (u == 0) return std::log(top) / L32;
  double next = (double)word32(a, L - 2) + (u > 1 ? 1 : 0);
  return u + (std::log(top) + std::log(next / top / 4294967296.0 + 1)) / L32;
}

int QUARN(lift_INT)(const INT& a, INT* num, INT* den) {
  Bound b{&QUARN(maxi_INT), 0};
  return reconstruct(QUARN(product_of_primes), a, b, num, den, QUARN(want_small) || QUARN(want_quiet));
}

int QUARN(try_lift_one_INT)(const UI32* residues, LiftRecord* rec) {
  rec->X = Chinese_INT(residues, chinese_cstes, valid_number_of_primes);
  if (mpz_sgn(&rec->X) == 0) {
    mpz_init_set_ui(&rec->num, 0);
    mpz_init_set_ui(&rec->den, 1);
    return 1;
  }
  return QUARN(lift_INT)(rec->X, &rec->num, &rec->den);
}

int QUARN(try_lift_row_INT)(Dom* const* arrays, UI32 j, LiftRecord* rec) {
  const UI32* res = gather_residues(arrays, j);
  return QUARN(try_lift_one_INT)(res, rec);
}

int primpart_keep(INT* den_out, INT* dest, INT* X_out, Dom* const* arrays, UI32 n, bool give_up_early) {
  LiftRecord* rec = records(n);
  bool failed = false;
  // From the last term (the largest coefficients are usually there); when
  // giving up early, the terms after a failure are only combined.
  for (UI32 i = n; i-- > 0;) {
    if (failed && give_up_early) {
      const UI32* res = gather_residues(arrays, i);
      rec[i].X = Chinese_INT(res, chinese_cstes, valid_number_of_primes);
      continue;
    }
    if (!QUARN(try_lift_row_INT)(arrays, i, &rec[i])) failed = true;
  }
  if (X_out)
    for (UI32 i = 0; i < n; i++) X_out[i] = rec[i].X;
  if (failed) {
    for (UI32 i = 0; i < n; i++) dest[i] = rec[i].X;
    return 0;
  }
  clear_denominators(rec, n, dest, den_out);
  return 1;
}

int QUARN(primpart)(INT* den_out, INT* dest, Dom* const* arrays, UI32 n) {
  return primpart_keep(den_out, dest, nullptr, arrays, n, false);
}

int QUARN(try_upgrade_lift_one_INT)(const UI32* residues, LiftRecord* rec, const INT& X_old, const INT& M,
                                    const UpgradeBound& bound, const INT& c1, const INT& c2, int combine_only) {
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  INT Y = Chinese_INT(residues, chinese_cstes, valid_number_of_primes);
  mpz_mul(&Y, &Y, &c2);
  INT Z = QUARN(mult_INT)(X_old, c1);
  mpz_add(&Y, &Y, &Z);
  mpz_mod(&Y, &Y, &M);
  QUARN(restore_GC_state)(&mark);
  QUARN(glisser_INT1)(&Y);
  rec->X = Y;
  if (combine_only) {
    mpz_init_set_ui(&rec->num, 0);
    mpz_init_set_ui(&rec->den, 1);
    return 0;
  }
  Bound b{bound.limbs ? nullptr : &bound.B, bound.limbs};
  return reconstruct(M, Y, b, &rec->num, &rec->den, true);
}

int QUARN(try_upgrade_lift_row_INT)(Dom* const* arrays, UI32 j, LiftRecord* rec, const INT& X_old, const INT& M,
                                    const UpgradeBound& bound, const INT& c1, const INT& c2, int combine_only) {
  const UI32* res = gather_residues(arrays, j);
  return QUARN(try_upgrade_lift_one_INT)(res, rec, X_old, M, bound, c1, c2, combine_only);
}

namespace {

// The coefficients of a result usually share their denominator: once one
// has lifted with denominator L, Y·L modulo M (symmetric) is the numerator
// over L of the next when it fits the bound, and that fraction is the one
// the Euclidean reconstruction would find (two fractions within the bound
// congruent modulo M are equal).  A product and a remainder instead of a
// quadratic Euclidean loop over M.
bool lift_over_known_denominator(const INT& Y, const INT& M, const INT& L, const Bound& b, LiftRecord* rec) {
  if (!b.fits(L)) return false;
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  INT v, g;
  mpz_init(&v);
  mpz_init(&g);
  mpz_mul(&v, &Y, &L);
  mpz_mod(&v, &v, &M);
  mpz_tdiv_q_2exp(&g, &M, 1);
  if (mpz_cmp(&v, &g) > 0) mpz_sub(&v, &v, &M);
  if (!b.fits(v)) {
    QUARN(restore_GC_state)(&mark);
    return false;
  }
  INT d = QUARN(copy_INT)(L);
  mpz_gcd(&g, &v, &d);
  if (mpz_cmp_ui(&g, 1) != 0) {
    mpz_divexact(&v, &v, &g);
    mpz_divexact(&d, &d, &g);
  }
  QUARN(restore_GC_state)(&mark);
  QUARN(glisser_INT2)(&v, &d);
  rec->num = v;
  rec->den = d;
  return true;
}

}  // namespace

int primpart_upgrade_keep(INT* den_out, INT* coefs, INT* X_out, Dom* const* arrays, UI32 n, const INT& M,
                          const UpgradeBound& bound, const INT& c1, const INT& c2) {
  LiftRecord* rec = records(n);
  bool failed = false;
  Bound b{bound.limbs ? nullptr : &bound.B, bound.limbs};
  INT L = QUARN(cINT_I32)(0);  // the common denominator so far (0: none yet)
  for (UI32 i = n; i-- > 0;) {
    if (failed || mpz_sgn(&L) == 0) {
      if (!QUARN(try_upgrade_lift_row_INT)(arrays, i, &rec[i], coefs[i], M, bound, c1, c2, failed)) failed = true;
    } else {
      QUARN(try_upgrade_lift_row_INT)(arrays, i, &rec[i], coefs[i], M, bound, c1, c2, 1);
      if (!lift_over_known_denominator(rec[i].X, M, L, b, &rec[i]) &&
          !reconstruct(M, rec[i].X, b, &rec[i].num, &rec[i].den, true))
        failed = true;
    }
    if (!failed) {
      if (mpz_sgn(&L) == 0) mpz_set_ui(&L, 1);
      mpz_lcm(&L, &L, &rec[i].den);
    }
  }
  if (X_out)
    for (UI32 i = 0; i < n; i++) X_out[i] = rec[i].X;
  if (failed) {
    for (UI32 i = 0; i < n; i++) coefs[i] = rec[i].X;
    return 0;
  }
  clear_denominators(rec, n, coefs, den_out);
  return 1;
}

int QUARN(primpart_upgrade)(INT* den_out, INT* coefs, Dom* const* arrays, UI32 n, const INT& M,
                            const UpgradeBound& bound, const INT& c1, const INT& c2) {
  return primpart_upgrade_keep(den_out, coefs, nullptr, arrays, n, M, bound, c1, c2);
}

int QUARN(lift_one_INT)(const UI32* residues, INT out[2]) {
  INT X = Chinese_INT(residues, chinese_cstes, valid_number_of_primes);
  if (QUARN(want_chinese_only)) {
    out[0] = X;
    mpz_init_set_ui(&out[1], 1);
    return 1;
  }
  if (mpz_sgn(&X) == 0) {
    mpz_init_set_ui(&out[0], 0);
    mpz_init_set_ui(&out[1], 1);
    return 1;
  }
  return QUARN(lift_INT)(X, &out[0], &out[1]);
}

int QUARN(lift_row_INT)(Dom* const* arrays, UI32 j, INT out[2], int mode) {
  if (mode != 1) return 1;
  const UI32* res = gather_residues(arrays, j);
  return QUARN(lift_one_INT)(res, out);
}

int QUARN(lift_array)(UI32* const* vectors, INT* out, UI32 n) {
  INT D = QUARN(cINT_I32)(1);
  for (UI32 i = 0; i < n; i++) {
    INT f[2];
    if (!QUARN(lift_one_INT)(vectors[i], f)) return 0;
    INT g = QUARN(gcd_INT)(f[1], D);
    INT e = QUARN(exquo_INT)(f[1], g);
    for (UI32 j = 0; j < i; j++) mpz_mul(&out[j], &out[j], &e);
    INT Dg = QUARN(exquo_INT)(D, g);
    out[i] = QUARN(mult_INT)(f[0], Dg);
    mpz_mul(&D, &D, &e);
  }
  return 1;
}

void QUARN(lift_output)(FILE* stream, const UI32* residues) {
  QUARN(output) = stream;
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  INT f[2];
  if (!QUARN(lift_one_INT)(residues, f)) {
    QUARN(Output)("NYA");
  } else if (mpz_cmp_ui(&f[1], 1) == 0) {
    QUARN(see_INT)(f[0]);
  } else {
    QUARN(Output)("(");
    QUARN(see_INT)(f[0]);
    QUARN(Output)("/");
    QUARN(see_INT)(f[1]);
    QUARN(Output)(")");
  }
  QUARN(restore_GC_state)(&mark);
}

int QUARN(lift_output_sgn)(FILE* stream, const UI32* residues, int first, int constant) {
  QUARN(output) = stream;
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  INT f[2];
  int result;
  if (!QUARN(lift_one_INT)(residues, f)) {
    QUARN(Output)(first ? "NYA" : "+NYA");
    result = !constant;
  } else if (mpz_cmp_ui(&f[1], 1) != 0) {
    if (!first) QUARN(Output)("+");
    QUARN(Output)("(");
    QUARN(see_INT)(f[0]);
    QUARN(Output)("/");
    QUARN(see_INT)(f[1]);
    QUARN(Output)(")");
    result = !constant;
  } else if (mpz_cmp_si(&f[0], 1) == 0) {
    if (first) {
      if (constant) QUARN(Output)("1");
    } else {
      QUARN(Output)(constant ? "+1" : "+");
    }
    result = 0;
  } else if (mpz_cmp_si(&f[0], -1) == 0) {
    QUARN(Output)(constant ? "-1" : "-");
    result = 0;
  } else {
    if (!first && mpz_sgn(&f[0]) > 0) QUARN(Output)("+");
    QUARN(see_INT)(f[0]);
    result = !constant;
  }
  QUARN(restore_GC_state)(&mark);
  return result;
}

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

int QUARN(recursive_lift_row_INT)(Dom* const* arrays, UI32 j, INT out[2], int mode) {
  return QUARN(lift_row_INT)(arrays, j, out, mode);
}
