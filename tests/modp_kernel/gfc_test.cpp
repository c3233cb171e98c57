// The prime-field coefficients: the inverse table modulo several primes,
// the checks on the prime, reduction on the way in, decimal conversion,
// powers and binomials.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "modp_support.h"

namespace {

// The tests check arithmetic on GFC residues whose modulus is shared global state: set_module_GFC
// installs a prime, and cGFC, inv, exp and the rest then work modulo it. Each test therefore
// installs its own prime before it builds a value. Results are mostly read through _rep, which is
// expected in reduced form, and refusals are caught with fatal_of and compared by their exact
// message.
class Gfc_Test : public Modp_Test {};

TEST_F(Gfc_Test, EveryNonzeroResidueHasItsInverse) {
  for (long p : {2L, 3L, 7L, 11L, 257L, 31991L, 65521L}) {
    set_module_GFC(p);
    for (long a = 1; a < p; ++a) {
      const GFC x = cGFC(a);
      // Multiplying back tests the inverse without a second table; exp with exponent -1 must then
      // agree with inv.
      ASSERT_TRUE(is_one(mult(x, inv(x)))) << a << " mod " << p;
      ASSERT_TRUE(comp_EQ(exp(x, -1), inv(x)));
    }
  }
}

TEST_F(Gfc_Test, InstallingThePrime) {
  EXPECT_EQ(set_module_GFC(65521), 2);
  EXPECT_EQ(set_module_GFC(7), 1);
  // 3 * 5 = 15 = 1 mod 7, and 6 is its own inverse since 36 = 1 mod 7.
  EXPECT_EQ(inv(cGFC(3))._rep, 5u);
  EXPECT_EQ(inv(cGFC(6))._rep, 6u);
  // Asking again for the prime already in force returns 2, where the change to 7 returned 1.
  EXPECT_EQ(set_module_GFC(7), 2);
  // No inverse table exists modulo these: each is refused and the prime in
  // force stays.
  const std::vector<std::pair<long, std::string>> refused = {
      {65535, "Prime must be < 65535 !\n"},
      {70000, "Prime must be < 65535 !\n"},
      {65534, "The modulus 65534 is not a prime !\n"},
      {91, "The modulus 91 is not a prime !\n"},
      {1, "The modulus 1 is not a prime !\n"},
      {0, "The modulus 0 is not a prime !\n"},
      {-7, "The modulus -7 is not a prime !\n"},
  };
  // 65535 stops at the size check, while 65534 passes it and fails as a composite, as does 91 = 7
  // * 13.
  for (const auto& c : refused) {
    const long p = c.first;
    EXPECT_EQ(fatal_of([p] { set_module_GFC(p); }), c.second);
  }
  EXPECT_EQ(MAGIC, 7);
  EXPECT_EQ(fatal_of([] { inv(cGFC(0)); }), "Inverse of 0 modulo 7 !\n");
  // 14 reduces to 0 mod 7, so the division fails just as inv does.
  EXPECT_EQ(fatal_of([] { quot(cGFC(3), cGFC(14)); }), "Inverse of 0 modulo 7 !\n");
  EXPECT_EQ(fatal_of([] { set_modules_GFC(nullptr, 2); }), "set_module_GFC not implemented\n");
}

TEST_F(Gfc_Test, ResiduesAreReducedOnTheWayIn) {
  set_module_GFC(7);
  // C++ remainders take the sign of the dividend: -8 % 7 is -1, and adding 7 gives 6. The LONG_MIN
  // entry adds 7 the same way, because negating it would overflow.
  const std::vector<std::pair<long, unsigned>> cases = {{-7, 0},
                                                        {-8, 6},
                                                        {14, 0},
                                                        {15, 1},
                                                        {LONG_MIN, static_cast<unsigned>(((LONG_MIN % 7) + 7) % 7)},
                                                        {LONG_MAX, static_cast<unsigned>(LONG_MAX % 7)}};
  for (const auto& [n, r] : cases) EXPECT_EQ(cGFC(n)._rep, r) << n;
  EXPECT_EQ(pretend_GFC(7)._rep, 0u);
  EXPECT_EQ(pretend_GFC(65535)._rep, 65535u % 7);
  const UI32 words[2] = {9, 4};
  // The result is the first word's residue, 9 mod 7 = 2; the second word, 4, does not change it.
  EXPECT_EQ(pretend_block_GFC(words, 2)._rep, 2u);
  EXPECT_TRUE(is_neg_one(cGFC(-1)));
  EXPECT_TRUE(is_zero(minus(cGFC(0))));
}

TEST_F(Gfc_Test, DecimalTexts) {
  set_module_GFC(65521);
  const long long big = 12345678901234LL;
  const unsigned r = static_cast<unsigned>(big % 65521);
  EXPECT_EQ(String_to_GFC("12345678901234")._rep, r);
  // A zero remainder must stay 0, since 65521 - 0 would not be a reduced residue.
  EXPECT_EQ(String_to_GFC("-12345678901234")._rep, r == 0 ? 0 : 65521 - r);
  // On a long text a leading space is skipped and a doubled minus counts as one.
  EXPECT_EQ(String_to_GFC(" --12345678901234")._rep, r == 0 ? 0 : 65521 - r);
  EXPECT_EQ(String_to_GFC("--1")._rep, 0u);  // short texts go to atol
  EXPECT_EQ(String_to_GFC("65522")._rep, 1u);
  EXPECT_EQ(String_to_GFC("1000000000000")._rep, static_cast<unsigned>(1000000000000LL % 65521));
  char* text = coerce_Cste_String(cGFC(4711));
  EXPECT_STREQ(text, "4711");
  std::free(text);  // the caller's (from malloc, outside big-memory mode)
}

TEST_F(Gfc_Test, PowersAndBinomials) {
  set_module_GFC(31991);
  const GFC a = cGFC(1234);
  EXPECT_TRUE(is_one(exp(a, 0)));
  // Fermat's little theorem: the exponent is p - 1 and 1234 is not a multiple of p.
  EXPECT_TRUE(is_one(exp(a, 31990)));
  EXPECT_TRUE(is_one(mult(exp(a, -5), exp(a, 5))));
  EXPECT_EQ(binomial_GFC(5, 7)._rep, 0u);
  EXPECT_EQ(binomial_GFC(10, 8)._rep, 45u);
  // A negative upper index gives 0 even for k = 0, where 9 gives 1.
  EXPECT_EQ(binomial_GFC(-1, 0)._rep, 0u);
  EXPECT_EQ(binomial_GFC(9, 0)._rep, 1u);
  set_module_GFC(7);
  // A factor 7 in the denominator: 3432 = 2 mod 7, and 21 = 0 mod 7.
  EXPECT_EQ(binomial_GFC(14, 7)._rep, 2u);
  EXPECT_EQ(binomial_GFC(7, 2)._rep, 0u);
  // 8! contains a 7, which has no inverse here, but the 14 in 16 * 15 * ... * 9 cancels it,
  // leaving 12870 = 4 mod 7.
  EXPECT_EQ(binomial_GFC(16, 8)._rep, 12870u % 7);
}

TEST_F(Gfc_Test, HeaderLines) {
  set_module_GFC(31991);
  afficherHeader_GFC();
  inter_info_GFC();
  // Both calls append to one log, so their order and the space before the last newline count.
  EXPECT_EQ(log(), "#coeffring modulo 31991\nEntier Z/31991Z codage classique \n");
}

}  // namespace
