// Buchberger's algorithm with the sugar strategy: progress text, bases
// against the reference cases, the early exits and their status, the
// elimination filter, and the history files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "algo_support.h"

namespace {

class Sugar_Test : public Algo_Test {
 protected:
  void TearDown() override {
    unsetenv("EXITDIM0");
    want_cste = FALSE;
    want_compute_nb_sol = TRUE;
    Algo_Test::TearDown();
  }
  // The reduced basis of the texts by the driver, as a set of monic texts.
  std::set<std::string> basis(std::initializer_list<const char*> input) {
    List r = GC_groebner__BigDexp__VGF_d(polys(input));
    std::set<std::string> s = monic_set(r);
    kill_all_List_DMP__BigDexp__VGF(r);
    return s;
  }
};

TEST_F(Sugar_Test, ProgressTextAndBasisOfASmallSystem) {
  use(1, 2);
  want_quiet = FALSE;
  log();
  List r = GC_groebner__BigDexp__VGF_d(polys({"x0^2+x1^2-5", "x0*x1-2"}));
  const std::string text = std::regex_replace(log(), std::regex(R"(\(\d+\.\d\d sec\))"), "(T sec)");
  EXPECT_NE(text.find("[3]+|x1^3||4|[4]*\nEnd of gbasis computation (T sec)!\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nEnd of minimal gbasis computation !\n"), std::string::npos) << text;
  EXPECT_EQ(texts(r), texts(polys({"x1^3+2*x0-5*x1", "x0^2+x1^2-5", "x0*x1-2"})));
  EXPECT_EQ(dim_of_basis_SUGAR__DMP__BigDexp__VGF, 4);
  EXPECT_EQ(last_stop_SUGAR__DMP__BigDexp__VGF, Sugar_Stop::Complete);
}

// Every case over the rationals in tests/data, modulo two of the server's
// primes, against the reduced basis computed by another system.  The
// dense3 cases are small random dense systems, whose pairs reach the
// criteria in ways the classic systems do not.
TEST_F(Sugar_Test, ReferenceCasesModuloTheServerPrimes) {
  for (const char* name : {"katsura3", "cyclic4", "katsura4", "katsura5", "cyclic5", "eco5", "noon3", "rand3_big",
                           "unit", "katsura6", "dense3_a", "dense3_b", "dense3_c", "dense3_d"}) {
    const Reference_Case c = read_case(name);
    ASSERT_EQ(c.field, 0) << name;
    ASSERT_EQ(c.block2, 0) << name;
    use(2, static_cast<int>(c.vars.size()));
    List in = nullptr;
    for (auto it = c.input.rbegin(); it != c.input.rend(); ++it)
      in = cons_List_DMP__BigDexp__VGF(parse_named(*it, c.vars), in);
    List ref = nullptr;
    for (const std::string& s : c.basis) ref = cons_List_DMP__BigDexp__VGF(parse_named(s, c.vars), ref);
    List r = GC_groebner__BigDexp__VGF_d(in);
    EXPECT_EQ(monic_set(r), monic_set(ref)) << name;
    kill_all_List_DMP__BigDexp__VGF(r);
    kill_all_List_DMP__BigDexp__VGF(ref);
  }
}

TEST_F(Sugar_Test, ZerosConstantsAndCoprimeLeadingMonomials) {
  EXPECT_EQ(GC_groebner__BigDexp__VGF_d(nullptr), nullptr);
  EXPECT_EQ(GC_groebner__BigDexp__VGF_d(polys({"0", "0"})), nullptr);
  EXPECT_EQ(basis({"0", "x0-1", "0", "x1+x0"}), monic_set({"x0-1", "x1+1"}));
  // A constant among the inputs: the unit ideal.
  EXPECT_EQ(basis({"x0^2+x1", "3", "x1*x2-1"}), monic_set({"1"}));
  // A nonzero constant found by a reduction ends the run at once.
  err();
  want_cste = TRUE;
  List r = gbasis_SUGAR__DMP__BigDexp__VGF(polys({"x0*x1-1", "x0"}), 0, 0);
  ASSERT_EQ(size_List_DMP__BigDexp__VGF(r), 1);
  EXPECT_TRUE(constante_DMP__BigDexp__VGF(Sugar_Ops::pol(r->_first)));
  EXPECT_EQ(dim_of_basis_SUGAR__DMP__BigDexp__VGF, 0);
  EXPECT_EQ(last_stop_SUGAR__DMP__BigDexp__VGF, Sugar_Stop::Unit_Ideal);
  EXPECT_EQ(err(), "!");
  want_cste = FALSE;
  // Coprime leading monomials: the one pair is dropped, nothing is reduced.
  EXPECT_EQ(basis({"x0^2+x2", "x1^3+x2"}), monic_set({"x0^2+x2", "x1^3+x2"}));
  EXPECT_EQ(Sugar_Ops::spol_computed, 0u);
  EXPECT_EQ(dim_of_basis_SUGAR__DMP__BigDexp__VGF, -1);
}

// New pairs with one lcm, the first with coprime leading monomials: it
// drops the others one after the other, then goes itself; only the pair
// with another lcm is left.
TEST_F(Sugar_Test, PairsWithOneLcmAllGoWhenOneIsCoprime) {
  const auto sugar_poly = [](const char* text) {
    Poly f = link_one_DMP__BigDexp__VGF(P(text));
    Sugar_Ops::set_sugar(f, totalDegree(Sugar_Ops::pol(f)));
    return f;
  };
  Poly f = sugar_poly("x0");
  Poly g[] = {sugar_poly("x1"), sugar_poly("x0*x1"), sugar_poly("x0*x1+x2"), sugar_poly("x0*x2^2")};
  SCrit__BigDexp__VGF N = nullptr;
  for (int i = 3; i >= 0; --i) {
    SCrit__BigDexp__VGF c = Sugar_Ops::make_SCrit(g[i], f, 1);
    c->_rest = N;
    N = c;
  }
  ASSERT_TRUE(Sugar_Ops::critT(N));
  SCrit__BigDexp__VGF kept = Sugar_Ops::critMTonD1(N);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->poli, g[3]);
  EXPECT_EQ(kept->_rest, nullptr);
}

TEST_F(Sugar_Test, SugarOverflowWarnsOnce) {
  Sugar_Ops::deja_depasse_capacite = FALSE;
  Poly f = link_one_DMP__BigDexp__VGF(P("x0"));
  Sugar_Ops::set_sugar(f, 65536);
  EXPECT_EQ(log(), "");
  Sugar_Ops::set_sugar(f, 65537);
  EXPECT_NE(log().find("Depassement du sucre 65537 !"), std::string::npos);
  Sugar_Ops::set_sugar(f, 70000);
  EXPECT_EQ(log(), "");
  EXPECT_EQ(Sugar_Ops::sugar(f), 70000u);
}

TEST_F(Sugar_Test, StopAtDimensionZeroIsReportedAsPartial) {
  use(1, 3);
  const auto katsura = [] { return katsura_List_DMP__BigDexp__VGF(3, FALSE); };
  setenv("EXITDIM0", "True", 1);  // only "true" counts
  List full = GC_groebner__BigDexp__VGF_d(katsura());
  EXPECT_EQ(last_stop_SUGAR__DMP__BigDexp__VGF, Sugar_Stop::Complete);
  setenv("EXITDIM0", "true", 1);
  log();
  List part = GC_groebner__BigDexp__VGF_d(katsura());
  const std::string text = log();
  EXPECT_EQ(last_stop_SUGAR__DMP__BigDexp__VGF, Sugar_Stop::Dimension_Zero);
  EXPECT_NE(text.find("not a complete Groebner basis"), std::string::npos) << text;
  EXPECT_GT(dim_of_basis_SUGAR__DMP__BigDexp__VGF, 0);
  // Every element of the partial basis lies in the ideal.
  for (List c = part; c != nullptr; c = c->_rest) {
    VGF a;
    EXPECT_EQ(normalForm__BigDexp__VGF_d(copy_DMP__BigDexp__VGF(c->_first), full, a), nullptr);
  }
  Sugar_Ops::inter_info();
  EXPECT_NE(log().find("last gbasis run: stopped once the staircase was finite"), std::string::npos);
}

TEST_F(Sugar_Test, DegreeWindowTruncatesAndSaysSo) {
  use(1, 4);
  want_dGroebner = 3;
  List r = GC_groebner__BigDexp__VGF_d(cyclic_List_DMP__BigDexp__VGF(4, FALSE));
  EXPECT_EQ(last_stop_SUGAR__DMP__BigDexp__VGF, Sugar_Stop::Degree_Window);
  EXPECT_NE(log().find("truncated by the degree window"), std::string::npos);
  for (List c = r; c != nullptr; c = c->_rest) EXPECT_LE(totalDegree(c->_first), 4u);
  want_dGroebner = -1;
  EXPECT_EQ(basis({"x0+x1+x2+x3", "x0*x1+x1*x2+x2*x3+x3*x0"}).size(), 2u);
  EXPECT_EQ(last_stop_SUGAR__DMP__BigDexp__VGF, Sugar_Stop::Complete);
}

// An interrupt stops the run: the partial basis goes through the driver's
// passes, the run says it was interrupted, and the flag is cleared.
TEST_F(Sugar_Test, InterruptStopsTheRunAndIsCleared) {
  want_interupt = TRUE;
  log();
  List r = GC_groebner__BigDexp__VGF_d(katsura_List_DMP__BigDexp__VGF(3, FALSE));
  EXPECT_EQ(want_interupt, FALSE);
  EXPECT_EQ(last_stop_SUGAR__DMP__BigDexp__VGF, Sugar_Stop::Interrupted);
  EXPECT_EQ(Sugar_Ops::spol_computed, 0u);
  // G holds the linear input alone: its leading monomial x0 divides the others'.
  EXPECT_EQ(texts(r), texts(polys({"x0+2*x1+2*x2-1"})));
  EXPECT_NE(log().find("\nInterupt: end of gbasis computation ("), std::string::npos);
}

// A request made while the run goes on (the server's status signal) is
// answered at the next step: the safe point asks for a progress line, and
// the run writes it before it goes on.
TEST_F(Sugar_Test, RequestsAreAnsweredAtTheNextStep) {
  static int calls;
  calls = 0;
  safe_point_hook = [] {
    if (calls++ == 0) SUGAR__DMP__BigDexp__VGF_handler();
  };
  log();
  List r = GC_groebner__BigDexp__VGF_d(katsura_List_DMP__BigDexp__VGF(3, FALSE));
  safe_point_hook = nullptr;
  kill_all_List_DMP__BigDexp__VGF(r);
  EXPECT_GT(calls, 1);
  EXPECT_NE(log().find("Nombre de paires critiques: "), std::string::npos) << log();
}

TEST_F(Sugar_Test, EliminationFilter) {
  want_elim = TRUE;
  want_block = 1;
  // x0 eliminated from (x0 - x1, x0 - x2): x1 - x2 remains.
  EXPECT_EQ(basis({"x0-x1", "x0-x2"}), monic_set({"x1-x2"}));
  // Without a block nothing is filtered, and the caller is told.
  want_block = -1;
  log();
  EXPECT_EQ(basis({"x0-x1", "x0-x2"}).size(), 2u);
  EXPECT_NE(log().find("without a block of variables to eliminate"), std::string::npos);
}

TEST_F(Sugar_Test, MinimalGeneratorsOnlyAndOptionPasses) {
  want_mingbasis_only = TRUE;
  Sugar_Ops::spol_computed = 0;
  List r = GC_groebner__BigDexp__VGF_d(polys({"x0^2", "x0^3", "x1"}));
  EXPECT_EQ(texts(r), texts(polys({"x0^2", "x1"})));
  EXPECT_EQ(Sugar_Ops::spol_computed, 0u);
  want_mingbasis_only = FALSE;
  // Without inter-reduction the tail keeps what a later element reduces.
  want_reduct = FALSE;
  r = GC_groebner__BigDexp__VGF_d(polys({"x0^2+x1", "x1+x2"}));
  EXPECT_EQ(texts(r), texts(polys({"x0^2+x1", "x1+x2"})));
  want_reduct = TRUE;
  want_differentiate_output = 1;
  r = GC_groebner__BigDexp__VGF_d(polys({"x0^2+x1", "x1*x2-1"}));
  ASSERT_EQ(size_List_DMP__BigDexp__VGF(r), 4);
  EXPECT_EQ(r->_first, nullptr);                // d/dx0 of x1*x2 - 1
  EXPECT_POLY_EQ(r->_rest->_first, P("2*x0"));  // d/dx0 of x0^2 + x1
  EXPECT_EQ(texts(r->_rest->_rest), texts(polys({"x0^2+x1", "x1*x2-1"})));
  want_differentiate_output = 0;
  // "redcrit" twice counts 2, which the sugar algorithm treats as off.
  want_quiet = FALSE;
  log();
  call_Groeb_SUCRE__DMP__BigDexp__VGF_d(polys({"x0^2-x1", "x0*x1-1"}), "redcrit", "redcrit");
  EXPECT_EQ(log().find("reduced Critpair"), std::string::npos);
  call_Groeb_SUCRE__DMP__BigDexp__VGF_d(polys({"x0^2-x1", "x0*x1-1"}), "redcrit");
  EXPECT_NE(log().find(" reduced Critpair - Polynom : "), std::string::npos);
  call_Groeb_SUCRE__DMP__BigDexp__VGF_d(polys({"x0^2-x1", "x0*x1-1"}), "info");
  const std::string text = log();
  EXPECT_NE(text.find("You choose option  -info- abbrev."), std::string::npos);
  EXPECT_NE(text.find("[ci: x0^2,tci: 2,cj: x0*x1,tcj: 2,c:"), std::string::npos) << text;
  EXPECT_NE(text.find("\n--------------------- degree 3 ------------------\n"), std::string::npos);
}

// History files live in the current directory: each test works in a
// directory of its own.
class History_Test : public Sugar_Test {
 protected:
  void SetUp() override {
    Sugar_Test::SetUp();
    old_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/tov_history_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
    use(1, 4);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
    Sugar_Test::TearDown();
  }
  // Records a history of the list and makes it the replay file.
  std::set<std::string> record(List l) {
    want_save_hist = TRUE;
    List r = GC_groebner__BigDexp__VGF_d(l);
    want_save_hist = FALSE;
    std::filesystem::rename("tov.Whistory.gz", "tov.Rhistory");
    return monic_set(r);
  }
  std::filesystem::path old_, dir_;
};

TEST_F(History_Test, ReplayGivesTheSameBasisWithoutReducing) {
  const std::set<std::string> recorded = record(katsura_List_DMP__BigDexp__VGF(4, FALSE));
  const unsigned long reductions = Sugar_Ops::spol_computed;
  ASSERT_GT(reductions, 0u);
  want_use_hist = TRUE;
  want_save_hist = TRUE;  // replayed results are recorded again
  List r = GC_groebner__BigDexp__VGF_d(katsura_List_DMP__BigDexp__VGF(4, FALSE));
  EXPECT_EQ(monic_set(r), recorded);
  EXPECT_EQ(Sugar_Ops::spol_computed, 0u);
  EXPECT_EQ(Sugar_Ops::spol_replayed, reductions);
  EXPECT_TRUE(std::filesystem::exists("tov.Whistory.gz"));
  EXPECT_EQ(err(), "");
}

TEST_F(History_Test, HistoryOfAnotherSystemIsRefused) {
  record(katsura_List_DMP__BigDexp__VGF(4, FALSE));
  want_use_hist = TRUE;
  const std::string text = fatal_of([] { GC_groebner__BigDexp__VGF_d(cyclic_List_DMP__BigDexp__VGF(4, FALSE)); });
  EXPECT_EQ(text, "History file tov.Rhistory was recorded for another input or other options\n");
  // The same input over other primes, or with another degree window.
  use(2, 4);
  EXPECT_EQ(fatal_of([] { GC_groebner__BigDexp__VGF_d(katsura_List_DMP__BigDexp__VGF(4, FALSE)); }), text);
  use(1, 4);
  want_dGroebner = 5;
  EXPECT_EQ(fatal_of([] { GC_groebner__BigDexp__VGF_d(katsura_List_DMP__BigDexp__VGF(4, FALSE)); }), text);
  EXPECT_EQ(Sugar_Ops::info_string, nullptr);
  EXPECT_EQ(Sugar_Ops::hist_read, nullptr);
}

// Rewrites the replay file: its fingerprint unless dropped, its first
// `keep` records, then `extra` words, then the end code.
void rewrite_history(unsigned keep, std::initializer_list<Messages> extra, bool fingerprint = true) {
  {
    RCBUS in("tov.Rhistory");
    WCBUS out("rewritten");
    Messages tag;
    in >> tag;
    const int print = static_cast<int>(in.read_word());
    if (fingerprint) out << print;
    for (unsigned i = 0; i < keep; ++i) {
      Messages m;
      in >> m;
      if (m == MSG_TOV_NIL)
        out << MSG_TOV_NIL;
      else
        out_protocol_DMP__BigDexp__VGF(out, read_DMP__BigDexp__VGF(in, m), FALSE);
    }
    for (Messages m : extra) out << m;
    out << MSG_TOV_QUIT;
    out.kill();
    in.kill();
  }
  std::filesystem::rename("rewritten.gz", "tov.Rhistory");
}

TEST_F(History_Test, ShortUnknownAndStaleFiles) {
  const std::set<std::string> expected = record(cyclic_List_DMP__BigDexp__VGF(4, FALSE));
  const unsigned long reductions = Sugar_Ops::spol_computed;
  want_use_hist = TRUE;
  const auto replay = [&] {
    List r = GC_groebner__BigDexp__VGF_d(cyclic_List_DMP__BigDexp__VGF(4, FALSE));
    EXPECT_EQ(monic_set(r), expected);
  };
  // Fewer records than reductions: the rest is computed.
  rewrite_history(1, {});
  replay();
  EXPECT_EQ(Sugar_Ops::spol_replayed, 1u);
  EXPECT_EQ(Sugar_Ops::spol_computed, reductions - 1);
  // An unknown code stops the replay; the reduction is computed.
  record(cyclic_List_DMP__BigDexp__VGF(4, FALSE));
  want_use_hist = TRUE;
  rewrite_history(2, {static_cast<Messages>(77), MSG_TOV_NIL});
  log();
  replay();
  EXPECT_NE(log().find("Unknown message: 77\n"), std::string::npos);
  EXPECT_EQ(Sugar_Ops::spol_replayed, 2u);
  EXPECT_EQ(Sugar_Ops::spol_computed, reductions - 2);
  // More records than the computation uses: said as an error.
  record(cyclic_List_DMP__BigDexp__VGF(4, FALSE));
  want_use_hist = TRUE;
  rewrite_history(static_cast<unsigned>(reductions), {MSG_TOV_NIL});
  log();
  replay();
  EXPECT_EQ(Sugar_Ops::spol_computed, 0u);
  EXPECT_NE(log().find("Error: History file tov.Rhistory holds records that this computation did not use"),
            std::string::npos);
}

// Without a fingerprint, each replayed polynomial is checked against its
// pair: a reducible one, or one not below the pair's lcm, is refused.
TEST_F(History_Test, RecordsThatCannotComeFromTheirPairAreRefused) {
  for (const auto& [record, why] : {std::pair{"x0+x1", "is not reduced by the current basis"},
                                    std::pair{"x1^7", "is not below the lcm of its pair"}}) {
    {
      WCBUS out("forged");
      out_protocol_DMP__BigDexp__VGF(out, P(record), FALSE);
      out << MSG_TOV_QUIT;
      out.kill();
    }
    std::filesystem::rename("forged.gz", "tov.Rhistory");
    want_use_hist = TRUE;
    EXPECT_EQ(fatal_of([] { GC_groebner__BigDexp__VGF_d(cyclic_List_DMP__BigDexp__VGF(4, FALSE)); }),
              std::string("History file tov.Rhistory does not fit this computation: record 1 ") + why + "\n");
  }
}

}  // namespace
