// The sparse FGLM entry: store and print modes, square-free and
// minimal-polynomial-only flags, argument checks.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_util.h"

using namespace sfglm_test;

namespace {

const char* const kNames3[] = {"x", "z", "y"};
const char* const kNamesXY[] = {"x", "y"};

// Outcome of a store-mode call, with the slots decoded.
struct Stored {
  int32_t rc;
  std::vector<int32_t> out;
  std::vector<std::vector<uint32_t>> g;  // per variable: c_0 .. c_d (empty when none)
  std::vector<uint32_t> f;               // the minimal polynomial, monic, constant first
  std::string err;
};

Stored run_store(MatrixDesc& m, const std::vector<int32_t>& index, int32_t sqfree,
                 int32_t minpoly_only, uint32_t prime = kP, const char* const* names = kNames3) {
  const int32_t nvars = static_cast<int32_t>(index.size());
  m.fill_block(nvars);
  Stored s;
  s.out.assign(nvars, -1);
  testing::internal::CaptureStderr();
  s.rc = w_fglm(m.n, m.copy.data(), m.dense.data(), nvars, index.data(), m.block, 1,
                s.out.data(), &prime, 0, 0, names, sqfree, minpoly_only);
  s.err = testing::internal::GetCapturedStderr();
  const uint32_t* slot = m.block;
  s.g.resize(nvars - 1);
  if (!minpoly_only)
    for (int32_t i = 0; i < nvars - 1; ++i)
      if (s.out[i] >= 0) {
        s.g[i].assign(slot, slot + s.out[i] + 1);
        slot += m.n;
      }
  const int32_t d = s.out[nvars - 1] + 1;
  if (d >= 1 || minpoly_only) s.f.assign(slot, slot + d);
  if (!minpoly_only) s.f.push_back(1);
  else s.f.push_back(slot[d]);
  return s;
}

std::string run_print(MatrixDesc& m, const std::vector<int32_t>& index, int32_t minpoly_only,
                      const char* const* names = kNames3) {
  const int32_t nvars = static_cast<int32_t>(index.size());
  m.fill_block(nvars);
  std::vector<int32_t> out(nvars, -1);
  uint32_t prime = kP;
  testing::internal::CaptureStdout();
  const int32_t rc = w_fglm(m.n, m.copy.data(), m.dense.data(), nvars, index.data(), m.block, 1,
                            out.data(), &prime, 0, 1, names, 0, minpoly_only);
  std::string text = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out, std::vector<int32_t>(nvars, -1)) << "print mode stores nothing";
  return text;
}

// The text display_poly prints for c[0 .. count-1] named by `name`.
std::string shown(const std::vector<uint32_t>& c, size_t count, const std::string& name) {
  std::string s;
  for (size_t i = count; i-- > 0;) {
    s += std::to_string(c[i]) + " ";
    if (i > 0) s += "*" + name + "^" + std::to_string(i) + "+";
  }
  return s + "\n";
}

// Points (x, y) and the staircase {1, y, x} of their ideal (variables x, y).
MatrixDesc three_points(const std::vector<std::vector<uint32_t>>& pts) {
  return from_points({{0, 0}, {0, 1}, {1, 0}}, pts, 1, 2);
}

TEST(SparseFglm, OneByOneMatrix) {
  for (uint32_t a : {7u, kP - 1, 0u}) {
    MatrixDesc m(1);
    m.add_dense(0, {a});
    m.finish(2);
    const Stored s = run_store(m, {-1, 0}, 0, 0, kP, kNamesXY);
    EXPECT_EQ(s.rc, 0) << a << s.err;
    EXPECT_EQ(s.out, (std::vector<int32_t>{-1, 0}));
    EXPECT_EQ(s.f, (std::vector<uint32_t>{NEG(a, kP), 1})) << "f = X - a for a = " << a;
  }
}

TEST(SparseFglm, ThreePointsOnStaircase1yx) {
  const std::vector<std::vector<std::vector<uint32_t>>> tables = {
      {{1, 2}, {3, 5}, {7, 9}},
      {{1, 2}, {kP - 3, 5}, {7, 0}},  // a solution with y = 0
  };
  for (const auto& pts : tables) {
    MatrixDesc m = three_points(pts);
    // y * 1 = y is a staircase monomial; y * y and y * x are reduced.
    EXPECT_EQ(m.copy, (std::vector<int32_t>{0, 1, -1, -1}));
    const Stored s = run_store(m, {2, 0}, 0, 0, kP, kNamesXY);
    ASSERT_EQ(s.rc, 0) << s.err;
    EXPECT_EQ(s.out[1], 2);
    EXPECT_EQ(s.f, from_roots({pts[0][1], pts[1][1], pts[2][1]}));
    ASSERT_EQ(static_cast<int32_t>(s.g[0].size()), s.out[0] + 1);
    for (const auto& pt : pts) EXPECT_EQ(addm(pt[0], eval(s.g[0], pt[1])), 0u) << "x + g(y) at a point";
  }
}

TEST(SparseFglm, PrintModeText) {
  const std::vector<std::vector<uint32_t>> pts = {{1, 2}, {3, 5}, {7, 9}};
  MatrixDesc m = three_points(pts);
  const Stored s = run_store(m, {2, 0}, 0, 0, kP, kNamesXY);
  ASSERT_EQ(s.rc, 0);
  const std::string tail = ",\ny^3+" + shown(s.f, 3, "y") + "]\n";
  EXPECT_EQ(run_print(m, {2, 0}, 0, kNamesXY), "[x+" + shown(s.g[0], s.g[0].size(), "y") + tail);

  // A variable off the staircase is absent, and the bracket moves on.
  const char* const zxy[] = {"z", "x", "y"};
  EXPECT_EQ(run_print(m, {-1, 2, 0}, 0, zxy), "[x+" + shown(s.g[0], s.g[0].size(), "y") + tail);
  const char* const xzy[] = {"x", "z", "y"};
  EXPECT_EQ(run_print(m, {2, -1, 0}, 0, xzy), "[x+" + shown(s.g[0], s.g[0].size(), "y") + tail);
  // No other variable at all.
  EXPECT_EQ(run_print(m, {-1, 0}, 0, kNamesXY), "[\ny^3+" + shown(s.f, 3, "y") + "]\n");
  // Minimal polynomial alone, leading 1 included.
  EXPECT_EQ(run_print(m, {2, 0}, 1, kNamesXY), "\n[" + shown(s.f, 4, "y") + "]\n");

  // In store mode the skipped variable keeps its -1 and takes no slot.
  const Stored s3 = run_store(m, {2, -1, 0}, 0, 0);
  ASSERT_EQ(s3.rc, 0);
  EXPECT_EQ(s3.out[1], -1);
  EXPECT_EQ(s3.g[0], s.g[0]);
  EXPECT_EQ(s3.f, s.f);
}

// Staircase {1, y, x} of <x - h(y), (y-1)^2 (y-2)>, from the normal forms of
// y^2 and x y given as coordinates on (1, y, x).
MatrixDesc double_root(std::vector<uint32_t> nf_yy, std::vector<uint32_t> nf_xy) {
  MatrixDesc m(3);
  m.add_copy(0, 1);
  m.add_dense(1, std::move(nf_yy));
  m.add_dense(2, std::move(nf_xy));
  m.finish(2);
  return m;
}

TEST(SparseFglm, DoubleRootWithAndWithoutSquareFreeFlag) {
  const uint32_t m1 = kP - 1;
  const std::vector<uint32_t> f_full = from_roots({1, 1, 2}), f_sqf = from_roots({1, 2});
  struct Case {
    const char* what;
    std::vector<uint32_t> nf_yy, nf_xy;
    int32_t sqfree;
    std::vector<int32_t> out;
    std::vector<uint32_t> g, f;
  };
  const Case cases[] = {
      // h = y^2: y^2 -> x, x y = y^3 -> 4x - 5y + 2.
      {"x - y^2", {0, 0, 1}, {2, kP - 5, 4}, 0, {2, 2}, {0, 0, m1}, f_full},
      // modulo (y-1)(y-2), y^2 = 3y - 2.
      {"x - y^2, square-free", {0, 0, 1}, {2, kP - 5, 4}, 1, {1, 1}, {2, kP - 3}, f_sqf},
      // h = (y-1)(y-2): y^2 -> x + 3y - 2, x y -> x.
      {"x - (y-1)(y-2)", {kP - 2, 3, 1}, {0, 0, 1}, 0, {2, 2}, {kP - 2, 3, m1}, f_full},
      // ... whose parametrisation vanishes modulo the square-free part.
      {"x - (y-1)(y-2), square-free", {kP - 2, 3, 1}, {0, 0, 1}, 1, {-1, 1}, {}, f_sqf},
  };
  for (const Case& c : cases) {
    MatrixDesc m = double_root(c.nf_yy, c.nf_xy);
    const Stored s = run_store(m, {2, 0}, c.sqfree, 0, kP, kNamesXY);
    EXPECT_EQ(s.rc, 0) << c.what << s.err;
    EXPECT_EQ(s.out, c.out) << c.what;
    EXPECT_EQ(s.g[0], c.g) << c.what;
    EXPECT_EQ(s.f, c.f) << c.what;

    const Stored mp = run_store(m, {2, 0}, c.sqfree, 1, kP, kNamesXY);
    EXPECT_EQ(mp.rc, 0) << c.what;
    EXPECT_EQ(mp.out, (std::vector<int32_t>{-1, c.out[1]})) << c.what;
    EXPECT_EQ(mp.f, c.f) << c.what << " (minimal polynomial only)";
  }
}

TEST(SparseFglm, IdealNotInShapePosition) {
  // <x^2, y>: staircase {1, x}, multiplication by y is zero.
  MatrixDesc m(2);
  m.add_dense(0, {0, 0});
  m.add_dense(1, {0, 0});
  m.finish(2);
  const Stored s = run_store(m, {1, 0}, 0, 0, kP, kNamesXY);
  EXPECT_EQ(s.rc, -1);
  EXPECT_EQ(s.err, "Cas pas encore fait ! [msg 2]\n");
  // The minimal polynomial of y alone is X.
  const Stored mp = run_store(m, {1, 0}, 0, 1, kP, kNamesXY);
  EXPECT_EQ(mp.rc, 0);
  EXPECT_EQ(mp.f, (std::vector<uint32_t>{0, 1}));
}

TEST(SparseFglm, RandomPointsGiveTheirParametrisation) {
  // Variables (x, z, y); quotient basis {1, y, ..., y^(n-3), x, z}.
  const int n = 30;
  std::vector<std::vector<int>> basis;
  for (int k = 0; k <= n - 3; ++k) basis.push_back({0, 0, k});
  basis.push_back({1, 0, 0});
  basis.push_back({0, 1, 0});
  for (uint32_t prime : {kP, kPLow}) {
    std::mt19937_64 rng(prime);
    std::vector<std::vector<uint32_t>> pts;
    std::vector<uint32_t> ys;
    for (int k = 0; k < n; ++k) {
      const uint32_t y = k == 3 ? 0 : static_cast<uint32_t>(rng() % prime);  // distinct w.h.p.
      pts.push_back({static_cast<uint32_t>(rng() % prime), static_cast<uint32_t>(rng() % prime), y});
      ys.push_back(y);
    }
    MatrixDesc m = from_points(basis, pts, 2, 3, prime);
    const Stored s = run_store(m, {n - 2, n - 1, 0}, 0, 0, prime);
    ASSERT_EQ(s.rc, 0) << s.err;
    EXPECT_EQ(s.f, from_roots(ys, prime));
    for (const auto& pt : pts) {
      EXPECT_EQ(addm(pt[0], eval(s.g[0], pt[2], prime), prime), 0u);
      EXPECT_EQ(addm(pt[1], eval(s.g[1], pt[2], prime), prime), 0u);
    }
    // The generator is reseeded on every call: the same call, the same result.
    const Stored again = run_store(m, {n - 2, n - 1, 0}, 0, 0, prime);
    EXPECT_EQ(again.out, s.out);
    EXPECT_EQ(again.g, s.g);
    EXPECT_EQ(again.f, s.f);
  }
}

TEST(SparseFglm, RandomDenseMatrixMinpolyAnnihilatesIt) {
  // Every row dense and random: f is the characteristic polynomial, the
  // trace check holds, and f(M) v = 0.
  const int32_t n = 130;
  std::mt19937_64 rng(5);
  MatrixDesc m(n);
  for (int32_t r = 0; r < n; ++r) {
    std::vector<uint32_t> row(n);
    for (auto& x : row) x = static_cast<uint32_t>(rng() % kP);
    m.add_dense(r, row);
  }
  m.finish(1);
  const auto M = m.full();

  m.fill_block(1);
  std::vector<int32_t> out{-1};
  uint32_t prime = kP;
  const int32_t index[] = {0};
  const char* const names[] = {"t"};
  testing::internal::CaptureStderr();
  const int32_t rc = w_fglm(n, m.copy.data(), m.dense.data(), 1, index, m.block, 1, out.data(),
                            &prime, 1, 0, names, 0, 0);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(rc, 0) << err;
  ASSERT_EQ(out[0], n - 1);
  std::vector<uint32_t> f(m.block, m.block + n);
  f.push_back(1);
  EXPECT_EQ(err.rfind("Nb vars=1\n[128]", 0), 0u) << err;
  EXPECT_NE(err.find("Total time "), std::string::npos);

  // Horner: w = f(M) v.
  std::vector<uint32_t> v(n), w(n, 0);
  for (auto& x : v) x = static_cast<uint32_t>(rng() % kP);
  for (int32_t k = n; k >= 0; --k) {
    std::vector<uint32_t> mw(n, 0);
    for (int32_t r = 0; r < n; ++r)
      for (int32_t c = 0; c < n; ++c) mw[r] = addm(mw[r], mulm(M[r][c], w[c]));
    for (int32_t r = 0; r < n; ++r) w[r] = addm(mw[r], mulm(f[k], v[r]));
  }
  EXPECT_EQ(w, std::vector<uint32_t>(n, 0));

  const Stored mp = run_store(m, {0}, 0, 1);
  EXPECT_EQ(mp.f, f) << "both methods give the same minimal polynomial";
}

TEST(SparseFglm, WrongInterfaceVersion) {
  MatrixDesc m = three_points({{1, 2}, {3, 5}, {7, 9}});
  const std::vector<uint32_t> before(m.storage);
  std::vector<int32_t> out{-1, -1};
  const int32_t index[] = {2, 0};
  uint32_t prime = kP;
  testing::internal::CaptureStderr();
  EXPECT_EQ(w_fglm(3, m.copy.data(), m.dense.data(), 2, index, m.block, 2, out.data(), &prime, 0,
                   0, kNamesXY, 0, 0),
            -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "incompatible V=1<>2\n");
  EXPECT_EQ(out, (std::vector<int32_t>{-1, -1}));
  EXPECT_EQ(m.storage, before);
}

TEST(SparseFglm, InvalidArgumentsAreRefused) {
  struct Case {
    const char* what;
    int32_t n;
    std::vector<int32_t> copy, dense, index;
    uint32_t prime;
    int32_t print;
    bool names;
  };
  const std::vector<int32_t> copy{0, 1, -1, -1}, dense{1, 0, 2, 0, -1, -1};
  const Case cases[] = {
      {"empty matrix", 0, copy, dense, {2, 0}, kP, 0, true},
      {"main index outside", 3, copy, dense, {2, 3}, kP, 0, true},
      {"variable index outside", 3, copy, dense, {3, 0}, kP, 0, true},
      {"copy column outside", 3, {0, 3, -1, -1}, dense, {2, 0}, kP, 0, true},
      {"dense row outside", 3, copy, {1, 0, 5, 0, -1, -1}, {2, 0}, kP, 0, true},
      {"zero prime", 3, copy, dense, {2, 0}, 0, 0, true},
      {"no names to print", 3, copy, dense, {2, 0}, kP, 1, false},
  };
  for (const Case& c : cases) {
    MatrixDesc m(3);
    m.add_dense(1, {1, 2, 3});
    m.add_dense(2, {4, 5, 6});
    m.finish(2);
    std::vector<int32_t> out(c.index.size(), -1);
    uint32_t prime = c.prime;
    testing::internal::CaptureStderr();
    const int32_t rc = w_fglm(c.n, c.copy.data(), c.dense.data(), static_cast<int32_t>(c.index.size()),
                              c.index.data(), m.block, 1, out.data(), &prime, 0, c.print,
                              c.names ? kNamesXY : nullptr, 0, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, -1) << c.what;
    EXPECT_EQ(err.rfind("w_fglm: invalid arguments: ", 0), 0u) << c.what << ": " << err;
  }
}

}  // namespace
