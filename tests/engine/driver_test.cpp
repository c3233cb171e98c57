// The multi-modular driver's restart: a pass whose results disagree with
// the first pass is dropped and the computation starts again from a new
// first pass with new primes; after the last allowed restart the
// disagreement is the computation's error.  A pass that meets an unlucky
// prime runs again without that prime.
#include "driver.h"
#include "dpol_int.h"
#include "harness.h"
#include "platform/primes32.h"

using namespace quarn_test;

namespace {

// What the hook does to the pass results, and what it saw.
enum class Spoil { kNothing, kOneLaterPass, kEveryLaterPass };
enum class How { kDropATerm, kDropAResult };
Spoil spoil = Spoil::kNothing;
How how = How::kDropATerm;
std::vector<UI32>* passes_seen = new std::vector<UI32>;  // rel of each pass
UI32 first_shape = 0, spoilt_shape = 0;                  // the numbers the error quotes

void spoil_pass(Dpol* results, UI32* count, UI32 rel) {
  passes_seen->push_back(rel);
  if (rel == 0 || spoil == Spoil::kNothing || *count == 0) return;
  if (spoil == Spoil::kOneLaterPass && passes_seen->size() > 2) return;
  if (how == How::kDropAResult) {
    first_shape = *count;
    spoilt_shape = --*count;
    return;
  }
  Dpol r = results[0];
  first_shape = r->nb_terms;
  spoilt_shape = --r->nb_terms;  // the last term (the smallest monomial) goes
}

// The prime k places below the largest of the table (0: the largest).
unsigned long long top_prime(int k) { return quarn_primes32_table[kQuarnPrimes32Count - 1 - k]; }

class Restart : public ::testing::Test {
 protected:
  void SetUp() override {
    passes_seen->clear();
    spoil = Spoil::kNothing;
    pass_results_hook = spoil_pass;
  }
  void TearDown() override { pass_results_hook = nullptr; }

  // Sends the system as the host entries do and runs the driver on it with
  // a first batch of `batch` primes; returns the fatal error, or "".
  std::string run(const tesk::System& sys, int batch, I32 kind = QUARN_COMPUTE_GBASIS, I32 nb = 0) {
    use_test_host();
    QUARN(reset_memory)();
    QUARN(enter)();
    QUARN(init_urgent)(4, 2, "DRLDRL", kMaxiBase, 0);
    QUARN(init)(1, 1, 0, nullptr);
    names_ = variable_names((UI32)(sys.n1 + sys.n2));
    QUARN(reset_coeffs)(1);
    QUARN(reset_expos)((unsigned)sys.n1, (unsigned)sys.n2, names_);
    inputs_.clear();
    for (const auto& p : sys.polys) {
      Dpol_INT d = QUARN(creat_poly)((unsigned)p.size());
      for (std::size_t i = 0; i < p.size(); i++) {
        std::vector<I32> e(p[i].exps.begin(), p[i].exps.end());
        QUARN(set_expos2)(d, (unsigned)i, e.data(), (unsigned)e.size());
        QUARN(set_coeff_gmp)(d, (unsigned)i, p[i].coef.get_mpz_t());
      }
      QUARN(full_sort_poly2)(d);
      inputs_.push_back(d);
    }
    results_.assign(kMaxiBase, nullptr);
    static Restart* self;
    static int first_batch;
    static I32 the_kind, the_nb;
    self = this;
    first_batch = batch;
    the_kind = kind;
    the_nb = nb;
    // (No owning objects in the frames a fatal error unwinds.)
    std::string err = fatal_of([] {
      sQUARN_Comp_Desc desc{the_kind, the_nb, 0};
      double t;
      self->count_ = QUARN(groebner)(self->inputs_.data(), (unsigned)self->inputs_.size(), self->results_.data(), 1,
                                     0, &t, 0, first_batch, 0, &desc);
    });
    QUARN(exit)();
    return err;
  }

  std::vector<tesk::Poly> basis() const {
    std::vector<tesk::Poly> out;
    for (UI32 i = 0; i < count_; i++) {
      tesk::Poly p;
      Dpol_INT r = results_[i];
      for (UI32 t = 0; t < r->nb_terms; t++) {
        tesk::Term term;
        term.coef = mpz_class(&cells(r)[t]);
        for (UI32 j = 0; j < nb_of_affine_variables; j++) term.exps.push_back((int)extraire_Expos(r->monos[t] + 1, j));
        p.push_back(term);
      }
      out.push_back(p);
    }
    return out;
  }

  const char* const* names_ = nullptr;
  std::vector<Dpol_INT> inputs_, results_;
  UI32 count_ = 0;
};

// The first passes of the computation: rel 0 each time it starts again.
UI32 starts() { return (UI32)std::count(passes_seen->begin(), passes_seen->end(), 0u); }

TEST_F(Restart, AShapeThatDisagreesOnceStartsAgainAndGivesTheBasis) {
  tesk::System sys = read_data("katsura4.in");
  auto want = tesk::normalised_basis(read_basis("katsura4.gb", sys.vars), sys.vars, 0);
  for (How h : {How::kDropATerm, How::kDropAResult})
    for (int batch : {1, 8}) {
      passes_seen->clear();
      spoil = Spoil::kOneLaterPass;
      how = h;
      ASSERT_EQ(run(sys, batch), "") << "batch " << batch;
      // Pass 0 is a first pass, pass 1 disagrees, pass 2 is a first pass again.
      ASSERT_GE(passes_seen->size(), 4u);
      EXPECT_EQ((*passes_seen)[1], 1u);
      EXPECT_EQ((*passes_seen)[2], 0u) << "the disagreeing pass was kept";
      EXPECT_EQ(starts(), 2u);
      EXPECT_EQ(tesk::normalised_basis(basis(), sys.vars, 0), want) << "batch " << batch;
    }
  // Without disagreement there is one first pass.
  passes_seen->clear();
  spoil = Spoil::kNothing;
  ASSERT_EQ(run(sys, 2), "");
  EXPECT_EQ(starts(), 1u);
  EXPECT_EQ(tesk::normalised_basis(basis(), sys.vars, 0), want);
}

TEST_F(Restart, DisagreeingAfterTheLastRestartIsTheError) {
  tesk::System sys = read_data("katsura3.in");
  struct Case {
    How how;
    const char* format;
  };
  for (Case c : {Case{How::kDropATerm, "Tailles incompatibles: %u %u\n"},
                 Case{How::kDropAResult, "pas le meme nombre de polynomes %u %u\n"}}) {
    passes_seen->clear();
    spoil = Spoil::kEveryLaterPass;
    how = c.how;
    std::string err = run(sys, 2);
    char want[128];
    std::snprintf(want, sizeof want, c.format, first_shape, spoilt_shape);
    EXPECT_EQ(err, want);
    EXPECT_EQ(starts(), kMaxRestarts + 1);
    EXPECT_EQ(passes_seen->back(), 1u);
  }
}

// Passes of the given rel.
UI32 passes_of(UI32 rel) { return (UI32)std::count(passes_seen->begin(), passes_seen->end(), rel); }

// A prime of a batch that makes a row of a step vanish, or lead further
// right, or (the first prime of the batch) lead further left than the
// others: the pass runs again without it and the computation gives the
// basis (the bases of an independent system).  Batches of 8 take the 8
// largest primes first, the first prime of the batch being the smallest;
// with batches of 2, the second pass takes the third and fourth largest,
// and the first pass leaves p y + q z and p x^2 - q z (p, q near 2^32) to
// be lifted with them.
TEST_F(Restart, AnUnluckyPrimeIsDroppedAndThePassRunsAgainWithoutIt) {
  auto prime = [](int from_top) { return std::to_string(top_prime(from_top)); };
  auto plus_1 = [](int from_top) { return std::to_string(top_prime(from_top) + 1); };
  struct Case {
    std::vector<std::string> texts;
    int batch;
    UI32 dropped_rel;
    std::vector<std::string> basis;
  };
  const std::vector<Case> cases = {
      {{"x+y", "x+" + plus_1(0) + "*y"}, 8, 0, {"y", "x"}},
      {{"x^2+y", "x^2+" + plus_1(0) + "*y+z"}, 8, 0, {prime(0) + "*y+z", prime(0) + "*x^2-z"}},
      {{"x^2+y+z", "x^2+" + plus_1(7) + "*y+2*z"},
       8,
       0,
       {prime(7) + "*y+z", prime(7) + "*x^2+" + std::to_string(top_prime(7) - 1) + "*z"}},
      {{"x^2+y", "x^2+" + plus_1(2) + "*y+" + prime(9) + "*z"},
       2,
       1,
       {prime(2) + "*y+" + prime(9) + "*z", prime(2) + "*x^2-" + prime(9) + "*z"}},
  };
  for (const Case& c : cases) {
    tesk::System sys;
    sys.vars = {"x", "y", "z"};
    sys.n1 = 3;
    for (const std::string& text : c.texts) sys.polys.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
    std::vector<tesk::Poly> want;
    for (const std::string& text : c.basis) want.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
    passes_seen->clear();
    ASSERT_EQ(run(sys, c.batch), "") << c.texts[1];
    EXPECT_EQ(tesk::normalised_basis(basis(), sys.vars, 0), tesk::normalised_basis(want, sys.vars, 0)) << c.texts[1];
    EXPECT_EQ(passes_of(c.dropped_rel), 2u) << c.texts[1];
    EXPECT_EQ(starts(), c.dropped_rel == 0 ? 2u : 1u) << c.texts[1];
  }
}

// A computation that goes on to the change of ordering leaves it out in a
// pass that met an unlucky prime: modulo that prime the basis is not the
// others' (here the 6th prime of the first batch; the minimal polynomial
// from an independent system's eliminant).
TEST_F(Restart, AnUnluckyPrimeIsDroppedBeforeTheChangeOfOrdering) {
  tesk::System sys;
  sys.vars = {"x0", "x1", "x2"};
  sys.n1 = 3;
  std::string p = std::to_string(top_prime(2));
  auto plus = [&](int c) { return std::to_string(std::stoull(p) + (unsigned long long)c); };
  for (std::string text : {std::string("-9*x0^2*x1-20*x0*x1*x2+30*x0*x2^2+8*x2^3"),
                           std::string("26*x0*x1+6*x1^2-2*x1*x2+3*x0+12*x2"),
                           std::string("26*x0*x1*x2-29*x1*x2^2-3*x2^3-24*x0"),
                           "-9*x0^2*x1-40*x0*x1*x2+" + plus(30) + "*x0*x2^2+" + plus(8) + "*x2^3"})
    sys.polys.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
  passes_seen->clear();
  ASSERT_EQ(run(sys, 8, QUARN_COMPUTE_MINPOLY), "");
  std::vector<tesk::Poly> want = {tesk::parse_poly("x2^3", sys.vars, 1, 1000)};
  EXPECT_EQ(tesk::normalised_basis(basis(), sys.vars, 0), tesk::normalised_basis(want, sys.vars, 0));
  EXPECT_EQ(passes_of(0), 2u);
}

// The normal-form kinds when the first prime p of the first batch makes
// the row of x + (p + 1) y vanish against x + y: the other primes never
// reduce that row, and modulo them the target x + (p + 1) y keeps p y as
// its normal form by x + y alone, modulo p none.  The first pass finds p
// unlucky and runs again without it; kind 7 then gives the basis x, y and
// kind 6 the normal form 0 (an independent system's results).  With a
// first batch of 1, p is the batch: the checking pass starts again.
TEST_F(Restart, AFirstPrimeThatMakesARowVanishIsDroppedBeforeTheNormalForms) {
  struct Case {
    int batch;
    I32 kind;
    std::vector<std::string> results;
  };
  const std::vector<Case> cases = {{8, QUARN_COMPUTE_GBASIS_NF_RECOMPUTE, {"y", "x"}},
                                   {2, QUARN_COMPUTE_GBASIS_NF_RECOMPUTE, {"y", "x"}},
                                   {40, QUARN_COMPUTE_GBASIS_NF_RECOMPUTE, {"y", "x"}},
                                   {1, QUARN_COMPUTE_GBASIS_NF_RECOMPUTE, {"y", "x"}},
                                   {8, QUARN_COMPUTE_GBASIS_NF, {"1", "0"}},
                                   {2, QUARN_COMPUTE_GBASIS_NF, {"1", "0"}}};
  for (const Case& c : cases) {
    tesk::System sys;
    sys.vars = {"x", "y"};
    sys.n1 = 2;
    std::string p1 = std::to_string(top_prime(c.batch - 1) + 1);
    for (std::string text : {"x+" + p1 + "*y", std::string("x+y"), "x+" + p1 + "*y"})
      sys.polys.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
    passes_seen->clear();
    ASSERT_EQ(run(sys, c.batch, c.kind, 1), "") << c.batch << " kind " << c.kind;
    std::vector<tesk::Poly> got = basis(), want;
    for (const std::string& text : c.results) want.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
    if (c.kind == QUARN_COMPUTE_GBASIS_NF) {
      std::vector<std::string> texts;
      for (const tesk::Poly& q : got) texts.push_back(tesk::format_poly(q, sys.vars));
      EXPECT_EQ(texts, c.results) << c.batch;
    } else {
      EXPECT_EQ(tesk::normalised_basis(got, sys.vars, 0), tesk::normalised_basis(want, sys.vars, 0)) << c.batch;
    }
    ASSERT_GE(passes_seen->size(), 2u);
    EXPECT_EQ((*passes_seen)[1], c.batch == 1 ? 1u : 0u) << "batch " << c.batch << " kind " << c.kind;
  }
}

// Kind 7 where the basis x - 65536 y has one shape for every prime but
// the normal form of the target 65536 x - d y is p y with p = 2^32 - d a
// prime of the batch (the 6th of the first batch of 8, the first of a
// batch of 2): modulo p the normal form is 0 while the other primes add
// it.  The pass runs again without p, and gives the basis x, y (an
// independent system's), the normal form being 4294967161 y for d = 135.
TEST_F(Restart, ANormalFormWhoseLeadingCoefficientAPrimeDividesDropsThatPrime) {
  for (auto [batch, d] : std::vector<std::pair<int, int>>{{8, 135}, {2, 5}, {2, 17}}) {
    tesk::System sys;
    sys.vars = {"x", "y"};
    sys.n1 = 2;
    for (std::string text : {"65536*x-" + std::to_string(d) + "*y", std::string("x-65536*y")})
      sys.polys.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
    passes_seen->clear();
    ASSERT_EQ(run(sys, batch, QUARN_COMPUTE_GBASIS_NF_RECOMPUTE, 1), "") << "batch " << batch << " d " << d;
    std::vector<tesk::Poly> want = {tesk::parse_poly("x", sys.vars, 1, 1000), tesk::parse_poly("y", sys.vars, 1, 1000)};
    EXPECT_EQ(tesk::normalised_basis(basis(), sys.vars, 0), tesk::normalised_basis(want, sys.vars, 0)) << d;
    EXPECT_EQ(passes_of(0), 2u) << d;
  }
}

// A first prime of a later pass that makes a row vanish, or lead further
// right, than the record of the first pass says (which every prime of the
// first batch agreed on) is unlucky: that pass runs again without it,
// instead of the computation starting again.  With batches of 1 the second
// pass (the second largest prime) checks the record; z - 1/q (q = 2^40 +
// 15) takes the computation to a fourth pass, which replays the record
// with the fourth largest prime alone, modulo which x + (p + 1) y vanishes
// against x + y (the bases of an independent system).
TEST_F(Restart, AnUnluckyFirstPrimeOfALaterPassIsDropped) {
  struct Case {
    std::vector<std::string> texts;
    UI32 rel;  // of the pass that runs again
    std::vector<std::string> basis;
  };
  std::string p1 = std::to_string(top_prime(1));
  const std::vector<Case> cases = {
      {{"x+y", "x+" + std::to_string(top_prime(1) + 1) + "*y"}, 1, {"y", "x"}},
      {{"x^2+y", "x^2+" + std::to_string(top_prime(1) + 1) + "*y+z"}, 1, {p1 + "*y+z", p1 + "*x^2-z"}},
      {{"x+y", "x+" + std::to_string(top_prime(3) + 1) + "*y", "1099511627791*z-1"},
       3,
       {"y", "x", "1099511627791*z-1"}},
  };
  for (const Case& c : cases) {
    tesk::System sys;
    sys.vars = {"x", "y", "z"};
    sys.n1 = 3;
    for (const std::string& text : c.texts) sys.polys.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
    std::vector<tesk::Poly> want;
    for (const std::string& text : c.basis) want.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
    passes_seen->clear();
    ASSERT_EQ(run(sys, 1), "") << c.texts[1];
    EXPECT_EQ(tesk::normalised_basis(basis(), sys.vars, 0), tesk::normalised_basis(want, sys.vars, 0)) << c.texts[1];
    EXPECT_EQ(starts(), 1u) << c.texts[1];
    EXPECT_EQ(passes_of(c.rel), 2u) << c.texts[1];
  }
}

// The ideal of the points (0, 0), (1, p), (2, 1) for a prime p among the
// first primes, given by combinations of its degree basis (x > y) in which
// p divides no coefficient.  Modulo p two of the points share y = 0: the
// degree basis keeps its shape, but the minimal polynomial of y there has
// degree 2 instead of y (y - 1) (y - p).  The prime is dropped and the
// lex kinds give what an independent system gives: that eliminant, the
// lex basis of the (radical) ideal, whose other element p (p - 1) x +
// (2p - 1) y^2 - (2p^2 - 1) y is the first degree basis element, and its
// rational form x - y^2 + (2p + 1)/3 y.  p is the
// 6th or the first prime of a batch of 8 (the others tell), or the lone
// prime of a first batch of 1, for which the change of ordering fails:
// the next prime tells that it was unlucky.
std::vector<std::string> points_sharing_y_modulo(mpz_class p) {
  mpz_class a = 2 * p - 1;
  auto lin = [](mpz_class cx, mpz_class cy) {
    return (cx >= 0 ? "+" : "") + cx.get_str() + "*x" + (cy >= 0 ? "+" : "") + cy.get_str() + "*y";
  };
  return {a.get_str() + "*x^2+" + a.get_str() + "*y^2" + lin(p * p - 5 * p + 1, 3 - 2 * p * p),
          a.get_str() + "*x^2+" + a.get_str() + "*x*y" + lin(1 - 5 * p, 4 - 2 * p),
          a.get_str() + "*x^2+" + a.get_str() + "*x*y+" + a.get_str() + "*y^2" +
              lin(p * p - 6 * p + 1, 5 - 2 * p - 2 * p * p)};
}

TEST_F(Restart, APrimeWhoseMinimalPolynomialLosesDegreeIsDropped) {
  for (auto [batch, from_top] : std::vector<std::pair<int, int>>{{8, 5}, {8, 7}, {1, 0}}) {
    mpz_class p = (unsigned long)top_prime(from_top);
    tesk::System sys;
    sys.vars = {"x", "y"};
    sys.n1 = 2;
    for (const std::string& text : points_sharing_y_modulo(p)) sys.polys.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
    tesk::Poly eliminant = tesk::parse_poly("y^3-" + mpz_class(p + 1).get_str() + "*y^2+" + p.get_str() + "*y", sys.vars, 1, 1000);
    tesk::Poly other = tesk::parse_poly(mpz_class(p * (p - 1)).get_str() + "*x+" + mpz_class(2 * p - 1).get_str() + "*y^2-" +
                                            mpz_class(2 * p * p - 1).get_str() + "*y",
                                        sys.vars, 1, 1000);
    tesk::Poly rational = tesk::parse_poly("3*x-3*y^2+" + mpz_class(2 * p + 1).get_str() + "*y", sys.vars, 1, 1000);
    struct Kind {
      I32 kind;
      std::vector<tesk::Poly> want;
    };
    for (const Kind& k : {Kind{QUARN_COMPUTE_MINPOLY, {eliminant}}, Kind{QUARN_COMPUTE_RADICAL_STRATEG1, {eliminant, other}},
                          Kind{QUARN_COMPUTE_RADICAL_STRATEG2, {eliminant, rational}}}) {
      passes_seen->clear();
      ASSERT_EQ(run(sys, batch, k.kind), "") << "batch " << batch << " p " << p.get_str() << " kind " << k.kind;
      EXPECT_EQ(tesk::normalised_basis(basis(), sys.vars, 0), tesk::normalised_basis(k.want, sys.vars, 0))
          << "batch " << batch << " p " << p.get_str() << " kind " << k.kind;
      EXPECT_EQ(passes_of(0), 2u) << "batch " << batch << " kind " << k.kind;
    }
  }
}

// The second radical strategy localised on products of lines through a
// few points, two of them with last coordinates a and a + p, p one of the
// largest primes.  The results: the rational form of the points left
// (from an independent system's lex basis).  With a first batch of 1, the
// first passes have one prime each.
// - unlucky_localised: a = 3, p the second largest prime, localised by
//   (x2 - 3)(x2 - 3 - p); the second pass has p alone, modulo which the
//   minimal polynomial of x2 has lost a degree and the localising
//   polynomial no longer divides it: another prime tells.
// - unlucky_localised_restart: a = 1, p the largest prime, localised by
//   x2 - 1; the first pass has p alone, and nothing there shows it
//   unlucky: the normal form added and the basis recomputed with it
//   follow p.  The second pass does not reduce the same rows as the
//   first in that basis, which no prime of its own is to blame for: the
//   computation starts again.
TEST_F(Restart, ALocalisationWithALoneUnluckyPrimeIsComputedAgain) {
  struct Case {
    const char* file;
    std::vector<std::string> results;
  };
  for (const Case& c : {Case{"unlucky_localised.in", {"x2-2", "x1+2", "x0+2"}},
                        Case{"unlucky_localised_restart.in",
                             {"x2^2-4294967290*x2-8589934584", "2*x1-x2+4294967292", "2*x0-5*x2+17179869166"}}}) {
    tesk::System sys = read_data(c.file);
    std::vector<tesk::Poly> want;
    for (const std::string& text : c.results) want.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
    for (int batch : {1, 8}) {
      passes_seen->clear();
      ASSERT_EQ(run(sys, batch, QUARN_COMPUTE_RADICAL_STRATEG2, 1), "") << c.file << " " << batch;
      EXPECT_EQ(tesk::normalised_basis(basis(), sys.vars, 0), tesk::normalised_basis(want, sys.vars, 0))
          << c.file << " " << batch;
    }
  }
}

// The square-free rational form of an ideal that is not radical goes
// through the server library's own basis of the radical, over the primes
// of the batch.  There a coefficient of the ideal below that p alone
// cancels (p the first prime of the first batch, in the last input's
// coefficients p + 7, p + 58, p + 17) has to be inverted: p is unlucky,
// and dropped.  The radical is the origin, (x0, x1, x2, x3) (an
// independent system's).
TEST_F(Restart, ACoefficientThatOnePrimeCancelsInTheRadicalDropsThatPrime) {
  unsigned long long p = top_prime(7);
  auto plus = [p](int c) { return std::to_string(p + (unsigned long long)c); };
  tesk::System sys;
  sys.vars = {"x0", "x1", "x2", "x3"};
  sys.n1 = 4;
  for (std::string text : {std::string("-24*x0*x1+7*x0*x3+29*x1^2+17*x2^2"), std::string("25*x0^2-28*x1*x3-10*x3^2"),
                           std::string("-21*x0*x1+9*x0*x2-14*x1*x3+17*x3^2"),
                           std::string("24*x1^2-26*x1*x3+17*x2^2+11*x2*x3-23*x2-28*x3"),
                           "-24*x0*x1+" + plus(7) + "*x0*x3+" + plus(58) + "*x1^2+" + plus(17) + "*x2^2"})
    sys.polys.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
  std::vector<tesk::Poly> want;
  for (const char* text : {"x0", "x1", "x2", "x3"}) want.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
  passes_seen->clear();
  ASSERT_EQ(run(sys, 8, QUARN_COMPUTE_RRFORM_SQFR), "");
  EXPECT_EQ(tesk::normalised_basis(basis(), sys.vars, 0), tesk::normalised_basis(want, sys.vars, 0));
  EXPECT_EQ(passes_of(0), 2u);
}

// A lone prime for which the change of ordering fails may be unlucky; when
// the next prime fails too, the failure is the input's: (x^2 - 1, y^2 - 1)
// is not in shape position.
TEST_F(Restart, AChangeOfOrderingThatFailsForTwoLonePrimesIsTheError) {
  tesk::System sys;
  sys.vars = {"x", "y"};
  sys.n1 = 2;
  for (const char* text : {"x^2-1", "y^2-1"}) sys.polys.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
  for (int batch : {1, 8}) {
    std::string p = std::to_string(top_prime(batch == 1 ? 1 : 7));
    EXPECT_EQ(run(sys, batch, QUARN_COMPUTE_RRFORM),
              "chg_order: the sparse FGLM failed modulo " + p +
                  " (an ideal not in shape position, or not radical without the square-free form)\n")
        << batch;
  }
}

// Kind 6 gives each normal form with its common denominator d as the pair
// d, d NF, and kind 10 the inputs themselves: the lifted integers are the
// values (times d), not a multiple of them.  A polynomial of one term
// lifts from the first prime alone to a wrong small fraction (100000 is no
// residue below the bound of one prime), which the next prime must not
// confirm (an independent system gives the normal forms 100000 x, and
// (100000/7) y by 7 x - y).
TEST_F(Restart, AResultOfOneTermIsConfirmedByItsValues) {
  struct Case {
    I32 kind;
    std::vector<std::string> texts, results;
  };
  for (const Case& c : {Case{QUARN_COMPUTE_GBASIS_NF, {"100000*x", "y"}, {"1", "100000*x"}},
                        Case{QUARN_COMPUTE_GBASIS_NF, {"100000*x", "7*x-y"}, {"7", "100000*y"}},
                        Case{QUARN_COMPUTE_NOP, {"100000*x", "7*x-y"}, {"100000*x", "7*x-y"}}})
    for (int batch : {1, 2}) {
      tesk::System sys;
      sys.vars = {"x", "y"};
      sys.n1 = 2;
      for (const std::string& text : c.texts) sys.polys.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
      ASSERT_EQ(run(sys, batch, c.kind, 1), "");
      std::vector<std::string> texts;
      for (const tesk::Poly& q : basis()) texts.push_back(tesk::format_poly(q, sys.vars));
      EXPECT_EQ(texts, c.results) << c.texts[1] << " batch " << batch;
    }
}

// With every prime of the table in the batch, none is left to replace an
// unlucky one: the computation ends with what that prime met.
TEST_F(Restart, AnUnluckyPrimeThatNoPrimeCanReplaceIsTheError) {
  tesk::System sys;
  sys.vars = {"x", "y"};
  sys.n1 = 2;
  std::string p = std::to_string(top_prime(0));
  for (std::string text : {std::string("x+y"), "x+" + std::to_string(std::stoull(p) + 1) + "*y"})
    sys.polys.push_back(tesk::parse_poly(text, sys.vars, 1, 1000));
  EXPECT_EQ(run(sys, (int)kQuarnPrimes32Count), "Mauvais nombre premier p=" + p + "\n");
}

}  // namespace
