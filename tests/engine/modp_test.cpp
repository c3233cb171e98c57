// What the prime-field build does differently: 16-bit residues, the
// inversion by recursion, the linear algebra on compressed rows.
#include <algorithm>
#include <cstring>
#include <map>
#include <random>

#include "column_stream.h"
#include "f4.h"
#include "lead_bound.h"
#include "harness.h"
#include "linalg_kernels16.h"
#include "linalg_lanes.h"
#include "linalg_width.h"
#include "residues.h"

using namespace quarn_test;

namespace {

TEST(PrimeField, InverseByRecursion) {
  use_test_host();
  for (UI32 p : {7u, 32003u, 65521u, 2u}) {
    for (UI32 a = 1; a < p && a < 3000; a++) ASSERT_EQ((UI64)a * inv_Dom(a, p) % p, 1u) << a << " mod " << p;
  }
  EXPECT_EQ(inv_Dom(3, 7), 5u);
  EXPECT_EQ(fatal_of([] { inv_Dom(0, 65521); }), "non inversible !\n");
}

// Reduced bases modulo one small prime, against the references.
std::vector<std::string> basis_mod(const tesk::System& sys, UI32 p) {
  setup_engine((unsigned)sys.n1, (unsigned)sys.n2, {p});
  set_new_symb(0);
  std::vector<Dpol> F;
  for (const auto& q : sys.polys) F.push_back(make_dpol(q));
  want_mingbasis_strong = 1;
  want_automatique = 0;
  nb_of_renormed = 0;
  std::vector<Dpol> G(kMaxiBase);
  double t;
  UI32 n = gbasis(F.data(), (UI32)F.size(), G.data(), &t);
  std::vector<tesk::Poly> basis;
  for (UI32 i = 0; i < n; i++) basis.push_back(from_dpol(G[i], 0));
  return tesk::normalised_basis(basis, sys.vars, p);
}

TEST(PrimeField, ReferenceBasesModuloSmallPrimes) {
  for (auto [name, ref, p] : std::vector<std::tuple<const char*, const char*, UI32>>{
           {"katsura5_mod65521.in", "katsura5_mod65521.gb", 65521},
           {"cyclic5_mod32003.in", "cyclic5_mod32003.gb", 32003},
           {"katsura5.in", "katsura5.gb", 65521},
           {"katsura4_elim.in", "katsura4_elim.gb", 32003},
           {"cyclic5.in", "cyclic5.gb", 7919},
           {"noon3.in", "noon3.gb", 65521},
       }) {
    tesk::System sys = read_data(name);
    auto want = tesk::normalised_basis(read_basis(ref, sys.vars), sys.vars, p);
    EXPECT_EQ(basis_mod(sys, p), want) << name << " modulo " << p;
  }
}

TEST(PrimeField, ScalarKernelsGiveTheSameBases) {
  tesk::System sys = read_data("katsura6.in");
  auto chosen = basis_mod(sys, 65521);
  StreamAxpy16 kept = stream_axpy16;
  StreamAxpy16Lanes kept4 = stream_axpy16_lanes;
  LanesResidues kept_residues = lanes_residues;
  stream_axpy16 = stream_axpy16_scalar;
  stream_axpy16_lanes = stream_axpy16_lanes_scalar;
  lanes_residues = lanes_residues_scalar;
  auto scalar = basis_mod(sys, 65521);
  stream_axpy16 = kept;
  stream_axpy16_lanes = kept4;
  lanes_residues = kept_residues;
  EXPECT_EQ(scalar, chosen);
}

TEST(PrimeField, StepDegreesAbove127AreTheDegreeError) {
  tesk::System sys;
  sys.vars = {"x", "y"};
  sys.n1 = 2;
  // x^64 y - 1 and x y^64 - 1: the first pair has degree 128.
  sys.polys.push_back(tesk::parse_poly("x^64*y-1", sys.vars, 1, 127));
  sys.polys.push_back(tesk::parse_poly("x*y^64-1", sys.vars, 2, 127));
  setup_engine(2, 0, {65521});
  static Dpol F[2], G[16];
  F[0] = make_dpol(sys.polys[0]);
  F[1] = make_dpol(sys.polys[1]);
  double t;
  // (No owning objects inside a call that ends in a fatal error.)
  std::string msg = fatal_of([&] { gbasis(F, 2, G, &t); });
  EXPECT_EQ(msg, "You should recompile with BIGNNI=1 (degree =128)\n"
                 "This build computes up to degree 127; this step has degree 128.\n");
}

TEST(PrimeField, ReciprocalReductionMatchesTheRemainder) {
  std::mt19937_64 rng(7);
  for (UI32 p : {2u, 7u, 32003u, 65521u}) {
    Reducer16 red;
    red.set(p);
    std::vector<UI64> vs = {0, 1, p - 1, p, (UI64)p * p, ~UI64(0), ~UI64(0) - p, (UI64)1 << 63};
    for (int i = 0; i < 1000; i++) vs.push_back(rng() >> (rng() % 64));
    for (UI64 v : vs) ASSERT_EQ(red(v), v % p) << v << " mod " << p;
  }
}

// Adding a multiple of a stream row, in every variant the processor runs,
// against the plain walk of the stream: single gaps, short and long runs
// (split at 126), two- and three-byte gaps.
TEST(PrimeField, StreamRowAdditionVariantsAgree) {
  std::mt19937 rng(11);
  std::vector<UI32> cols = {0};
  bool far = false;
  while (cols.size() < 3000) {
    UI32 kind = rng() % 10;
    UI32 gap = kind < 6 ? 1 + rng() % 5 : kind < 8 ? 126 + rng() % 300 : kind < 9 ? 65280 + rng() % 9 : 1;
    if (cols.size() >= 1500 && !far) gap = 70000 + rng() % 9, far = true;  // past 2^16: all three bytes
    UI32 run = kind == 9 ? 1 + rng() % 300 : 1;
    cols.push_back(cols.back() + gap);
    for (UI32 k = 1; k < run; k++) cols.push_back(cols.back() + 1);
  }
  UI32 n = (UI32)cols.size();
  std::vector<UI8> stream(5 * n);
  UI32 bytes;
  UI32 ncodes = encode_gaps(cols.data(), n, stream.data(), (UI32)stream.size(), &bytes);
  std::vector<Dom> r(n);
  for (auto& x : r) x = (Dom)(rng() % 65521);
  r[1] = 65520;
  UI32 m = 65520;
  std::vector<UI64> want(cols.back() + 1, 3), got;
  walk_stream(stream.data(), ncodes, [&](UI32 off, UI32 i) { want[off] += (UI64)m * r[i]; });
  std::vector<StreamAxpy16> variants = {stream_axpy16_scalar, stream_axpy16};
  if (have_avx2()) variants.push_back(stream_axpy16_avx2);
  for (StreamAxpy16 f : variants) {
    got.assign(want.size(), 3);
    f(got.data(), m, stream.data(), r.data(), ncodes);
    EXPECT_EQ(got, want);
  }
}

// The 32-bit interleaved accumulators: a sum that wraps past 2^32 is made
// good by 2^32 mod p, at the edges of the range.
TEST(PrimeField, WrappingLaneAdditionStaysCongruent) {
  const UI32 p = 65521, wrap = (UI32)((UI64(1) << 32) % p), top = (p - 1) * (p - 1);
  for (auto [a, x] : std::vector<std::pair<UI32, UI32>>{
           {0, 0}, {0xFFFFFFFFu, 1}, {0xFFFFFFFFu, top}, {top, top}, {0xFFFFFFFFu - top, top}, {12345, top}}) {
    UI32 s = lane_add(a, x, wrap);
    EXPECT_EQ(s % p, ((UI64)a + x) % p) << a << " + " << x;
  }
}

// Adding a multiple of a stream row to interleaved rows, in every variant,
// against exact sums: some multipliers 0 (those rows stay as they were),
// the others at the extremes, the accumulators starting near 2^32 so that
// sums wrap; and a stream of no codes, which adds nothing.  The variants
// give the same 32-bit values, not only the same residues.  The nonzero
// multipliers are spread over all the rows, or only in the rows of some
// vectors (the variants may leave the others alone).
TEST(PrimeField, StreamLaneAdditionVariantsAgree) {
  const UI32 p = 65521, wrap = (UI32)((UI64(1) << 32) % p);
  std::mt19937 rng(5);
  std::vector<UI32> cols = {0};
  bool far = false;
  while (cols.size() < 2000) {
    UI32 kind = rng() % 10;
    UI32 gap = kind < 6 ? 1 + rng() % 5 : kind < 9 ? 126 + rng() % 300 : 1;
    if (cols.size() == 700) gap = 65280 + rng() % 9;  // three-byte gaps, the first of them 0
    if (cols.size() >= 1400 && !far) gap = 70000 + rng() % 9, far = true;  // and one past 2^16
    UI32 run = kind == 9 ? 1 + rng() % 300 : 1;
    cols.push_back(cols.back() + gap);
    for (UI32 k = 1; k < run; k++) cols.push_back(cols.back() + 1);
  }
  UI32 n = (UI32)cols.size();
  std::vector<UI8> stream(5 * n);
  UI32 bytes;
  UI32 ncodes = encode_gaps(cols.data(), n, stream.data(), (UI32)stream.size(), &bytes);
  std::vector<Dom> r(n);
  for (auto& x : r) x = (Dom)(rng() % p);
  r[1] = p - 1;
  std::size_t len = (std::size_t)kLanes * (cols.back() + 1);
  std::vector<UI32> start(len);
  for (auto& x : start) x = 0xFFFFFFFFu - rng() % 1000;
  std::vector<StreamAxpy16Lanes> variants = {stream_axpy16_lanes_scalar, stream_axpy16_lanes};
  if (have_avx2()) variants.push_back(stream_axpy16_lanes_avx2);
  if (have_avx512()) variants.push_back(stream_axpy16_lanes_avx512);
  // Rows [from, to) get multipliers, the others 0.
  for (auto [from, to] : std::vector<std::pair<UI32, UI32>>{{0, kLanes}, {16, 48}, {kLanes - 16, kLanes}, {0, 1}}) {
    UI32 ms[kLanes] = {};
    for (UI32 l = from; l < to; l++) ms[l] = std::vector<UI32>{p - 1, 0, 1, 40000}[l % 4] + (l % 4 == 3 ? l : 0);
    if (to - from == 1) ms[from] = p - 1;
    std::vector<UI64> exact(start.begin(), start.end());
    for (int times = 0; times < 3; times++)
      for (UI32 l = 0; l < kLanes; l++)
        walk_stream(stream.data(), ncodes, [&](UI32 off, UI32 i) { exact[kLanes * off + l] += (UI64)ms[l] * r[i]; });
    std::vector<UI32> first;
    for (StreamAxpy16Lanes f : variants) {
      std::vector<UI32> got = start;
      for (int times = 0; times < 3; times++) f(got.data(), ms, wrap, stream.data(), r.data(), ncodes);
      f(got.data(), ms, wrap, stream.data(), r.data(), 0);
      for (std::size_t i = 0; i < len; i++) ASSERT_EQ(got[i] % p, exact[i] % p) << "entry " << i << " rows " << from;
      for (std::size_t i = 0; i < len; i++) {
        if (ms[i % kLanes] == 0) {
          ASSERT_EQ(got[i], start[i]) << "entry " << i << " rows " << from;
        }
      }
      if (first.empty()) first = got;
      EXPECT_EQ(got, first) << "rows " << from;
    }
  }
}

// Adding multiples of the row held in one lane to the other lanes, in every
// variant, against exact sums: that lane's entries end reduced, the others
// congruent to what they were plus the multiple, the variants equal to the
// bit; rows whose multiplier is 0 stay as they were.
TEST(PrimeField, LaneRowAdditionVariantsAgree) {
  const UI32 p = 65521, wrap = (UI32)((UI64(1) << 32) % p), cols = 300;
  LaneModulus mod;
  mod.set(p);
  std::mt19937 rng(17);
  std::vector<UI32> start((std::size_t)kLanes * cols);
  for (auto& x : start) x = rng() % 4 == 0 ? 0 : 0xFFFFFFFFu - rng() % 100000;
  std::vector<LanesAddLane> variants = {lanes_add_lane_scalar, lanes_add_lane};
  if (have_avx2()) variants.push_back(lanes_add_lane_avx2);
  if (have_avx512()) variants.push_back(lanes_add_lane_avx512);
  for (UI32 b0 : {0u, 5u, 16u, kLanes - 2}) {
    UI32 m[kLanes] = {};
    for (UI32 l = b0 + 1; l < kLanes; l++) m[l] = l % 3 == 2 ? 0 : (l % 3 == 0 ? p - 1 : 1 + rng() % (p - 1));
    std::vector<UI32> first;
    for (LanesAddLane f : variants) {
      std::vector<UI32> got = start;
      f(got.data(), b0, m, wrap, 10, cols, mod);
      for (UI32 t = 0; t < cols; t++)
        for (UI32 l = 0; l < kLanes; l++) {
          std::size_t i = (std::size_t)kLanes * t + l;
          UI64 y = start[(std::size_t)kLanes * t + b0] % p;
          if (t < 10 || (l != b0 && m[l] == 0)) {
            ASSERT_EQ(got[i], start[i]) << "column " << t << " row " << l;
          } else if (l == b0) {
            ASSERT_EQ(got[i], y) << "column " << t;
          } else {
            ASSERT_EQ(got[i] % p, (start[i] + m[l] * y) % p) << "column " << t << " row " << l;
          }
        }
      if (first.empty()) first = got;
      EXPECT_EQ(got, first) << "lane " << b0;
    }
  }
}

TEST(PrimeField, LaneColumnResiduesAgreeWithDivision) {
  std::vector<LanesResidues> variants = {lanes_residues_scalar, lanes_residues};
  if (have_avx2()) variants.push_back(lanes_residues_avx2);
  if (have_avx512()) variants.push_back(lanes_residues_avx512);
  std::mt19937 rng(11);
  for (UI32 p : {65521u, 65519u, 32003u, 7u, 2u}) {
    LaneModulus mod;
    mod.set(p);
    // Edge values around multiples of p and the top of the range, then
    // random columns, some all zero or all multiples of p.
    std::vector<UI32> edges = {0, 1, p - 1, p, p + 1, 2 * p - 1, 0xFFFFFFFFu, 0xFFFFFFFFu - p,
                               (0xFFFFFFFFu / p) * p, (0xFFFFFFFFu / p) * p - 1, (p - 1) * (p - 1)};
    for (int trial = 0; trial < 400; trial++) {
      UI32 col[kLanes];
      for (UI32 l = 0; l < kLanes; l++) {
        UI32 x = trial < 40 ? edges[(trial + l) % edges.size()] : (UI32)rng();
        col[l] = trial % 50 == 7 ? 0 : trial % 50 == 8 ? (x % (0xFFFFFFFFu / p)) * p : x;
      }
      UI32 any = 0;
      for (UI32 l = 0; l < kLanes; l++) any |= col[l] % p;
      for (LanesResidues f : variants) {
        UI32 got[kLanes];
        std::copy(col, col + kLanes, got);
        EXPECT_EQ(f(got, mod) != 0, any != 0) << "p " << p << " trial " << trial;
        for (UI32 l = 0; l < kLanes; l++) ASSERT_EQ(got[l], col[l] % p) << "p " << p << " value " << col[l];
      }
    }
  }
}

}  // namespace

namespace {

// Random systems of every kind the bound on new pivots meets: regular
// sequences (where it is exact and stops the reduction early), more inputs
// than variables (where it does not apply), positive-dimensional ideals,
// binomials and products sharing a factor (whose homogenisation is not
// saturated, so that steps divide by the homogenising variable).
tesk::System random_system(std::mt19937& rng) {
  using Sparse = std::map<std::vector<int>, long>;
  tesk::System sys;
  UI32 nv = 2 + rng() % 4;
  for (UI32 i = 0; i < nv; i++) sys.vars.push_back("x" + std::to_string(i));
  sys.n1 = (int)nv;
  auto monomial = [&](UI32 deg) {
    std::vector<int> e(nv, 0);
    for (UI32 k = 0; k < deg; k++) e[rng() % nv]++;
    return e;
  };
  auto random_poly = [&](UI32 deg, UI32 terms) {
    Sparse p{{monomial(deg), 1}};
    for (UI32 t = 0; t < terms; t++) p[monomial(rng() % (deg + 1))] += 1 + rng() % 100;
    return p;
  };
  auto times = [&](const Sparse& a, const Sparse& b) {
    Sparse c;
    for (const auto& [ea, ca] : a)
      for (const auto& [eb, cb] : b) {
        std::vector<int> e(nv);
        for (UI32 v = 0; v < nv; v++) e[v] = ea[v] + eb[v];
        c[e] += ca * cb;
      }
    return c;
  };
  UI32 kind = rng() % 4;
  Sparse shared = random_poly(1, 2);
  UI32 np = 1 + rng() % (nv + 2);
  for (UI32 i = 0; i < np; i++) {
    UI32 deg = 1 + rng() % 3;
    Sparse p = kind == 0   ? Sparse{{monomial(deg), 1}, {monomial(deg), -1}}
               : kind == 1 ? times(shared, random_poly(deg - 1, 3))
                           : random_poly(deg, kind == 2 ? 3 : 12);
    tesk::Poly q;
    for (const auto& [e, c] : p)
      if (c != 0) q.push_back(tesk::Term{mpz_class(c), e});
    if (!q.empty()) sys.polys.push_back(q);
  }
  return sys;
}

// With the bound computed but not applied, no step finds more new pivots
// than it allows; applied, it leaves the bases as they were.
TEST(PrimeField, NewPivotBoundHoldsAndKeepsTheBases) {
  std::mt19937 rng(2024);
  for (int trial = 0; trial < 300; trial++) {
    tesk::System sys = random_system(rng);
    UI32 p = std::vector<UI32>{65521, 32003, 7}[trial % 3];
    lead_bound_applied = false;
    lead_bound_violations = 0;
    auto plain = basis_mod(sys, p);
    lead_bound_applied = true;
    EXPECT_EQ(lead_bound_violations, 0u) << "trial " << trial;
    EXPECT_EQ(basis_mod(sys, p), plain) << "trial " << trial;
  }
}

// The backward pass against dense back-substitution: monic rows leading in
// the odd columns, each reduced by every row after it, for row counts on
// either side of the 64-row blocks (65 and 129 leave a block of one row).
TEST(PrimeField, BackwardPassReducesEveryRowByTheRowsAfterIt) {
  const UI32 p = 65521;
  setup_engine(3, 0, {p});
  context(0);
  for (UI32 count : {1u, 2u, 63u, 64u, 65u, 66u, 129u, 130u}) {
    SCOPED_TRACE(count);
    const UI32 N = 3 * count;
    std::mt19937 gen(count);
    std::vector<std::vector<UI32>> want(count, std::vector<UI32>(N + 1, 0));
    std::vector<Matrix_Row*> rows;
    for (UI32 i = 0; i < count; i++) {
      const UI32 first = 1 + 2 * i;
      std::vector<UI32> cols{0};
      std::vector<Dom> res{1};
      want[i][first] = 1;
      for (UI32 c = first + 1; c <= N; c++)
        if (gen() % 3 == 0) {
          cols.push_back(c - first);
          res.push_back((Dom)(1 + gen() % (p - 1)));
          want[i][c] = res.back();
        }
      Matrix_Row* row = static_cast<Matrix_Row*>(QUARN(alloc)(sizeof(Matrix_Row) + sizeof(Dom*)));
      std::memset(row, 0, sizeof(Matrix_Row) + sizeof(Dom*));
      row->first_col = first;
      Dom* d = zalloc<Dom>(res.size());
      std::copy(res.begin(), res.end(), d);
      set_compacted(row, d, cols.data(), (UI32)cols.size(), N);
      rows.push_back(row);
    }
    for (UI32 i = count; i-- > 0;)
      for (UI32 j = i + 1; j < count; j++) {
        const UI64 c = want[i][1 + 2 * j];
        if (c == 0) continue;
        for (UI32 k = 1 + 2 * j; k <= N; k++) want[i][k] = (UI32)((want[i][k] + (p - c) * want[j][k]) % p);
      }
    lanes_begin(N);
    lanes_backward(rows.data(), count, N);
    for (UI32 i = 0; i < count; i++) {
      std::vector<UI32> got(N + 1, 0);
      const Dom* r = row_coefs(rows[i])[0];
      got[rows[i]->first_col] = r[0];
      walk_stream(rows[i]->stream, rows[i]->ncodes, [&](UI32 off, UI32 t) { got[rows[i]->first_col + off] = r[t]; });
      ASSERT_EQ(got, want[i]) << "row " << i;
    }
  }
}

// Hilbert functions of complete intersections, from their series.
TEST(PrimeField, CompleteIntersectionHilbertFunction) {
  struct Case {
    std::vector<UI32> degrees;
    UI32 vars;
    std::vector<UI64> want;
  };
  for (const Case& c : std::vector<Case>{
           {{}, 3, {1, 3, 6, 10, 15}},          // 1 / (1 - t)^3
           {{2}, 2, {1, 2, 2, 2, 2}},           // (1 + t) / (1 - t)
           {{1, 2, 2}, 3, {1, 2, 1, 0, 0}},     // (1 + t)^2
           {{2, 3}, 2, {1, 2, 2, 1, 0, 0}},     // (1 + t)(1 + t + t^2)
           {{0, 1}, 4, {0, 0, 0, 0}},           // a constant: the whole ring
       }) {
    std::vector<UI64> got(c.want.size());
    ASSERT_TRUE(complete_intersection_hilbert(c.degrees.data(), (UI32)c.degrees.size(), c.vars,
                                              (UI32)c.want.size() - 1, got.data()));
    EXPECT_EQ(got, c.want) << c.degrees.size() << " inputs in " << c.vars << " variables";
  }
  // C(127 + 199, 199) does not fit in 64 bits.
  std::vector<UI64> big(128);
  EXPECT_FALSE(complete_intersection_hilbert(nullptr, 0, 200, 127, big.data()));
}

}  // namespace
