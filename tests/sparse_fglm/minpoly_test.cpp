// Minimal polynomials of recurring sequences: Padé and Berlekamp-Massey.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "test_util.h"

using namespace sparse_fglm;
using namespace sfglm_test;

namespace {

// Checks the routines that recover a minimal polynomial from the first terms of a linearly
// recurring sequence. Sequences come from closed formulas or from u^T M^j v with a random matrix,
// and results are compared with known polynomials or put back into the recurrence. The Padé
// routine returns a monic polynomial while Berlekamp-Massey returns its reversal, so the two are
// checked against each other where the reversal keeps its degree. The last test runs the whole
// entry on a matrix description.
class Recurrence : public ::testing::Test {
 protected:
  void SetUp() override { use_prime(&prime); }
  // The prime must stay kP, since the reference arithmetic in these tests uses that default
  // modulus.
  uint32_t rnd() { return static_cast<uint32_t>(rng() % prime); }

  // s[j] = u^T M^j v for j < len, with a random M (singular when asked).
  std::vector<uint32_t> krylov_sequence(int n, int len, bool singular) {
    std::vector<std::vector<uint32_t>> M(n, std::vector<uint32_t>(n));
    for (auto& row : M)
      for (auto& x : row) x = rnd();
    // A zero first column makes M send the first unit vector to 0, so X divides its characteristic
    // polynomial.
    if (singular)
      for (auto& row : M) row[0] = 0;
    std::vector<uint32_t> u(n), v(n);
    for (auto& x : u) x = rnd();
    for (auto& x : v) x = rnd();
    std::vector<uint32_t> s(len);
    for (int j = 0; j < len; ++j) {
      uint32_t acc = 0;
      for (int i = 0; i < n; ++i) acc = addm(acc, mulm(u[i], v[i]));
      s[j] = acc;
      std::vector<uint32_t> w(n, 0);
      for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) w[r] = addm(w[r], mulm(M[r][c], v[c]));
      // v now holds M^(j+1) times the start vector, so no matrix power is ever formed.
      v = w;
    }
    return s;
  }

  uint32_t prime = kP;
  std::mt19937_64 rng{77};
};

// Takes a degree, not a count: d = 2 copies three coefficients.
std::vector<uint32_t> head(const std::vector<uint32_t>& v, int32_t d) {
  return std::vector<uint32_t>(v.begin(), v.begin() + d + 1);
}

TEST_F(Recurrence, FibonacciAndGeometricSequences) {
  const uint32_t m1 = kP - 1;
  struct Case {
    const char* what;
    std::function<uint32_t(int)> term;
    std::vector<uint32_t> minpoly;     // monic, constant first
    std::vector<uint32_t> connection;  // Berlekamp-Massey, constant first
  };
  std::vector<uint32_t> fib{0, 1};
  for (int k = 2; k < 16; ++k) fib.push_back(addm(fib[k - 1], fib[k - 2]));
  // Fibonacci obeys X^2 - X - 1, stored as {-1, -1, 1}; its connection polynomial 1 - X - X^2 is
  // the same list reversed.
  const Case cases[] = {
      {"Fibonacci 0, 1, 1, 2, ...", [&](int k) { return fib[k]; }, {m1, m1, 1}, {1, m1, m1}},
      {"Fibonacci 1, 1, 2, 3, ...", [&](int k) { return fib[k + 1]; }, {m1, m1, 1}, {1, m1, m1}},
      {"geometric 7^k", [](int k) { return powm(7, k); }, {kP - 7, 1}, {1, kP - 7}},
      {"geometric (p-1)^k", [](int k) { return powm(kP - 1, k); }, {1, 1}, {1, 1}},
      // The recurrence s[k+1] = 0 has minimal polynomial X; its connection
      // polynomial is 1 (of complexity 1).
      {"geometric 0^k", [](int k) { return k == 0 ? 1u : 0u; }, {0, 1}, {1}},
      {"zero sequence", [](int) { return 0u; }, {1}, {1}},
  };
  const int n = 5;
  for (const Case& c : cases) {
    std::vector<uint32_t> s(2 * n);
    for (int k = 0; k < 2 * n; ++k) s[k] = c.term(k);

    // The stale 99s make sure that everything above the degree, up to index n + 1, is cleared.
    std::vector<uint32_t> P(n + 2, 99);
    int32_t d = -5;
    EXPECT_EQ(algo_AD_part1(s.data(), n, P.data(), &d), d) << c.what;
    EXPECT_EQ(head(P, d), c.minpoly) << c.what;
    for (int32_t j = d + 1; j <= n + 1; ++j) EXPECT_EQ(P[j], 0u) << c.what;

    std::vector<uint32_t> V(2 * n + 2, 99);
    // Berlekamp-Massey takes the number of terms, 2n, where the Padé routine takes the bound n on
    // the degree.
    berlekamp(s.data(), 2 * n, V.data(), &d);
    EXPECT_EQ(head(V, d), c.connection) << c.what;
  }
}

TEST_F(Recurrence, PadeMinpolyOfRandomMatrixAnnihilatesSequence) {
  const int n = 12;
  for (bool singular : {false, true}) {
    const std::vector<uint32_t> s = krylov_sequence(n, 2 * n, singular);
    std::vector<uint32_t> P(n + 2);
    int32_t d;
    algo_AD_part1(s.data(), n, P.data(), &d);
    ASSERT_EQ(d, n) << "singular=" << singular;
    EXPECT_EQ(P[n], 1u);
    // The n windows use every term once the last one, k = n - 1, reaches s[2n - 1].
    for (int k = 0; k < n; ++k) {
      uint32_t w = 0;
      for (int i = 0; i <= n; ++i) w = addm(w, mulm(P[i], s[k + i]));
      EXPECT_EQ(w, 0u) << "window " << k << " singular=" << singular;
    }
    // For a singular matrix P[0] is 0, so the reversal would have a lower degree and could not be
    // compared at length n + 1.
    if (!singular) {
      // Berlekamp-Massey finds the reversal of the same polynomial.
      std::vector<uint32_t> V(2 * n + 2);
      berlekamp(s.data(), 2 * n, V.data(), &d);
      ASSERT_EQ(d, n);
      // V has 2n + 2 = 26 words; skipping 13 from the back starts at V[12] and runs down to V[0].
      std::vector<uint32_t> rv(V.rbegin() + (V.size() - n - 1), V.rend());
      EXPECT_EQ(rv, head(P, n));
    }
  }
}

TEST_F(Recurrence, AlgoADGivesColumnsOfHankelInverse) {
  const int n = 10, m = n - 1;
  // The (m + 1) x (m + 1) Hankel matrix reads s[0] to s[2m], hence 2n - 1 = 19 terms.
  const std::vector<uint32_t> s = krylov_sequence(n, 2 * n - 1, false);
  std::vector<uint32_t> P(m + 2, 99), Q(m + 2, 99);
  int32_t dP, dQ;
  ASSERT_EQ(algo_AD(s.data(), m, P.data(), &dP, Q.data(), &dQ), 1);
  EXPECT_EQ(P[m + 1], 0u);
  EXPECT_EQ(Q[m + 1], 0u);
  // H = (s[i + j]); H rev(P) = e_0 and H Q = e_m.
  for (int i = 0; i <= m; ++i) {
    uint32_t hp = 0, hq = 0;
    for (int j = 0; j <= m; ++j) {
      // P is read backwards and Q forwards, giving the first and last columns of the inverse.
      hp = addm(hp, mulm(s[i + j], P[m - j]));
      hq = addm(hq, mulm(s[i + j], Q[j]));
    }
    EXPECT_EQ(hp, i == 0 ? 1u : 0u) << i;
    EXPECT_EQ(hq, i == m ? 1u : 0u) << i;
  }

  // A recurrence of order 1 < m + 1: the remainder has degree 0.
  std::vector<uint32_t> g(5);
  // The terms 1, 2, 4, 8, 16 give a 3 x 3 Hankel matrix of rank 1, which has no inverse, so
  // algo_AD must return 0.
  for (int k = 0; k < 5; ++k) g[k] = powm(2, k);
  dP = dQ = -7;
  EXPECT_EQ(algo_AD(g.data(), 2, P.data(), &dP, Q.data(), &dQ), 0);
  EXPECT_EQ(dP, 0);
}

TEST_F(Recurrence, SquareFreePart) {
  std::vector<uint32_t> f = from_roots({1, 1, 2});
  ASSERT_EQ(new_sqr_free(f.data(), 3), 2);
  // The result is not normalised, so the checks divide by the leading coefficient: (X - 1)(X - 2)
  // = X^2 - 3X + 2. A zero there would make invm return 0.
  ASSERT_NE(f[2], 0u);
  const uint32_t il = invm(f[2]);
  EXPECT_EQ(mulm(f[0], il), 2u);
  EXPECT_EQ(mulm(f[1], il), kP - 3);

  std::vector<uint32_t> g = from_roots({1, 2, 3});
  ASSERT_EQ(new_sqr_free(g.data(), 3), 3);
  const uint32_t ig = invm(g[3]);
  for (uint32_t r : {1u, 2u, 3u}) EXPECT_EQ(eval(g, r), 0u);
  EXPECT_EQ(mulm(g[0], ig), kP - 6);

  uint32_t c[1] = {5};
  // A constant has no repeated factor and must come back unchanged.
  EXPECT_EQ(new_sqr_free(c, 0), 0);
  EXPECT_EQ(c[0], 5u);
}

TEST(MinpolyEntry, KrylovMinpolyOfDiagonalMatrix) {
  uint32_t prime = kP;
  MatrixDesc m(3);
  // Three distinct diagonal entries make the minimal polynomial (X - 2)(X - 5)(X - 9), of full
  // degree 3.
  m.add_dense(0, {2, 0, 0});
  m.add_dense(1, {0, 5, 0});
  m.add_dense(2, {0, 0, 9});
  m.finish(1);
  testing::internal::CaptureStderr();
  // The d + 1 coefficients, leading 1 included, are written over the matrix in m.block, so another
  // run would need fill_block first.
  const int32_t d = w_minpoly2(&prime, 3, m.copy.data(), m.dense.data(), m.block, 0);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(d, 3);
  EXPECT_EQ(std::vector<uint32_t>(m.block, m.block + 4), from_roots({2, 5, 9}));
  EXPECT_NE(err.find("Prime = 4294967291\n"), std::string::npos) << err;
  EXPECT_NE(err.find("Trouve un poly de taille 3\n"), std::string::npos) << err;
  EXPECT_EQ(w_minpoly(), 0);

  testing::internal::CaptureStderr();
  // Size 0 must be refused with -1, which cannot be confused with a degree.
  EXPECT_EQ(w_minpoly2(&prime, 0, m.copy.data(), m.dense.data(), m.block, 0), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("w_minpoly2: invalid arguments"),
            std::string::npos);
}

}  // namespace
