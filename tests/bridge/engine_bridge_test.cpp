// Engine pieces of the bridge: the modular product of the rational
// representation for degrees above 2 and several primes, decimal text to
// residues, and the creation-number difference.
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "residues.h"
#include "rr.h"

using namespace quarn_test;

namespace {

// All three lie just below 2^32 (2^32 minus 5, 17 and 65), so residues fill a UI32, and a product
// of two residues plus a third still fits in a UI64.
constexpr UI32 P0 = 4294967291u, P1 = 4294967279u, P2 = 4294967231u;

class EngineBridge : public ::testing::Test {
 protected:
  void SetUp() override { setup_engine(1, 0, {P0, P1, P2}); }
};

// g * q mod f by schoolbook multiplication and division (f monic).
std::vector<UI32> product_mod(const std::vector<UI32>& f, const std::vector<UI32>& q, const std::vector<UI32>& g,
                              UI64 p) {
  const size_t d = q.size();
  std::vector<UI64> r(2 * d, 0);
  for (size_t i = 0; i < d; i++)
    for (size_t j = 0; j < d; j++) r[i + j] = (r[i + j] + (UI64)g[i] * q[j]) % p;
  // Cancels from the top down, since each step changes lower coefficients that later steps read.
  // The i = d term clears r[k] because f[d] is 1. Needs d >= 1: k is unsigned.
  for (size_t k = 2 * d - 1; k >= d; k--) {
    UI64 c = r[k];
    // p - c stands for -c without going below zero; for c = 0 it is p, which is still 0 modulo p.
    for (size_t i = 0; i <= d; i++) r[k - d + i] = (r[k - d + i] + (p - c) * f[i]) % p;
  }
  return std::vector<UI32>(r.begin(), r.begin() + (long)d);
}

TEST_F(EngineBridge, PprimeIsTheProductModuloTheMonicPolynomial) {
  std::mt19937 rng(5);
  for (UI32 d : {3u, 4u, 7u, 31u})
    for (UI32 k = 0; k < 3; k++) {
      const UI32 p = QUARN(Primes)[k];
      std::uniform_int_distribution<UI32> r(0, p - 1);
      std::vector<UI32> f(d + 1), q(d), g(d), out(d);
      for (auto& x : f) x = r(rng);
      // Overwrites the random leading coefficient: product_mod divides without inverting it.
      f[d] = 1;
      for (auto& x : q) x = r(rng);
      for (auto& x : g) x = r(rng);
      // Pprime takes the index of the prime, product_mod the prime itself.
      Pprime(k, f.data(), q.data(), g.data(), out.data(), d);
      EXPECT_EQ(out, product_mod(f, q, g, p)) << "degree " << d << " prime " << k;
    }
}

TEST_F(EngineBridge, DecimalTextGivesOneResiduePerPrime) {
  std::vector<Dom> out(3);
  const std::string text = " -18446744073709551617xyz";
  // The length, not a terminator, ends the number: minus 3 leaves out "xyz", which the full length
  // below includes.
  String_to_Dom_length(text.data(), (UI32)text.size() - 3, out.data());
  for (UI32 k = 0; k < 3; k++) {
    const UI64 p = QUARN(Primes)[k];
    // The text is -(2^64 + 1). For p = 4294967291, 2^32 leaves 5, so 2^64 leaves 25 and the
    // expected residue is p - 26 = 4294967265.
    const UI64 two64 = ((UI64)1 << 32) % p * (((UI64)1 << 32) % p) % p;
    EXPECT_EQ(out[k], (UI32)((p - (two64 + 1) % p) % p));
  }
  EXPECT_NE(fatal_of([&] { String_to_Dom_length(text.data(), (UI32)text.size(), out.data()); })
                .find("not a decimal integer"),
            std::string::npos);
  EXPECT_NE(fatal_of([&] { String_to_Dom_length("-", 1, out.data()); }).find("no digits"), std::string::npos);
  EXPECT_EQ(fatal_of([&] { String_Float_to_Dom_length("1.5", 3); }), "Pas fait String_Float_to_Dom_length\n");
}

TEST_F(EngineBridge, DeltaIndexOrdersPolynomialsByAge) {
  // Declarators are initialised left to right, so a is the older one.
  Dpol a = new_Dpol(0), b = new_Dpol(0);
  EXPECT_EQ(delta_index_poly(b, a), 1);
  EXPECT_EQ(delta_index_poly(a, b), -1);
}

}  // namespace
