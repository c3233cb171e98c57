#include <gtest/gtest.h>

#include <cstdint>

#include "platform/primes32.h"
#include "platform/word_inverse.h"

TEST(WordInverse, InvertsEveryUnitOfSmallAndLargePrimes) {
  const std::uint32_t largest = quarn_primes32_table[kQuarnPrimes32Count - 1];
  for (std::uint32_t p : {2u, 3u, 251u, 65521u, quarn_primes32_table[0], largest}) {
    // The ends of the range and a spread of residues in between.
    for (std::uint64_t a : {1ull, 2ull, p - 1ull, p / 2ull, 12345ull % p, p + 1ull})
      if (a % p != 0) {
        EXPECT_EQ(static_cast<std::uint64_t>(word_inverse(static_cast<std::uint32_t>(a), p)) * a % p, 1u)
            << a << " mod " << p;
      }
  }
  for (std::uint32_t a = 1; a < 251; ++a) EXPECT_EQ(word_inverse(a, 251) * a % 251, 1u) << a;
}

TEST(WordInverse, NoInverseGivesZero) {
  EXPECT_EQ(word_inverse(0, 65521), 0u);
  EXPECT_EQ(word_inverse(65521, 65521), 0u);
  EXPECT_EQ(word_inverse(6, 15), 0u);  // shares the factor 3
  EXPECT_EQ(word_inverse(3, 15), 0u);  // divides the modulus
  EXPECT_EQ(word_inverse(4, 15), 4u);  // a unit of a composite modulus
}
