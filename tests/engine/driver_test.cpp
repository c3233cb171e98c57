// The multi-modular driver's restart: a pass whose results disagree with
// the first pass is dropped and the computation starts again from a new
// first pass with new primes; after the last allowed restart the
// disagreement is the computation's error.
#include "driver.h"
#include "dpol_int.h"
#include "harness.h"

using namespace quarn_test;

QUARN_EXPORT quarn::Dpol_INT QUARN(creat_poly)(unsigned n);
QUARN_EXPORT void QUARN(set_coeff_gmp)(quarn::Dpol_INT p, unsigned i, mpz_srcptr g);
QUARN_EXPORT void QUARN(full_sort_poly2)(quarn::Dpol_INT p);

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
  std::string run(const tesk::System& sys, int batch) {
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
    self = this;
    first_batch = batch;
    // (No owning objects in the frames a fatal error unwinds.)
    std::string err = fatal_of([] {
      sQUARN_Comp_Desc desc{QUARN_COMPUTE_GBASIS, 0, 0};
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

}  // namespace
