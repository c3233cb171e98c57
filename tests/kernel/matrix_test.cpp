// Vectors and matrices of coefficients: identities, the elimination step,
// the row matrix on a channel, and the printers.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "admin/bus.h"
#include "admin/files.h"
#include "kernel_support.h"
#include "src/kernel/QFVGF.h"

namespace {

class Matrix_Test : public Kernel_Test {
 protected:
  void SetUp() override {
    Kernel_Test::SetUp();
    want_offset_primes = 0;
    set_VGF(2);
    want_pipe = TRUE;  // no memory report
  }
  void TearDown() override {
    want_pipe = FALSE;
    Kernel_Test::TearDown();
  }
  V__QFVGF vec(std::initializer_list<long> values) {
    V__QFVGF v(static_cast<unsigned>(values.size()));
    unsigned i = 0;
    for (long x : values) *v[i++] = cVGF(x);
    return v;
  }
  V__QFVGF random_vec(unsigned n) {
    V__QFVGF v(n);
    for (unsigned i = 0; i < n; ++i) *v[i] = cVGF(dist_(rng_));
    return v;
  }
  SM__QFVGF random_matrix(unsigned n) {
    SM__QFVGF M(n);
    for (unsigned i = 0; i < n; ++i)
      for (unsigned j = 0; j < n; ++j) *M.elt(i, j) = cVGF(dist_(rng_));
    return M;
  }
  static bool same(cVecteur a, cVecteur b) {
    if (a._dimension != b._dimension) return false;
    for (unsigned i = 0; i < a._dimension; ++i)
      if (comp_NEQ(*a[i], *b[i])) return false;
    return true;
  }
  std::mt19937 rng_{7};
  std::uniform_int_distribution<long> dist_{-50, 50};
};

// A matrix that would pass the memory bound (a change of ordering with
// very many solutions) is the bound's fatal error before it is allocated.
TEST_F(Matrix_Test, MatrixPastTheMemoryBoundIsRefused) {
  set_Tov_memory_bound(Tov_memory_taken() + (size_t{64} << 20));
  const std::string fatal = fatal_of([] { SM__QFVGF m(60000); });
  set_Tov_memory_bound(0);
  EXPECT_NE(fatal.find("Memory bound reached"), std::string::npos) << fatal;
}

TEST_F(Matrix_Test, IdentityProductsAndSums) {
  SM__QFVGF I(4);
  I.one();
  V__QFVGF x = random_vec(4), y(4);
  mul(I, x, y);
  EXPECT_TRUE(same(x, y));
  // (A x) + (A z) = A (x + z)
  SM__QFVGF A = random_matrix(4);
  V__QFVGF z = random_vec(4), ax(4), az(4), s(4);
  mul(A, x, ax);
  mul(A, z, az);
  ax += az;
  V__QFVGF xz = vec({0, 0, 0, 0});
  xz += x;
  xz += z;
  mul(A, xz, s);
  EXPECT_TRUE(same(ax, s));
  // v + c w, entry by entry.
  V__QFVGF v = vec({1, 2, 3}), w = vec({10, 20, 30}), vw = vec({-19, -38, -57});
  v.comb_lin(cVGF(-2), w);
  EXPECT_TRUE(same(v, vw));
  V__QFVGF zero(3), zeros = vec({0, 0, 0});
  zero.zero();
  EXPECT_TRUE(same(zero, zeros));
  EXPECT_EQ(dimension(zero), 3u);
  EXPECT_EQ(fatal_of([&] { v += x; }), "V__QFVGF::operator+=: dimensions 3 and 4 differ\n");
  for (V__QFVGF* o : std::initializer_list<V__QFVGF*>{&I, &x, &y, &A, &z, &ax, &az, &s, &xz, &v, &w, &vw, &zero, &zeros})
    o->kill();
}

TEST_F(Matrix_Test, InPlaceProductSwitchesScratchSizes) {
  for (unsigned n : {3u, 5u, 3u}) {
    SM__QFVGF M = random_matrix(n);
    V__QFVGF x = random_vec(n), expected(n);
    mul(M, x, expected);
    x *= M;
    EXPECT_TRUE(same(x, expected));
    EXPECT_EQ(dim_du_vect_auxilaire, n);
    M.kill();
    x.kill();
    expected.kill();
  }
}

// After the step, the matrix maps the vector v = M lambda that it was
// given to the unit vector of row j + 1.
TEST_F(Matrix_Test, EliminationStepMakesTheColumnAUnitVector) {
  const unsigned n = 5;
  for (unsigned j : {0u, 1u, 2u}) {
    for (unsigned k = j + 1; k < n; ++k) {
      SM__QFVGF M = random_matrix(n);
      // lambda chosen so that mu = M lambda vanishes between j + 1 and k - 1.
      V__QFVGF mu = random_vec(n);
      for (unsigned r = j + 1; r < k; ++r) *mu[r] = cVGF(0);
      if (is_zero(*mu[k])) *mu[k] = cVGF(1);
      SM__QFVGF before(n);
      for (unsigned i = 0; i < n * n; ++i) before._value[i] = copy(M._value[i]);
      mise_a_jour(k, j, M, mu, cVGF(0));
      // The same step on the identity gives the row operations E alone.
      SM__QFVGF Mu(n);
      Mu.one();
      mise_a_jour(k, j, Mu, mu, cVGF(0));
      V__QFVGF e(n);
      mul(Mu, mu, e);
      for (unsigned r = 0; r < n; ++r) EXPECT_EQ(is_one(*e[r]), r == j + 1) << "j=" << j << " k=" << k << " r=" << r;
      // The step is a left multiplication: M = Mu * before.
      for (unsigned c = 0; c < n; ++c) {
        V__QFVGF col(n), prod(n);
        for (unsigned r = 0; r < n; ++r) *col[r] = *before.elt(r, c);
        mul(Mu, col, prod);
        for (unsigned r = 0; r < n; ++r) EXPECT_FALSE(comp_NEQ(*prod[r], *M.elt(r, c)));
        col.kill();
        prod.kill();
      }
      for (V__QFVGF* o : std::initializer_list<V__QFVGF*>{&M, &mu, &before, &Mu, &e}) o->kill();
    }
  }
}

TEST_F(Matrix_Test, StepWithTheNextRowDividesItInPlace) {
  SM__QFVGF M(3);
  M.one();
  V__QFVGF v = vec({0, 2, 4});
  mise_a_jour(1, 0, M, v, cVGF(0));
  const VGF half = inv(cVGF(2));
  EXPECT_TRUE(is_one(*M.elt(0, 0)));
  EXPECT_FALSE(comp_NEQ(*M.elt(1, 1), half));
  EXPECT_TRUE(is_zero(*M.elt(1, 0)) && is_zero(*M.elt(1, 2)));
  EXPECT_FALSE(comp_NEQ(*M.elt(2, 1), cVGF(-2)));
  EXPECT_TRUE(is_one(*M.elt(2, 2)));
  M.kill();
  v.kill();
}

TEST_F(Matrix_Test, RowsAndViews) {
  SM__QFVGF M(2);
  M.one();
  V__QFVGF row = M[1];
  EXPECT_EQ(row._value, M.elt(1, 0));
  row.kill();  // a view gives nothing back
  EXPECT_TRUE(is_one(*M.elt(1, 1)));
  M.kill();
  EXPECT_EQ(M._dimension, 0u);
}

TEST_F(Matrix_Test, RowMatrixSendsEachEntry) {
  int fd[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0);
  BUS bus(fd[0]);
  unsigned rows[] = {2, 0};
  map = rows;
  RM__QFVGF R(3, 2, 2);  // three row slots of two entries, two rows
  R.one();
  EXPECT_EQ(R.row(), 2u);
  EXPECT_EQ(R[0]._value, R._value + 4);
  V__QFVGF x = vec({5, 7}), y(2);
  R.mult(x, y, bus);
  unsigned char buf[256];
  pollfd p = {fd[1], POLLIN, 0};
  ASSERT_GT(poll(&p, 1, 1000), 0);
  const ssize_t n = read(fd[1], buf, sizeof buf);
  // Row 0 sits in slot row 2 and has its 1 in column 2, outside the two
  // columns: its product is 0.  Row 1 picks x_0.
  EXPECT_EQ(n, 2 * 5 * 4);
  auto word = [&](int i) {
    return static_cast<UI32>(buf[4 * i]) << 24 | static_cast<UI32>(buf[4 * i + 1]) << 16 |
           static_cast<UI32>(buf[4 * i + 2]) << 8 | buf[4 * i + 3];
  };
  EXPECT_EQ(word(0), 37u);
  EXPECT_EQ(word(1), 2u);
  EXPECT_EQ(word(2), 2u);
  EXPECT_EQ(word(3), 0u);
  EXPECT_EQ(word(5), 37u);
  EXPECT_EQ(word(6), 0u);
  EXPECT_EQ(word(8), 5u);
  unsigned outside[] = {3, 0};
  map = outside;
  EXPECT_EQ(fatal_of([&] { R.one(); }), "RM__QFVGF: row 0 is placed at slot row 3, outside the matrix\n");
  map = nullptr;
  EXPECT_EQ(fatal_of([&] { R.one(); }), "RM__QFVGF: no row table is installed\n");
  R.kill();
  x.kill();
  y.kill();
  close(fd[0]);
  close(fd[1]);
}

TEST_F(Matrix_Test, Printers) {
  set_VGF(1);
  V__QFVGF v = vec({1, 0, 5});
  SM__QFVGF M(2);
  M.one();
  Memory_Stream m;
  Fortran_Print pr(m.file());
  pr << v << V__QFVGF() << M;
  EXPECT_EQ(m.text(), "[1  05 ]\n| 1 0|\n| 0 1|\n");
  Memory_Stream l;
  Lib_Print(l.file()) << v;
  EXPECT_EQ(l.text(), "[<1>,<0>,<5>]");
  log();
  Pretty << v;
  flush_pretty();
  EXPECT_EQ(log(), "[      ]\n[ x 0 x]\n[      ]\n");
  msee(M);
  EXPECT_EQ(log(), "|    |\n| x 0|\n|    |\n|    |\n| 0 x|\n|    |\n");
  v.kill();
  M.kill();
}

}  // namespace
