// Dense univariate arithmetic modulo a word-size prime.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_util.h"

using namespace sparse_fglm;
using namespace sfglm_test;

namespace {

// Checks the dense polynomial and matrix kernels against slow reference code that reduces modulo
// the prime after each addition and product. Polynomials are coefficient arrays with the constant
// first, and degree -1 stands for zero. SetUp runs before each parameterised test and sets the
// module's global modulus and its modulo_ok flag again, so the test that clears the flag does not
// disturb the next one. Where it can, a test builds its input from a known answer, such as A = Qt
// * B + R0, or checks an identity the result must satisfy.
class Dense : public ::testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override {
    prime = GetParam();
    // use_prime stores this address rather than the value, so the member must stay alive during
    // the test's kernel calls.
    use_prime(&prime);
  }
  uint32_t rnd() { return static_cast<uint32_t>(rng() % prime); }
  // Random polynomial of degree d (nonzero leading coefficient).
  std::vector<uint32_t> rpoly(int d) {
    std::vector<uint32_t> c(d + 1);
    for (auto& x : c) x = rnd();
    // Keeps the degree exactly d, because the tests pass that degree to the kernels as a literal.
    if (c[d] == 0) c[d] = 1;
    return c;
  }
  // Full product a * b.
  std::vector<uint32_t> product(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Degrees add, so 8 and 6 coefficients give 13. Both inputs need at least one entry; two empty
    // ones would wrap the unsigned size.
    std::vector<uint32_t> r(a.size() + b.size() - 1, 0);
    for (size_t i = 0; i < a.size(); ++i)
      for (size_t j = 0; j < b.size(); ++j) r[i + j] = addm(r[i + j], mulm(a[i], b[j], prime), prime);
    return r;
  }
  uint32_t prime = kP;
  std::mt19937_64 rng{20240611};
};

// Squares of residues nearly fill 64 bits for kP but stay near 2^62 for kPLow, so sums of products
// carry at different rates.
INSTANTIATE_TEST_SUITE_P(Primes, Dense, ::testing::Values(kP, kPLow));

TEST(DenseHelpers, NegRealignAndShift) {
  EXPECT_EQ(NEG(0, kP), 0u);
  EXPECT_EQ(NEG(1, kP), kP - 1);
  // An address that is already aligned still moves on by 16 bytes, so a caller must reserve those
  // extra bytes in its buffer.
  EXPECT_EQ(realign_ptr(reinterpret_cast<void*>(0x1000)), reinterpret_cast<void*>(0x1010));
  EXPECT_EQ(realign_ptr(reinterpret_cast<void*>(0x100f)), reinterpret_cast<void*>(0x1010));

  uint32_t zero[2] = {9, 9};
  // Multiplying the zero polynomial by X reports degree 0, not -1, and writes a zero constant term
  // over the old value.
  EXPECT_EQ(shift_X(zero, -1), 0);
  EXPECT_EQ(zero[0], 0u);
  uint32_t a[4] = {1, 2, 3, 9};
  // The result needs one more word than the input: degree 2 becomes 3 and the old a[3] is
  // overwritten.
  EXPECT_EQ(shift_X(a, 2), 3);
  EXPECT_EQ(std::vector<uint32_t>(a, a + 4), (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST_P(Dense, CombLinDegreeRules) {
  const uint32_t m1 = prime - 1;
  struct Case {
    const char* what;
    std::vector<uint32_t> A;
    int32_t dA;
    std::vector<uint32_t> B;
    int32_t s;
    uint32_t c;
    std::vector<uint32_t> wantA;
    int32_t wantD;
  };
  // Each case computes A + c * X^s * B in place. In the third, c = -1 turns the top pair (4, 4)
  // into (4 - 3, 4 - 4) = (1, 0), so the degree drops to 2. In the fourth, index 1 lies between
  // the old top and the shift and must be cleared of its stale 9.
  const Case cases[] = {
      {"higher A keeps its degree", {1, 2, 3, 4}, 3, {1}, 1, 2, {1, 4, 3, 4}, 3},
      {"full cancellation gives s - 1 even over a zero", {7, 0, 3, 4}, 3, {3, 4}, 2, m1, {7, 0, 0, 0}, 1},
      {"partial cancellation finds the new top", {7, 5, 4, 4}, 3, {3, 4}, 2, m1, {7, 5, 1, 0}, 2},
      {"shorter A is extended and zero-filled", {1, 9, 9, 9}, 0, {2, 3}, 2, 1, {1, 0, 2, 3}, 3},
      {"overlap and extension", {1, 1, 0, 0}, 1, {1, 1, 1}, 1, 3, {1, 4, 3, 3}, 3},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> A = c.A;
    int32_t d = c.dA;
    // A needs room for s + deg B + 1 entries, since the sum may be longer than A was.
    comb_lin(A.data(), c.B.data(), c.s, &c.c, &d, static_cast<int32_t>(c.B.size()) - 1);
    EXPECT_EQ(A, c.wantA) << c.what;
    EXPECT_EQ(d, c.wantD) << c.what;
  }
  // The exported form works with shift 0 and returns the degree.
  uint32_t A[2] = {1, 2};
  // B is -A modulo the prime, so the sum vanishes and the degree must be -1.
  const uint32_t B[2] = {m1, prime - 2};
  const uint32_t one = 1;
  EXPECT_EQ(combi_lin(A, 1, &one, B, 1), -1);
  EXPECT_EQ(A[0], 0u);
  EXPECT_EQ(A[1], 0u);
}

TEST_P(Dense, InverseAndZeroDivisorReport) {
  for (int k = 0; k < 200; ++k) {
    uint32_t b = rnd();
    if (b == 0) continue;
    EXPECT_EQ(mulm(b, inverse(b), prime), 1u) << b;
  }
  EXPECT_EQ(inverse(1), 1u);
  // p - 1 is -1, which is its own inverse.
  EXPECT_EQ(inverse(prime - 1), prime - 1);

  testing::internal::CaptureStderr();
  // A zero argument is reported on stderr and clears modulo_ok[0]; the flag then stays down until
  // SetUp raises it again.
  EXPECT_EQ(inverse(0), 0u);
  EXPECT_EQ(modulo_ok[0], 0u);
  EXPECT_EQ(inverse(5), 0u);  // every later inverse is 0, without a second report
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Le facteur 0 -> " + std::to_string(prime) + " a ete trouve !\n");
}

TEST_P(Dense, DotProductReducesLongSums) {
  // The stale 77 shows that an empty product still writes its result; with length 0 the null
  // vectors are accepted.
  uint32_t r = 77;
  dot_product_dense(&r, nullptr, nullptr, 0);
  EXPECT_EQ(r, 0u);

  // 10,000 copies of (p-1)^2: the 64-bit part overflows thousands of times.
  std::vector<uint32_t> big(10000, prime - 1);
  dot_product_dense(&r, big.data(), big.data(), 10000);
  // Each term is (-1)^2 = 1 modulo the prime, so the sum is simply the number of terms.
  EXPECT_EQ(r, 10000u);

  // 37 is not a multiple of 4 or 8, so a loop working in blocks would also have to handle a tail.
  std::vector<uint32_t> a(37), b(37);
  uint32_t want = 0;
  for (int i = 0; i < 37; ++i) {
    a[i] = rnd();
    b[i] = rnd();
    want = addm(want, mulm(a[i], b[i], prime), prime);
  }
  dot_product_dense(&r, a.data(), b.data(), 37);
  EXPECT_EQ(r, want);
}

TEST_P(Dense, RemainderByMonicDivisor) {
  // A = Qt * B + R0 with B monic: the remainder is R0.
  std::vector<uint32_t> B = rpoly(5);
  B[5] = 1;
  const std::vector<uint32_t> Qt = rpoly(7);
  const std::vector<uint32_t> R0 = rpoly(3);
  std::vector<uint32_t> A = product(Qt, B);
  for (int i = 0; i <= 3; ++i) A[i] = addm(A[i], R0[i], prime);
  // The 99s reveal words that rem leaves unwritten: it must fill all 5 words, even though this
  // remainder has degree 3.
  std::vector<uint32_t> R(5, 99);
  EXPECT_EQ(rem(A.data(), 12, B.data(), 5, R.data()), 3);
  EXPECT_EQ(std::vector<uint32_t>(R.begin(), R.begin() + 4), R0);
  EXPECT_EQ(R[4], 0u);

  std::vector<uint32_t> Ad = A;
  EXPECT_EQ(rem_d(Ad.data(), 12, B.data(), 5), 3);
  EXPECT_EQ(std::vector<uint32_t>(Ad.begin(), Ad.begin() + 4), R0);

  // An exact divisor: degree -1 and A's array is not rewritten.
  std::vector<uint32_t> E = product(Qt, B);
  // As the array stays as it was, a caller of rem_d must test for -1 before reading a remainder
  // from it.
  const std::vector<uint32_t> E0 = E;
  EXPECT_EQ(rem_d(E.data(), 12, B.data(), 5), -1);
  EXPECT_EQ(E, E0);

  // A of lower degree than B is copied; the zero polynomial gives -1.
  const uint32_t small[3] = {3, 0, 7};
  EXPECT_EQ(rem(small, 2, B.data(), 5, R.data()), 2);
  EXPECT_EQ(R, (std::vector<uint32_t>{3, 0, 7, 0, 0}));
  // The degree decides, not the contents: small still holds 3, 0, 7 here, yet it counts as zero.
  EXPECT_EQ(rem(small, -1, B.data(), 5, R.data()), -1);
  EXPECT_EQ(R, (std::vector<uint32_t>(5, 0)));
}

TEST_P(Dense, TruncatedProduct) {
  const std::vector<uint32_t> A = rpoly(9), B = rpoly(6);
  const std::vector<uint32_t> full = product(A, B);
  // The full product has 10 + 7 - 1 = 16 coefficients, so the lengths cut it short, match it
  // exactly and run past its end, where zeros are required.
  for (int32_t t : {1, 5, 10, 16, 20}) {
    std::vector<uint32_t> R(t, 99);
    int32_t dR = -2;
    mul_tronquer(R.data(), &dR, A.data(), 9, B.data(), 6, t);
    for (int32_t k = 0; k < t; ++k) EXPECT_EQ(R[k], k < 16 ? full[k] : 0u) << "t=" << t << " k=" << k;
    // The degree describes the truncated result, so a zero at the cut must lower it below t - 1.
    EXPECT_EQ(dR, degree_of(R.data(), t));
  }
  std::vector<uint32_t> R(4, 99);
  int32_t dR = 0;
  mul_tronquer(R.data(), &dR, A.data(), -1, B.data(), 6, 4);
  EXPECT_EQ(dR, -1);
  EXPECT_EQ(R, (std::vector<uint32_t>(4, 0)));
}

TEST_P(Dense, EgcdStopsAtPadeApproximant) {
  const int n = 8;
  std::vector<uint32_t> A(2 * n + 1, 0), B = rpoly(2 * n - 1);
  A[2 * n] = 1;
  const std::vector<uint32_t> Bin = B;
  // egcd works in place and leaves the cofactor in B, so the input is saved first and both arrays
  // get 2n + 1 = 17 words.
  B.resize(2 * n + 1, 0);
  int32_t dA = 2 * n, dB = 2 * n - 1;
  egcd(A.data(), &dA, B.data(), &dB, n - 1);
  ASSERT_LE(dA, n - 1);
  ASSERT_LE(dB, n);
  // U * B_in = R modulo X^(2n).
  std::vector<uint32_t> U(B.begin(), B.begin() + dB + 1);
  std::vector<uint32_t> UB = product(U, Bin);
  for (int k = 0; k < 2 * n; ++k) EXPECT_EQ(UB[k], k <= dA ? A[k] : 0u) << k;
}

TEST_P(Dense, GcdLeavesCofactor) {
  // A = (X-1)^2, B = (X-1): gcd ~ (X-1)(X-3) and
  // the cofactor is a multiple of A / gcd = (X-1)(X-2).
  std::vector<uint32_t> A = from_roots({1, 1, 2, 3}, prime), B = from_roots({1, 3, 5}, prime);
  // Equal sizes leave room for either array to hold intermediate values while the two are reduced
  // against each other.
  A.resize(6, 0);
  B.resize(6, 0);
  int32_t dA = 4, dB = 3;
  gcd(A.data(), &dA, B.data(), &dB);
  ASSERT_EQ(dA, 2);
  ASSERT_EQ(dB, 2);
  std::vector<uint32_t> g(A.begin(), A.begin() + 3), u(B.begin(), B.begin() + 3);
  // The results are fixed only up to a constant factor, so the roots are checked instead of the
  // coefficients.
  EXPECT_EQ(eval(g, 1, prime), 0u);
  EXPECT_EQ(eval(g, 3, prime), 0u);
  EXPECT_EQ(eval(u, 1, prime), 0u);
  EXPECT_EQ(eval(u, 2, prime), 0u);
}

TEST_P(Dense, MatrixProductsAndTrace) {
  const int32_t n = 9;
  std::vector<std::vector<uint32_t>> M(n, std::vector<uint32_t>(n));
  for (auto& row : M)
    for (auto& x : row) x = rnd();
  M[4].assign(n, prime - 1);  // a row whose sum of products overflows 64 bits
  std::vector<uint32_t> in(n);
  for (auto& x : in) x = rnd();
  in[0] = prime - 1;
  // Rows named by the list, with the first column used by the packed layout.
  const std::vector<int32_t> rows = {4, 0, 1, 3, 7, 8, 0, 2, -1, -1};
  auto reference = [&](int32_t r, int32_t from) {
    uint32_t s = 0;
    for (int32_t j = from; j < n; ++j) s = addm(s, mulm(M[r][j], in[j], prime), prime);
    return s;
  };
  const int64_t stride = aligned_stride(n);
  std::vector<uint32_t> full, packed, aligned;
  // Coefficients follow the order of the list, not the row numbers. The packed layout drops the
  // columns before the listed one, so the rows take 9, 6, 1 and 7 words; the aligned layout pads
  // each row to the stride.
  for (size_t k = 0; rows[2 * k] >= 0; ++k) {
    const auto& row = M[rows[2 * k]];
    full.insert(full.end(), row.begin(), row.end());
    packed.insert(packed.end(), row.begin() + rows[2 * k + 1], row.end());
    aligned.insert(aligned.end(), row.begin(), row.end());
    aligned.resize(aligned.size() + (stride - n), 0);
  }
  const uint32_t sentinel = 12345;
  std::vector<uint32_t> o1(n, sentinel), o2(n, sentinel), o3(n, sentinel);
  dense_matrix(o1.data(), in.data(), n, rows.data(), full.data());
  dense_matrix_UI32(o2.data(), in.data(), n, rows.data(), packed.data());
  dense_matrix_UI32_align(o3.data(), in.data(), n, rows.data(), aligned.data());
  for (int32_t r = 0; r < n; ++r) {
    int32_t from = -1;
    for (size_t k = 0; rows[2 * k] >= 0; ++k)
      if (rows[2 * k] == r) from = rows[2 * k + 1];
    // Rows missing from the list must keep the sentinel. Only the packed product starts at the
    // listed column; the other two use the whole row.
    EXPECT_EQ(o1[r], from < 0 ? sentinel : reference(r, 0)) << r;
    EXPECT_EQ(o2[r], from < 0 ? sentinel : reference(r, from)) << r;
    EXPECT_EQ(o3[r], from < 0 ? sentinel : reference(r, 0)) << r;
  }

  uint32_t tr = 99;
  const int32_t none[2] = {-1, -1};
  dense_trace_UI32_align(&tr, n, none, aligned.data());
  EXPECT_EQ(tr, 0u);
  uint32_t want = 0;
  // Only listed rows add their diagonal entry, here rows 4, 1, 7 and 0.
  for (size_t k = 0; rows[2 * k] >= 0; ++k) want = addm(want, M[rows[2 * k]][rows[2 * k]], prime);
  dense_trace_UI32_align(&tr, n, rows.data(), aligned.data());
  EXPECT_EQ(tr, want);
}

TEST(DensePrint, DisplayPoly) {
  const uint32_t c[3] = {3, 0, 7};
  // w_lvars is global to the module, so it is restored at the end for later tests.
  const char* saved = w_lvars;
  w_lvars = "z";
  testing::internal::CaptureStdout();
  display_poly(c, 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "7 *z^2+0 *z^1+3 \n");
  // Without a name the output uses x and also switches from descending to ascending powers. The
  // second argument counts coefficients, so 0 prints just a newline.
  w_lvars = nullptr;
  testing::internal::CaptureStdout();
  display_poly(c, 3);
  display_poly(c, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "3 +0 *x^1+7 *x^2\n\n");
  w_lvars = saved;
}

}  // namespace
