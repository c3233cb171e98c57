// Reduced Groebner bases modulo a batch of primes: against the reference
// bases and through the reduction trace; the reduction with the reciprocal.
#include <unistd.h>

#include <algorithm>
#include <random>

#include "platform/primes32.h"
#include "f4.h"
#include "harness.h"
#include "linalg_kernels.h"
#include "linalg_lanes.h"
#include "linalg_primes.h"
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

// The engine set up for a system modulo the batch of primes, its inputs in
// F, as every pass of the driver starts.
void prepare_system(const tesk::System& sys, const std::vector<UI32>& primes, int trace_mode, std::vector<Dpol>& F) {
  setup_engine((unsigned)sys.n1, (unsigned)sys.n2, primes);
  set_new_symb(0);
  F.clear();
  for (const auto& p : sys.polys) F.push_back(make_dpol(p));
  for (Dpol& f : F) set_hash(f);
  simul_write = trace_mode;
  want_automatique = 0;
  nb_of_renormed = 0;
  reset_simulation();
  trace_mismatch = 0;
  want_mingbasis_strong = 1;
}

// The reduced basis of a system modulo the batch of primes, in G (the
// caller owns F and G, so that a fatal error leaves nothing behind).
UI32 modular_gbasis(const tesk::System& sys, const std::vector<UI32>& primes, int trace_mode, std::vector<Dpol>& F,
                    std::vector<Dpol>& G) {
  prepare_system(sys, primes, trace_mode, F);
  G.assign(kMaxiBase, nullptr);
  double t;
  return gbasis(F.data(), (UI32)F.size(), G.data(), &t);
}

// The reduced basis of a system modulo each prime of the batch, normalised.
std::vector<std::vector<std::string>> modular_bases(const tesk::System& sys, const std::vector<UI32>& primes,
                                                    int trace_mode) {
  std::vector<Dpol> F, G;
  UI32 n = modular_gbasis(sys, primes, trace_mode, F, G);
  std::vector<std::vector<std::string>> out;
  for (UI32 k = 0; k < primes.size(); k++) {
    std::vector<tesk::Poly> basis;
    for (UI32 i = 0; i < n; i++) basis.push_back(from_dpol(G[i], k));
    out.push_back(tesk::normalised_basis(basis, sys.vars, primes[k]));
  }
  return out;
}

// Three passes over a system: recording the trace with n primes, replaying
// it with n others and checking it with n - 1 others again; their bases,
// the trace recorded and the mismatch flag.
auto three_passes(const tesk::System& sys, int n) {
  std::vector<std::vector<std::vector<std::string>>> bases;
  bases.push_back(modular_bases(sys, top_primes(n), kTraceRecord));
  std::string trace = simul_string ? simul_string : "";
  bases.push_back(modular_bases(sys, top_primes(n, 20), kTraceReplay));
  bases.push_back(modular_bases(sys, top_primes(n - 1, 40), kTraceCheck));
  int mismatch = trace_mismatch;
  return std::make_tuple(bases, trace, mismatch);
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
// stood when the computation began, the new basis and nothing else.  The
// pages of the steps' matrices, above the step zone's bump pointer, have
// gone back to the system (they read as zeros).
TEST(ModularBases, TheInterReducedBasisTakesThePlaceOfTheBasisItReduces) {
  for (const char* name : {"katsura6", "cyclic5", "noon3"}) {
    tesk::System sys = read_data(std::string(name) + ".in");
    std::vector<Dpol> F;
    prepare_system(sys, top_primes(4), kTraceRecord, F);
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
    const std::uintptr_t page = (std::uintptr_t)sysconf(_SC_PAGESIZE);
    const char* from = (const char*)(((std::uintptr_t)zone_slots[0].bignum_tas + page - 1) & ~(page - 1));
    const char* to = std::min(from + 64 * page, (const char*)zone_slots[0].bot_bignum_tas);
    EXPECT_EQ(std::count(from, to, 0), to - from) << name;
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
      return three_passes(sys, 3);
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

// The other primes of a batch reduced several at a time give what one at a
// time gives: the same bases and trace recording, replaying and checking,
// for sweeps of two, three and eight primes (a batch of twelve leaves a
// shorter last sweep), with the kernel chosen for the processor and the
// scalar one.
TEST(ModularBases, PrimeSweepsGiveWhatOnePrimeAtATimeGives) {
  const PrimeLaneAxpy chosen = prime_lane_axpy;
  const UI32 kept = prime_lanes;
  struct Way {
    UI32 lanes;
    PrimeLaneAxpy kernel;
  };
  const std::vector<Way> ways = {{2, chosen}, {3, chosen}, {kPrimeLanes, chosen}, {kPrimeLanes, prime_lanes_axpy_scalar}};
  for (const char* name : {"katsura6", "cyclic5", "noon3", "eco5"}) {
    tesk::System sys = read_data(std::string(name) + ".in");
    auto run = [&](UI32 lanes, PrimeLaneAxpy kernel) {
      prime_lanes = lanes;
      prime_lane_axpy = kernel;
      return three_passes(sys, 12);
    };
    auto alone = run(0, chosen);
    for (const Way& w : ways) EXPECT_EQ(run(w.lanes, w.kernel), alone) << name << " sweeps of " << w.lanes;
  }
  prime_lanes = kept;
  prime_lane_axpy = chosen;
}

// A prime of a sweep that gives a row another shape than the first prime
// does is left to the one-prime reduction, which finds which of the two is
// unlucky and notes it for the driver, the computation going on: the row
// vanishes modulo prime 5 only, or its leading term vanishes modulo prime
// 5 only (its leading column comes later there), or an earlier term
// vanishes modulo prime 0 only (the other primes' leading column comes
// earlier: prime 0 is unlucky, prime 1 the first that shows it).  The
// message is what stands for the prime when no other can replace it.
TEST(ModularBases, AnUnluckyPrimeOfASweepIsFoundAsAlone) {
  std::vector<UI32> primes = top_primes(8);
  std::string p5_plus_1 = std::to_string((unsigned long long)primes[5] + 1), p0 = std::to_string(primes[0]);
  struct Case {
    std::vector<std::string> texts;
    UI32 unlucky;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"x+y", "x+" + p5_plus_1 + "*y"}, 5, "Mauvais nombre premier p=" + std::to_string(primes[5]) + "\n"},
      {{"x^2+y", "x^2+" + p5_plus_1 + "*y+z"}, 5, "p[5]=" + std::to_string(primes[5]) + "\n"},
      {{"x^2+z", "x^2+" + p0 + "*y+2*z"}, 0, "p[1]=" + std::to_string(primes[1]) + "\n"}};
  const UI32 kept = prime_lanes;
  for (const Case& c : cases) {
    tesk::System sys;
    sys.vars = {"x", "y", "z"};
    sys.n1 = 3;
    for (const std::string& text : c.texts) sys.polys.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
    std::vector<std::string> messages;
    std::vector<Dpol> F, G;
    for (UI32 lanes : {0u, kPrimeLanes}) {
      prime_lanes = lanes;
      clear_unlucky_prime();
      EXPECT_EQ(fatal_of([&] { modular_gbasis(sys, primes, kTraceRecord, F, G); }), "") << c.texts[1];
      EXPECT_EQ(unlucky_prime, primes[c.unlucky]) << c.texts[1] << " lanes " << lanes;
      messages.push_back(unlucky_prime_message());
    }
    EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
    EXPECT_EQ(messages[1], messages[0]) << c.texts[1];
  }
  prime_lanes = kept;
  clear_unlucky_prime();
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

// A pivot record whose width is changed by one: a row that leads further
// left than its record shows the record wrong, one that leads further
// right shows the prime that reduces it unlucky (the rank modulo a prime
// is never above the rank over the rationals); both when checking and
// when replaying.
TEST(ModularBases, AReplayThatMeetsADifferentRowIsReported) {
  tesk::System sys = read_data("katsura4.in");
  modular_bases(sys, top_primes(1), kTraceRecord);
  const std::string trace = simul_string;
  // A record +n whose neighbours n - 1 and n + 1 have as many digits.
  std::size_t at = 0, len = 0;
  UI32 n = 0;
  for (std::size_t plus = trace.find('+'); plus != std::string::npos && !len; plus = trace.find('+', plus + 1)) {
    std::size_t e = plus + 1;
    while (e < trace.size() && trace[e] >= '0' && trace[e] <= '9') e++;
    n = (UI32)std::stoul(trace.substr(plus + 1, e - plus - 1));
    if (n >= 2 && std::to_string(n - 1).size() == e - plus - 1 && std::to_string(n + 1).size() == e - plus - 1) {
      at = plus + 1;
      len = e - at;
    }
  }
  ASSERT_NE(len, 0u);
  std::vector<UI32> other = top_primes(1, 5);
  for (int mode : {kTraceCheck, kTraceReplay})
    for (UI32 recorded : {n - 1, n + 1}) {
      std::string t = trace;
      t.replace(at, len, std::to_string(recorded));
      std::copy(t.begin(), t.end(), simul_string);
      clear_unlucky_prime();
      modular_bases(sys, other, mode);
      EXPECT_EQ(trace_mismatch, recorded < n ? 1 : 0) << "mode " << mode << " record " << recorded << " for " << n;
      EXPECT_EQ(unlucky_prime, recorded < n ? 0u : other[0]) << "mode " << mode;
    }
  std::copy(trace.begin(), trace.end(), simul_string);
  clear_unlucky_prime();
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
// The kernels of the prime sweeps, each lane with its own prime and wrap
// and its own residue array, against acc_add per lane and exact sums;
// accumulators start high so that they wrap, and a lane with multiplier 0
// does not move.
TEST(LinearAlgebra, PrimeLaneAdditionMatchesTheSingleAddition) {
  std::mt19937_64 rng(11);
  std::vector<UI32> batch = top_primes(kPrimeLanes);
  batch[1] = 2147483659u;
  QUARN(Primes) = batch.data();
  const UI32 n = 23, span = 40;
  std::vector<UI32> off(n);
  for (UI32 t = 0; t < n; t++) off[t] = t * span / n + (t % 3 == 0);
  UI64 wrap[kPrimeLanes];
  for (UI32 l = 0; l < kPrimeLanes; l++) wrap[l] = context_of(l).wrap;
  std::vector<PrimeLaneAxpy> variants = {prime_lanes_axpy_scalar, prime_lane_axpy};
  if (have_avx2()) variants.push_back(prime_lanes_axpy_avx2);
  for (bool sparse : {false, true})
    for (PrimeLaneAxpy f : variants) {
      std::vector<Acc> acc((std::size_t)kPrimeLanes * span), single;
      for (std::size_t x = 0; x < acc.size(); x++) acc[x] = ~Acc(0) - batch[x % kPrimeLanes];
      single = acc;
      std::vector<Wide> exact(acc.begin(), acc.end());
      for (int round = 0; round < 50; round++) {
        UI64 m[kPrimeLanes];
        std::vector<std::vector<Dom>> c(kPrimeLanes, std::vector<Dom>(n));
        const Dom* cp[kPrimeLanes];
        for (UI32 l = 0; l < kPrimeLanes; l++) {
          UI32 p = batch[l];
          m[l] = l == 0 ? 0 : l == 1 ? 1 : l == 2 ? p - 1 : rng() % p;
          for (auto& d : c[l]) d = round == 0 ? p - 1 : (Dom)(rng() % p);
          cp[l] = c[l].data();
        }
        f(acc.data(), m, cp, sparse ? off.data() : nullptr, n, wrap);
        for (UI32 t = 1; t < n; t++)
          for (UI32 l = 0; l < kPrimeLanes; l++) {
            std::size_t x = (std::size_t)kPrimeLanes * (sparse ? off[t] : t) + l;
            acc_add(single[x], m[l] * c[l][t], wrap[l]);
            exact[x] += m[l] * c[l][t];
          }
      }
      for (std::size_t x = 0; x < acc.size(); x++) {
        UI32 l = (UI32)(x % kPrimeLanes);
        PrimeContext pc = context_of(l);
        ASSERT_EQ(acc[x], single[x]) << x;
        ASSERT_EQ(reduce_acc_mod(acc[x], pc.p, pc.inv), (UI32)(exact[x] % pc.p)) << x;
      }
      for (UI32 t = 0; t < span; t++) ASSERT_EQ(acc[(std::size_t)kPrimeLanes * t], ~Acc(0) - batch[0]) << "lane 0 moved";
    }
}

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
