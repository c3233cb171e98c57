// Reduced Groebner bases modulo a batch of primes: against the reference
// bases and through the reduction trace; the reduction with the reciprocal.
#include <random>

#include "platform/primes32.h"
#include "f4.h"
#include "harness.h"
#include "linalg_kernels.h"
#include "linalg_lanes.h"
#include "residues.h"
#include "rr.h"
#include "trace.h"

using namespace quarn_test;

namespace {

std::vector<UI32> top_primes(int count, int skip = 0) {
  std::vector<UI32> p;
  for (int i = 0; i < count; i++) p.push_back(quarn_primes32_table[39999 - skip - i]);
  return p;
}

// The reduced basis of a system modulo each prime of the batch, normalised.
std::vector<std::vector<std::string>> modular_bases(const tesk::System& sys, const std::vector<UI32>& primes,
                                                    int trace_mode) {
  setup_engine((unsigned)sys.n1, (unsigned)sys.n2, primes);
  set_new_symb(0);
  std::vector<Dpol> F;
  for (const auto& p : sys.polys) F.push_back(make_dpol(p));
  for (Dpol& f : F) set_hash(f);
  simul_write = trace_mode;
  want_automatique = 0;  // as every pass of the driver starts
  nb_of_renormed = 0;
  reset_simulation();
  trace_mismatch = 0;
  want_mingbasis_strong = 1;
  std::vector<Dpol> G(kMaxiBase);
  double t;
  UI32 n = gbasis(F.data(), (UI32)F.size(), G.data(), &t);
  std::vector<std::vector<std::string>> out;
  for (UI32 k = 0; k < primes.size(); k++) {
    std::vector<tesk::Poly> basis;
    for (UI32 i = 0; i < n; i++) basis.push_back(from_dpol(G[i], k));
    out.push_back(tesk::normalised_basis(basis, sys.vars, primes[k]));
  }
  return out;
}

const char* kRationalCases[] = {"katsura3", "katsura4", "katsura5", "katsura6", "cyclic4",  "cyclic5",
                                "eco5",     "noon3",    "rand3_big", "unit",    "katsura4_elim"};

TEST(ModularBases, EveryPrimeOfABatchGivesTheReferenceModuloIt) {
  std::vector<UI32> primes = top_primes(8);
  primes[3] = 2147483659u;  // a prime just above 2^31 too
  for (const char* name : kRationalCases) {
    tesk::System sys = read_data(std::string(name) + ".in");
    auto ref = read_basis(std::string(name) + ".gb", sys.vars);
    auto got = modular_bases(sys, primes, kTraceRecord);
    for (UI32 k = 0; k < primes.size(); k++)
      EXPECT_EQ(got[k], tesk::normalised_basis(ref, sys.vars, primes[k])) << name << " modulo " << primes[k];
  }
}

// The kernel variant chosen for the processor and the scalar one give the
// same bases.
TEST(ModularBases, ScalarKernelsGiveTheSameBases) {
  std::vector<UI32> primes = top_primes(4);
  for (const char* name : {"katsura6", "cyclic5"}) {
    tesk::System sys = read_data(std::string(name) + ".in");
    auto chosen = modular_bases(sys, primes, kTraceRecord);
    DenseAxpy kept = dense_axpy;
    dense_axpy = axpy_scalar;
    auto scalar = modular_bases(sys, primes, kTraceRecord);
    dense_axpy = kept;
    EXPECT_EQ(scalar, chosen) << name;
  }
}

// New rows kept sparse (only the columns no earlier row pivots) or dense
// give the same bases, whichever mixture the threshold makes.
TEST(ModularBases, SparseAndDenseNewRowsGiveTheSameBases) {
  std::vector<UI32> primes = top_primes(4);
  UI32 kept = sparse_new_row_share;
  for (const char* name : {"katsura6", "cyclic5", "noon3"}) {
    tesk::System sys = read_data(std::string(name) + ".in");
    auto chosen = modular_bases(sys, primes, kTraceRecord);
    for (UI32 share : {1u, 0xFFFFFFFFu}) {
      sparse_new_row_share = share;
      EXPECT_EQ(modular_bases(sys, primes, kTraceRecord), chosen) << name << " share " << share;
    }
    sparse_new_row_share = kept;
  }
}

// The inter-reduced basis is made over the minimal basis it reduces, which
// is dead once the last matrix is reduced: zone 2 then holds, above where it
// stood when the computation began, the new basis and nothing else.
TEST(ModularBases, TheInterReducedBasisTakesThePlaceOfTheBasisItReduces) {
  for (const char* name : {"katsura6", "cyclic5", "noon3"}) {
    tesk::System sys = read_data(std::string(name) + ".in");
    setup_engine((unsigned)sys.n1, (unsigned)sys.n2, top_primes(4));
    set_new_symb(0);
    std::vector<Dpol> F;
    for (const auto& p : sys.polys) F.push_back(make_dpol(p));
    for (Dpol& f : F) set_hash(f);
    simul_write = kTraceRecord;
    want_automatique = 0;
    nb_of_renormed = 0;
    reset_simulation();
    want_mingbasis_strong = 1;
    QUARN(swap_zone)();
    char* start = static_cast<char*>(QUARN(alloc)(8)) + 8;  // a chunk is open
    I32 chunk = zone_slots[0].cur_garbages;
    QUARN(swap_zone)();
    std::vector<Dpol> G(kMaxiBase);
    double t;
    UI32 n = gbasis(F.data(), (UI32)F.size(), G.data(), &t);
    ASSERT_EQ(zone_slots[1].cur_garbages, chunk) << name;
    std::size_t made = 0;
    for (UI32 i = 0; i < n; i++)
      if ((char*)G[i] >= start) made += zone_round(dpol_bytes(G[i]->nb_terms));
    EXPECT_GT(made, 0u) << name;
    EXPECT_EQ((std::size_t)(zone_slots[1].bignum_tas - start), made) << name;
  }
}

// Rows swept in groups give what rows reduced one at a time give: the same
// bases and the same recorded trace (which rows vanish, the widths of the
// others), and the same bases replaying and checking that trace, where the
// rows known to vanish are left out of the groups.  Groups of one, two and
// three rows and of the most, with the lane kernel chosen for the processor
// and the scalar one.
TEST(ModularBases, RowGroupsGiveWhatOneRowAtATimeGives) {
  struct Way {
    UI32 most, fewest;
    LaneAxpy kernel;
  };
  const LaneAxpy chosen = lane_axpy;
  const std::vector<Way> ways = {{1, 1, chosen}, {2, 2, chosen}, {3, 1, chosen}, {kLaneRows, 2, chosen},
                                 {kLaneRows, 1, lanes_axpy_scalar}};
  const UI32 kept_most = lane_rows, kept_fewest = lane_min_rows;
  for (const char* name : {"katsura6", "cyclic5", "noon3", "eco5"}) {
    tesk::System sys = read_data(std::string(name) + ".in");
    auto run = [&](UI32 most, UI32 fewest, LaneAxpy kernel) {
      lane_rows = most;
      lane_min_rows = fewest;
      lane_axpy = kernel;
      std::vector<std::vector<std::vector<std::string>>> bases;
      bases.push_back(modular_bases(sys, top_primes(3), kTraceRecord));
      std::string trace = simul_string ? simul_string : "";
      bases.push_back(modular_bases(sys, top_primes(3, 20), kTraceReplay));
      bases.push_back(modular_bases(sys, top_primes(2, 30), kTraceCheck));
      int mismatch = trace_mismatch;
      return std::make_tuple(bases, trace, mismatch);
    };
    auto one = run(0, 2, chosen);
    EXPECT_NE(std::get<1>(one).find('*'), std::string::npos) << name;
    for (const Way& w : ways)
      EXPECT_EQ(run(w.most, w.fewest, w.kernel), one) << name << " groups of " << w.fewest << " to " << w.most;
  }
  lane_rows = kept_most;
  lane_min_rows = kept_fewest;
  lane_axpy = chosen;
}

TEST(ModularBases, ReplayedTraceSkipsZeroRowsAndGivesTheSameBases) {
  for (const char* name : {"katsura5", "cyclic5", "noon3"}) {
    tesk::System sys = read_data(std::string(name) + ".in");
    auto ref = read_basis(std::string(name) + ".gb", sys.vars);
    modular_bases(sys, top_primes(1), kTraceRecord);
    std::string trace = simul_string ? simul_string : "";
    EXPECT_NE(trace.find('*'), std::string::npos) << name;
    for (int mode : {kTraceCheck, kTraceReplay}) {
      std::vector<UI32> other = top_primes(4, 10 + mode);
      auto got = modular_bases(sys, other, mode);
      EXPECT_EQ(trace_mismatch, 0) << name;
      for (UI32 k = 0; k < other.size(); k++)
        EXPECT_EQ(got[k], tesk::normalised_basis(ref, sys.vars, other[k])) << name << " mode " << mode;
    }
  }
}

TEST(ModularBases, AReplayThatMeetsADifferentRowIsReported) {
  tesk::System sys = read_data("katsura4.in");
  modular_bases(sys, top_primes(1), kTraceRecord);
  // Corrupt one pivot record: the check must see it.
  std::string t = simul_string;
  std::size_t plus = t.find('+');
  ASSERT_NE(plus, std::string::npos);
  simul_string[plus + 1] = simul_string[plus + 1] == '9' ? '8' : '9';
  modular_bases(sys, top_primes(1, 5), kTraceCheck);
  EXPECT_EQ(trace_mismatch, 1);
}

// What an unlucky prime of the recording pass leaves: a row recorded as
// vanishing that does not.  Each pivot record in turn is made a vanishing
// one; checking the trace must report it, or else (another row makes up
// for the missing one) still give the reference bases.  In "cancelling"
// the rows x^2 + y^2 and x^2 - y^2 are opposite modulo x^2: recorded as
// vanishing together, their plain sum vanishes, but not a sum with
// multipliers that differ.
TEST(ModularBases, ACheckedTraceCatchesARowWronglyRecordedAsVanishing) {
  // (the share of records that must be reported; the three of "cancelling" are too few for one)
  for (auto [name, share] :
       std::vector<std::pair<const char*, int>>{{"katsura5", 3}, {"cyclic5", 3}, {"cancelling", 0}}) {
    tesk::System sys = read_data(std::string(name) + ".in");
    auto ref = read_basis(std::string(name) + ".gb", sys.vars);
    modular_bases(sys, top_primes(1), kTraceRecord);
    const std::string trace = simul_string;
    std::vector<UI32> primes = top_primes(2, 7);
    int reported = 0, records = 0;
    for (std::size_t at = trace.find('+'); at != std::string::npos; at = trace.find('+', at + 1)) {
      std::string t = trace;
      t[at] = '*';
      for (std::size_t d = at + 1; d < t.size() && t[d] >= '0' && t[d] <= '9'; d++) t[d] = ' ';
      std::copy(t.begin(), t.end(), simul_string);
      auto got = modular_bases(sys, primes, kTraceCheck);
      records++;
      if (trace_mismatch) {
        reported++;
        continue;
      }
      for (UI32 k = 0; k < primes.size(); k++)
        EXPECT_EQ(got[k], tesk::normalised_basis(ref, sys.vars, primes[k])) << name << " record at " << at;
    }
    std::copy(trace.begin(), trace.end(), simul_string);
    // (The records of the final inter-reduction are never read.)
    if (share) {
      EXPECT_GT(reported, records / share) << name;
    }
  }
}

// A polynomial moved down over memory it overlaps (as the basis is slid
// down before the inter-reduction) keeps its terms and residues, and its
// arrays move with it.
TEST(Polynomials, MovingOntoAnOverlappingPlaceKeepsEveryTerm) {
  std::vector<UI32> primes = top_primes(3);
  setup_engine(3, 0, primes);
  std::vector<std::string> vars = {"x0", "x1", "x2"};
  char* below = zalloc<char>(64);
  Dpol b = make_dpol(tesk::parse_poly("3*x0^2*x1+5*x1*x2^3-7*x2+11", vars, 1, 100));
  ASSERT_EQ(reinterpret_cast<char*>(b), below + 64);
  ASSERT_GT(dpol_bytes(b->nb_terms), 64u);
  std::vector<tesk::Poly> want;
  for (UI32 k = 0; k < primes.size(); k++) want.push_back(from_dpol(b, k));
  Dpol m = move_Dpol(b, below);
  ASSERT_EQ(reinterpret_cast<char*>(m), below);
  char* lo = reinterpret_cast<char*>(m);
  char* hi = lo + dpol_bytes(m->nb_terms);
  for (UI32 k = 0; k < primes.size(); k++) {
    EXPECT_GE(reinterpret_cast<char*>(coefs(m)[k]), lo);
    EXPECT_LT(reinterpret_cast<char*>(coefs(m)[k]), hi);
    EXPECT_EQ(tesk::format_poly(from_dpol(m, k), vars), tesk::format_poly(want[k], vars)) << k;
  }
  EXPECT_GE(reinterpret_cast<char*>(m->monos), lo);
  EXPECT_LT(reinterpret_cast<char*>(m->monos), hi);
}

TEST(LinearAlgebra, ReductionWithTheReciprocalAgreesWithDivision) {
  std::mt19937_64 rng(4);
  for (UI32 p : {2147483659u, 4294967291u, 4294075199u, 2147483693u}) {
    std::vector<UI32> batch = {p};
    QUARN(Primes) = batch.data();
    context(0);
    std::vector<Wide> values = {0, p - 1, p, (Wide)p * p, ~(UI64)0, ((Wide)1 << 95) - 1, (Wide)(p - 1) * (p - 1) * 100000};
    for (int i = 0; i < 20000; i++) values.push_back(((Wide)rng() << 32) ^ rng());
    for (Wide v : values) {
      ASSERT_EQ(reduce_wide(v), (UI32)(v % p));
      ASSERT_EQ(reduce_acc((Acc)v), (UI32)((Acc)v % p));
    }
    for (int i = 0; i < 20000; i++) {
      UI32 hi = (UI32)(rng() % p), lo = (UI32)rng();
      ASSERT_EQ(gmp_normal2(hi, lo, p, ctx.inv), (UI32)((((UI64)hi << 32) | lo) % p));
    }
  }
}

// Many products of large residues wrap the 64-bit accumulators: every
// variant of the dense addition, and the single addition, stay congruent to
// the exact sums.
TEST(LinearAlgebra, WrappingAccumulatorsStayCongruent) {
  std::mt19937_64 rng(5);
  for (UI32 p : {2147483659u, 4294967291u}) {
    std::vector<UI32> batch = {p};
    QUARN(Primes) = batch.data();
    context(0);
    const UI32 n = 37;
    std::vector<DenseAxpy> variants = {axpy_scalar, dense_axpy};
    if (have_avx2()) variants.push_back(axpy_avx2);
    for (DenseAxpy f : variants) {
      std::vector<Acc> acc(n, p - 1), single(n, p - 1);
      std::vector<Wide> exact(n, p - 1);
      for (int round = 0; round < 200; round++) {
        UI32 m = round == 0 ? p - 1 : (UI32)(rng() % p);
        std::vector<Dom> D(n);
        for (auto& d : D) d = round == 0 ? p - 1 : (Dom)(rng() % p);
        f(acc.data(), m, D.data(), n, ctx.wrap);
        for (UI32 j = 0; j < n; j++) {
          acc_add(single[j], (UI64)m * D[j]);
          exact[j] += (UI64)m * D[j];
        }
      }
      for (UI32 j = 0; j < n; j++) {
        ASSERT_EQ(reduce_acc(acc[j]), (UI32)(exact[j] % p)) << j;
        ASSERT_EQ(acc[j], single[j]) << j;
      }
    }
  }
}

// The lane kernel adds a row, dense or by its offsets, to every lane with
// its own multiplier (0, 1, p - 1 or any), each lane as the single addition
// does it, wraps included; every variant gives the same accumulators.
TEST(LinearAlgebra, LaneAdditionMatchesTheSingleAddition) {
  std::mt19937_64 rng(9);
  for (UI32 p : {2147483659u, 4294967291u}) {
    std::vector<UI32> batch = {p};
    QUARN(Primes) = batch.data();
    context(0);
    const UI32 n = 23, span = 40;
    std::vector<UI32> off(n);
    for (UI32 t = 0; t < n; t++) off[t] = t * span / n + (t % 3 == 0);
    std::vector<LaneAxpy> variants = {lanes_axpy_scalar, lane_axpy};
    if (have_avx2()) variants.push_back(lanes_axpy_avx2);
    for (bool sparse : {false, true})
      for (LaneAxpy f : variants) {
        std::vector<Acc> acc((std::size_t)kLaneRows * span, ~Acc(0) - p), single = acc;
        std::vector<Wide> exact(acc.begin(), acc.end());
        for (int round = 0; round < 50; round++) {
          UI64 m[kLaneRows];
          for (UI32 l = 0; l < kLaneRows; l++) m[l] = l == 0 ? 0 : l == 1 ? 1 : l == 2 ? p - 1 : rng() % p;
          std::vector<Dom> c(n);
          for (auto& d : c) d = round == 0 ? p - 1 : (Dom)(rng() % p);
          f(acc.data(), m, c.data(), sparse ? off.data() : nullptr, n, ctx.wrap);
          for (UI32 t = 1; t < n; t++)
            for (UI32 l = 0; l < kLaneRows; l++) {
              std::size_t x = (std::size_t)kLaneRows * (sparse ? off[t] : t) + l;
              acc_add(single[x], m[l] * c[t]);
              exact[x] += m[l] * c[t];
            }
        }
        for (std::size_t x = 0; x < acc.size(); x++) {
          ASSERT_EQ(acc[x], single[x]) << x;
          ASSERT_EQ(reduce_acc(acc[x]), (UI32)(exact[x] % p)) << x;
        }
        for (UI32 t = 0; t < span; t++) ASSERT_EQ(acc[(std::size_t)kLaneRows * t], ~Acc(0) - p) << "lane 0 moved";
      }
  }
}

class RationalForm : public ::testing::Test {
 protected:
  void SetUp() { setup_engine(2, 0, {4294967291u}); }
  Dpol poly(const char* text) { return make_dpol(tesk::parse_poly(text, {"x0", "x1"}, 1, 100)); }
  // Terms kept in the order given, as a lex basis would have them.
  Dpol lex_poly(const char* text) {
    tesk::Poly p = tesk::parse_poly(text, {"x0", "x1"}, 1, 100);
    Dpol d = new_Dpol((UI32)p.size());
    for (UI32 i = 0; i < p.size(); i++) {
      std::vector<I32> e(p[i].exps.begin(), p[i].exps.end());
      QUARN(set_expos2)(d, i, e.data(), 2);
      d->monos[i] -= 1;
      coefs(d)[0][i] = (Dom)mpz_fdiv_ui(p[i].coef.get_mpz_t(), 4294967291u);
    }
    return d;
  }
};

TEST_F(RationalForm, ReplacesTailsByTheirRationalForm) {
  UI32 p = 4294967291u;
  // f = T^2 + 1 and x + T: T * f'/2 mod f = T^2 = -1.
  Dpol G[2] = {lex_poly("x0+x1"), lex_poly("x1^2+1")};
  apply_rr(G, 2);
  auto got = tesk::normalised_basis({from_dpol(G[0], 0)}, {"x0", "x1"}, p);
  EXPECT_EQ(got, std::vector<std::string>{"x0+" + std::to_string(p - 1)});
  // Degree 1: tails are constants and stay.
  Dpol H[2] = {lex_poly("x0+5"), lex_poly("x1+3")};
  apply_rr(H, 2);
  EXPECT_EQ(tesk::normalised_basis({from_dpol(H[0], 0)}, {"x0", "x1"}, p), std::vector<std::string>{"x0+5"});
}

TEST_F(RationalForm, RefusesBasesOutOfShape) {
  Dpol notred[2] = {lex_poly("x0+x1^2"), lex_poly("x1^2+1")};
  EXPECT_EQ(fatal_of([&] { apply_rr(notred, 2); }), "Pas une base reduite\n");
  Dpol nouni[1] = {lex_poly("x0+x1")};
  EXPECT_EQ(fatal_of([&] { apply_rr(nouni, 1); }), "Cannot find the univariate polynomial !\n");
  Dpol notshape[2] = {lex_poly("x0^2+x1"), lex_poly("x1^2+1")};
  EXPECT_NE(fatal_of([&] { apply_rr(notshape, 2); }).find("not in shape position"), std::string::npos);
}

}  // namespace
