// Chinese remaindering, rational reconstruction and the clearing of
// denominators.
#include "chinese.h"
#include "harness.h"
#include "lifting.h"
#include "residues.h"
#include "platform/primes32.h"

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
  static std::string str(const INT& a) {
    char* s = mpz_get_str(nullptr, 10, &a);
    std::string r = s;
    std::free(s);
    return r;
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
