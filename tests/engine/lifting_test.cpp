// Chinese remaindering, rational reconstruction and the clearing of
// denominators.
#include "chinese.h"
#include "harness.h"
#include "lifting.h"
#include "residues.h"
#include "platform/primes32.h"
#include "word_reduce.h"

#include <gmpxx.h>

#include <random>

using namespace quarn_test;

namespace {

class Lifting : public ::testing::Test {
 protected:
  void batch(std::vector<UI32> primes) {
    setup_engine(1, 0, primes);
    QUARN(enter_INT)();
    init_Lift_INT();
  }
  void TearDown() override { QUARN(exit_INT)(); }
  static long si(const INT& a) { return mpz_get_si(&a); }
  static std::vector<UI32> top_primes(UI32 n, UI32 skip = 0) {
    return std::vector<UI32>(quarn_primes32_table + 40000 - skip - n, quarn_primes32_table + 40000 - skip);
  }
  // (In a buffer of its own: GMP's allocation is the engine zone's here.)
  static std::string str(const INT& a) {
    std::vector<char> buf(mpz_sizeinbase(&a, 10) + 2);
    mpz_get_str(buf.data(), 10, &a);
    return buf.data();
  }
};

TEST_F(Lifting, TreeConstantsOfTwoAndThreePrimes) {
  batch({5, 7});
  EXPECT_EQ(si(chinese_cstes[0]), 21);
  EXPECT_EQ(si(chinese_cstes[1]), 15);
  UI32 r[] = {2, 3};
  INT X = Chinese_INT(r, chinese_cstes, 2);
  EXPECT_EQ(si(X), 87);
  EXPECT_EQ(mpz_fdiv_ui(&X, 35), 17u);
  batch({5, 7, 11});
  // inv_0 p1 p2, p0, inv_1 p2, inv_2 p1 with inv_i = (M/p_i)^-1 mod p_i.
  long M = 385, p[3] = {5, 7, 11}, want[4];
  long inv[3];
  for (int i = 0; i < 3; i++)
    for (inv[i] = 1; (M / p[i]) * inv[i] % p[i] != 1; inv[i]++) {
    }
  want[0] = inv[0] * 7 * 11;
  want[1] = 5;
  want[2] = inv[1] * 11;
  want[3] = inv[2] * 7;
  for (int i = 0; i < 4; i++) EXPECT_EQ(si(chinese_cstes[i]), want[i]) << i;
  for (UI32 a = 0; a < 385; a += 13) {
    UI32 res[] = {a % 5, a % 7, a % 11};
    INT c = Chinese_INT(res, chinese_cstes, 3);
    EXPECT_EQ(mpz_fdiv_ui(&c, 385), a);
  }
}

TEST_F(Lifting, BoundsAndProducts) {
  batch({4294967291u});
  UI32 r[] = {12345};
  EXPECT_EQ(si(Chinese_INT(r, chinese_cstes, 1)), 12345);
  EXPECT_EQ(si(QUARN(maxi_INT)), 46340);  // isqrt(4294967291 div 2)
  std::vector<UI32> some(quarn_primes32_table + 100, quarn_primes32_table + 105);
  batch(some);
  INT a = prime_product(3, 4), b = prime_product(3, 3);
  EXPECT_EQ(mpz_get_ui(&a), some[3]);
  EXPECT_EQ(mpz_get_ui(&b), some[3]);
  INT nine_limbs, eight_limbs;
  mpz_init(&nine_limbs);
  mpz_init(&eight_limbs);
  mpz_setbit(&nine_limbs, 8 * 32);
  mpz_setbit(&eight_limbs, 7 * 32);
  EXPECT_EQ(QUARN(compute_bound_size)(nine_limbs), 2u);
  EXPECT_EQ(fatal_of([&] { QUARN(compute_bound_size)(eight_limbs); }), "pas fait in compute_bound_size n=3 --> l=8!\n");
}

TEST_F(Lifting, RationalReconstruction) {
  UI32 p0 = 4294967291u, p1 = 4294967279u;
  batch({p0, p1});
  INT M = QUARN(product_of_primes);
  INT half;
  mpz_init(&half);
  mpz_add_ui(&half, &M, 1);
  mpz_divexact_ui(&half, &half, 2);  // the inverse of 2 modulo M
  INT num, den;
  ASSERT_EQ(QUARN(lift_INT)(half, &num, &den), 1);
  EXPECT_EQ(si(num), 1);
  EXPECT_EQ(si(den), 2);
  INT zero = QUARN(cINT_I32)(0);
  ASSERT_EQ(QUARN(lift_INT)(zero, &num, &den), 1);
  EXPECT_EQ(si(num), 0);
  EXPECT_EQ(si(den), 1);
  // -3/4 modulo M
  INT four = QUARN(cINT_I32)(4), inv4 = QUARN(inv_mod_INT)(four, M);
  INT x = QUARN(mult_INT)(inv4, QUARN(cINT_I32)(-3));
  ASSERT_EQ(QUARN(lift_INT)(x, &num, &den), 1);
  EXPECT_EQ(si(num), -3);
  EXPECT_EQ(si(den), 4);
  // Too large to reconstruct from these primes: not an error, not lifted.
  INT big;
  mpz_init(&big);
  mpz_setbit(&big, 61);
  mpz_add_ui(&big, &big, 12345);
  EXPECT_EQ(QUARN(lift_INT)(big, &num, &den), 0);
}

TEST_F(Lifting, ClearingDenominators) {
  std::vector<UI32> primes = {4294967291u, 4294967279u, 4294967231u};
  batch(primes);
  // Coefficients 1/2 and 1/3 modulo each prime.
  std::vector<std::vector<Dom>> arrays(3, std::vector<Dom>(2));
  for (int k = 0; k < 3; k++) {
    arrays[k][0] = (Dom)(((UI64)primes[k] + 1) / 2);
    arrays[k][1] = (Dom)(((UI64)inv_Dom(3, primes[k])));
  }
  Dom* A[3] = {arrays[0].data(), arrays[1].data(), arrays[2].data()};
  INT dest[2], den;
  ASSERT_EQ(QUARN(primpart)(&den, dest, A, 2), 1);
  EXPECT_EQ(si(dest[0]), 3);
  EXPECT_EQ(si(dest[1]), 2);
  EXPECT_EQ(si(den), 6);
}

// The engine API's names of the batch state build it for the batch in use,
// and the exported name of the row lifting lifts as lift_row_INT does.
TEST_F(Lifting, TheApiNamesOfTheBatchStateAndOfTheRowLifting) {
  for (void (*init)() : {QUARN(init_Chineese_INT), QUARN(recursive_init_Chinese), QUARN(re_init_Chineese_INT)}) {
    batch({5, 7});
    QUARN(Primes)[0] = 11;  // the batch is now 11, 7
    init();
    EXPECT_EQ(si(QUARN(product_of_primes)), 77);
    for (UI32 a = 0; a < 77; a += 5) {
      UI32 res[] = {a % 11, a % 7};
      INT c = Chinese_INT(res, chinese_cstes, 2);
      EXPECT_EQ(mpz_fdiv_ui(&c, 77), a);
    }
  }
  std::vector<UI32> primes = {4294967291u, 4294967279u};
  batch(primes);
  std::vector<std::vector<Dom>> arrays(2, std::vector<Dom>(1));
  for (int k = 0; k < 2; k++) arrays[k][0] = (Dom)inv_Dom(3, primes[k]);  // -1/3 below
  for (int k = 0; k < 2; k++) arrays[k][0] = (Dom)(primes[k] - arrays[k][0]);
  Dom* A[2] = {arrays[0].data(), arrays[1].data()};
  INT f[2];
  mpz_init_set_si(&f[0], 99);
  mpz_init_set_si(&f[1], 99);
  EXPECT_EQ(QUARN(recursive_lift_row_INT)(A, 0, f, 0), 1);  // any other mode: nothing done
  EXPECT_EQ(si(f[0]), 99);
  ASSERT_EQ(QUARN(recursive_lift_row_INT)(A, 0, f, 1), 1);
  EXPECT_EQ(si(f[0]), -1);
  EXPECT_EQ(si(f[1]), 3);
}

TEST_F(Lifting, UpgradeCombinesTheRestOnceATermFails) {
  // First pass: one prime; second pass: two more.  The last term is too big
  // to lift from three primes, the first would lift.
  std::vector<UI32> first = {4294967291u};
  batch(first);
  INT Mold = QUARN(product_of_primes);
  mpz_t big;
  mpz_init(big);
  mpz_ui_pow_ui(big, 10, 40);
  std::vector<Dom> a0 = {5, (Dom)mpz_fdiv_ui(big, first[0])};
  Dom* A0[1] = {a0.data()};
  INT coefs[2];
  ASSERT_EQ(QUARN(primpart)(nullptr, coefs, A0, 2), 0);
  std::vector<UI32> second = {4294967279u, 4294967231u};
  std::vector<UI32> saved = second;
  QUARN(Primes) = saved.data();
  QUARN(vectorize) = QUARN(maxi_vectorize) = 2;
  init_Lift_INT();
  INT P = QUARN(product_of_primes);
  INT c1 = QUARN(mult_INT)(P, QUARN(inv_mod_INT)(P, Mold));
  INT c2 = QUARN(mult_INT)(Mold, QUARN(inv_mod_INT)(Mold, P));
  INT M = QUARN(mult_INT)(Mold, P);
  std::vector<std::vector<Dom>> arr = {{5, (Dom)mpz_fdiv_ui(big, second[0])}, {5, (Dom)mpz_fdiv_ui(big, second[1])}};
  Dom* A[2] = {arr[0].data(), arr[1].data()};
  UpgradeBound b = upgrade_bound(M);
  INT X0 = coefs[0];
  EXPECT_EQ(QUARN(primpart_upgrade)(nullptr, coefs, A, 2, M, b, c1, c2), 0);
  // Both terms hold the combined values modulo M.
  EXPECT_EQ(si(coefs[0]), 5);
  INT want;
  mpz_init(&want);
  mpz_mod(&want, big, &M);
  EXPECT_EQ(mpz_cmp(&coefs[1], &want), 0);
  (void)X0;
  mpz_clear(big);
}

// Small batches are combined as one sum of precomputed constants, large
// ones along the tree: the same integers, whatever the residues.
TEST_F(Lifting, OneSumAndTheTreeCombineAlike) {
  std::mt19937_64 rng(7);
  UI32 kept = direct_chinese_max;
  for (const auto& primes : {std::vector<UI32>{5, 7}, std::vector<UI32>{5, 7, 11}, top_primes(1), top_primes(17),
                             top_primes(64, 100)}) {
    UI32 n = (UI32)primes.size();
    std::vector<std::vector<UI32>> cases = {std::vector<UI32>(n, 0), std::vector<UI32>(n)};
    for (UI32 i = 0; i < n; i++) cases[1][i] = primes[i] - 1;
    for (int c = 0; c < 6; c++) {
      cases.emplace_back(n);
      for (UI32 i = 0; i < n; i++) cases.back()[i] = (UI32)(rng() % primes[i]);
    }
    auto combine_all = [&](UI32 max) {
      direct_chinese_max = max;
      batch(primes);
      std::vector<std::string> out;
      for (const auto& r : cases) {
        INT x = Chinese_INT(r.data(), chinese_cstes, n);
        for (UI32 i = 0; i < n; i++) EXPECT_EQ(mpz_fdiv_ui(&x, primes[i]), r[i]);
        out.push_back(str(x));
      }
      return out;
    };
    std::vector<std::string> sums = combine_all(kept), tree = combine_all(0);
    direct_chinese_max = kept;
    EXPECT_EQ(sums, tree) << n << " primes";
  }
}

namespace {

// A coefficient num/den as decimal texts.
struct Fraction {
  std::string num, den;
};

std::string text(const mpz_class& z) { return z.get_str(); }

// num/den modulo p (den prime to p).
UI32 residue_of(const Fraction& f, UI32 p) {
  mpz_t a, b, m;
  mpz_init_set_str(a, f.num.c_str(), 10);
  mpz_init_set_str(b, f.den.c_str(), 10);
  mpz_init_set_ui(m, p);
  mpz_invert(b, b, m);
  mpz_mul(a, a, b);
  return (UI32)mpz_fdiv_ui(a, p);
}

// The per-prime residue arrays of a polynomial, for the current batch.
struct Residues {
  std::vector<std::vector<Dom>> arrays;
  std::vector<Dom*> ptrs;
  Residues(const std::vector<Fraction>& poly, const std::vector<UI32>& primes) {
    for (UI32 p : primes) {
      arrays.emplace_back();
      for (const Fraction& f : poly) arrays.back().push_back(residue_of(f, p));
    }
    for (auto& a : arrays) ptrs.push_back(a.data());
  }
};

}  // namespace

// The values of a later pass combined with those kept from the passes
// before, with the batch combined as one sum and along the tree: the same
// lifted polynomials or the same values, and these are the plain ones:
// each coefficient modulo M when a polynomial cannot lift yet, its integer
// polynomial when it can (also after a first batch of one prime that
// lifted it wrongly).
TEST_F(Lifting, UpgradesGiveThePlainValues) {
  const UI32 p0 = 4294967291u;  // the first prime of every first batch below
  std::vector<std::vector<Fraction>> polys;
  {
    mpz_class big, wide;
    mpz_ui_pow_ui(big.get_mpz_t(), 10, 150);
    mpz_ui_pow_ui(wide.get_mpz_t(), 2, 40);
    // Lifts once both batches are combined; p0 + 1 is 1 modulo p0.
    polys.push_back({{"1", "1"}, {"-3", "4"}, {"1", "2"}, {text(mpz_class(p0) + 1), "1"}, {text(-wide - 3), "1"}});
    // Cannot lift from 17 primes or more (from fewer, where the bound is
    // sqrt(M / 2), a wrong fraction often fits).
    polys.push_back({{"1", "1"}, {text(big + 7), "3"}, {"5", "1"}, {"-2", "7"}});
    // Lifts to x + y from p0 alone, then changes.
    polys.push_back({{"1", "1"}, {text(mpz_class(p0) + 1), "1"}});
  }
  UI32 kept = direct_chinese_max;
  for (UI32 nfirst : {1u, 5u})
    for (UI32 nsecond : {2u, 16u}) {
      std::vector<UI32> first = top_primes(nfirst), second = top_primes(nsecond, nfirst);
      std::reverse(first.begin(), first.end());  // p0 first
      ASSERT_EQ(first[0], p0);
      // The first pass: the combined values of every coefficient.
      batch(first);
      std::string Mold = str(QUARN(product_of_primes));
      std::vector<std::vector<std::string>> X_old;
      for (const auto& poly : polys) {
        Residues r(poly, first);
        std::vector<INT> dest(poly.size()), X(poly.size());
        int lifted = primpart_keep(nullptr, dest.data(), X.data(), r.ptrs.data(), (UI32)poly.size(), false);
        if (&poly == &polys[2] && nfirst == 1) {
          EXPECT_EQ(lifted, 1);
          EXPECT_EQ(str(dest[1]), "1");
        }
        X_old.emplace_back();
        for (const INT& x : X) X_old.back().push_back(str(x));
      }
      // The second pass, both ways.
      auto upgrade = [&](UI32 max, std::vector<std::vector<std::string>>* out, std::vector<int>* lifted,
                         std::vector<std::string>* dens) {
        direct_chinese_max = max;
        batch(second);
        INT Mo, P = QUARN(product_of_primes);
        mpz_init_set_str(&Mo, Mold.c_str(), 10);
        INT c1 = QUARN(mult_INT)(P, QUARN(inv_mod_INT)(P, Mo));
        INT c2 = QUARN(mult_INT)(Mo, QUARN(inv_mod_INT)(Mo, P));
        INT M = QUARN(mult_INT)(Mo, P);
        UpgradeBound b = upgrade_bound(M);
        for (std::size_t k = 0; k < polys.size(); k++) {
          Residues r(polys[k], second);
          std::vector<INT> coefs(polys[k].size());
          for (std::size_t t = 0; t < coefs.size(); t++) mpz_init_set_str(&coefs[t], X_old[k][t].c_str(), 10);
          INT den;
          mpz_init(&den);
          lifted->push_back(
              QUARN(primpart_upgrade)(&den, coefs.data(), r.ptrs.data(), (UI32)coefs.size(), M, b, c1, c2));
          dens->push_back(str(den));
          out->emplace_back();
          for (const INT& c : coefs) out->back().push_back(str(c));
        }
        return str(M);
      };
      std::vector<std::vector<std::string>> inc, gen;
      std::vector<int> inc_lifted, gen_lifted;
      std::vector<std::string> inc_dens, gen_dens;
      std::string M = upgrade(kept, &inc, &inc_lifted, &inc_dens);
      upgrade(0, &gen, &gen_lifted, &gen_dens);
      direct_chinese_max = kept;
      EXPECT_EQ(inc, gen) << nfirst << "+" << nsecond;
      EXPECT_EQ(inc_lifted, gen_lifted);
      EXPECT_EQ(inc_dens, gen_dens);
      // The plain values.
      EXPECT_EQ(inc_lifted[0], 1) << nfirst << "+" << nsecond;
      EXPECT_EQ(inc_lifted[2], 1);
      if (nfirst + nsecond >= 17) {
        EXPECT_EQ(inc_lifted[1], 0);
      }
      EXPECT_EQ(inc[0], (std::vector<std::string>{"4", "-3", "2", text(4 * (mpz_class(p0) + 1)), text(-4 * (mpz_class(1) << 40) - 12)}));
      EXPECT_EQ(inc_dens[0], "4");
      EXPECT_EQ(inc[2], (std::vector<std::string>{"1", text(mpz_class(p0) + 1)}));
      mpz_class Mz(M);
      for (std::size_t t = 0; !inc_lifted[1] && t < polys[1].size(); t++) {
        mpz_class num(polys[1][t].num), den(polys[1][t].den), v;
        mpz_invert(den.get_mpz_t(), den.get_mpz_t(), Mz.get_mpz_t());
        v = num * den % Mz;
        if (v < 0) v += Mz;
        EXPECT_EQ(inc[1][t], text(v)) << t;
      }
    }
}

// Words and integers (of either sign) modulo primes with the reciprocal,
// against the library's remainder.
TEST_F(Lifting, ReductionWithTheReciprocalAgreesWithDivision) {
  batch({4294967291u});
  std::mt19937_64 rng(11);
  for (UI32 p : {3u, 65521u, 2147483659u, 4294967291u}) {
    WordReducer red = word_reducer(p);
    for (UI64 x : {UI64(0), UI64(p - 1), UI64(p), ~UI64(0), ~UI64(0) - 1, (UI64)(p - 1) * (p - 1), rng(), rng()})
      EXPECT_EQ(red.reduce(x), x % p) << x << " mod " << p;
    for (int c = 0; c < 20; c++) {
      INT x;
      mpz_init(&x);
      for (int w = 0; w < c % 7; w++) {
        mpz_mul_2exp(&x, &x, 64);
        mpz_add_ui(&x, &x, c == 3 ? ~0ul : (unsigned long)rng());
      }
      if (c % 2) mpz_neg(&x, &x);
      EXPECT_EQ(int_residue(x, red), mpz_fdiv_ui(&x, p)) << str(x) << " mod " << p;
    }
  }
}

TEST_F(Lifting, SignedOutput) {
  batch({4294967291u});
  use_test_host(4);
  UI32 one[] = {1}, five[] = {5}, minus[] = {4294967290u};
  EXPECT_EQ(QUARN(lift_output_sgn)(nullptr, one, 0, 0), 0);
  EXPECT_EQ(QUARN(lift_output_sgn)(nullptr, five, 1, 0), 1);
  EXPECT_EQ(QUARN(lift_output_sgn)(nullptr, minus, 0, 1), 0);
  EXPECT_EQ(QUARN(lift_output_sgn)(nullptr, one, 1, 1), 0);
  EXPECT_EQ(console_text(), "+5-11");
}

}  // namespace
