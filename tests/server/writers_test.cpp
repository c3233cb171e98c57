/*
 * Checks the text that the server's writers send to the log, and the bytes that printing a list
 * sends to a save channel. A typical test declares its variables by reading a header with an empty
 * list, builds polynomials with P, empties the log with log(), prints, and compares what the next
 * log() returns. The writers take their modes from global flags, so the order of setting, printing
 * and resetting matters. The interrupt test runs its computations in a child process, because it
 * raises signals and reports through the exit status.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "admin/bus.h"
#include "admin/printers.h"
#include "server_support.h"
#include "src/server/signals.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/server/writers.h"

namespace {

// Points the Fortran channel at the log while a test runs. A flag that neither TearDown nor
// reset_reader covers, such as want_tesk_input, has to be put back by the test that sets it.
class Writers_Test : public Server_Test {
 protected:
  void SetUp() override {
    Server_Test::SetUp();
    // Taken after the base SetUp, so that Fortran is attached to the log_output in force once that
    // has run.
    saved_fortran_ = Fortran._file;
    Fortran.attach(log_output);
  }
  void TearDown() override {
    Fortran.attach(saved_fortran_);
    want_fortran = TRUE;
    want_output = TRUE;
    want_head = want_last_equation = want_to_save = FALSE;
    // The tests point this at a WBUS local to their body, which is already destroyed here; a later
    // print must not reach it.
    bin_save_file = nullptr;
    Server_Test::TearDown();
  }
  // A result file of l as the server writes it.
  std::string result_file(List l) {
    // Drops earlier text, so that the string returned starts with the header.
    log();
    want_pipe = TRUE;
    result_header(RESULT_GB);
    Affiche << l;
    Output("\n");
    want_pipe = FALSE;
    return log();
  }
  // Exits with 0 when a SIGUSR1 sent before a computation stops it and is
  // cleared by it.
  [[noreturn]] void interrupted_computation() {
    static FILE* kept = log_output;  // stays reachable for the leak checker
    (void)kept;
    // Without a handler, SIGUSR1 would by default end the process before any computation started.
    trap_signals();
    init_SUCRE__DMP__BigDexp__VGF();
    read_text("#vars [x0,x1,x2]\n#list\n[]");
    const auto cyclic3 = [] { return list_of({P("x0+x1+x2"), P("x0*x1+x1*x2+x2*x0"), P("x0*x1*x2-1")}); };
    // raise returns only after the handler has run, so the request is already pending when the
    // first computation starts.
    raise(SIGUSR1);
    raise(SIGUSR1);
    List stopped = Groebner_SUCRE__DMP__BigDexp__VGF_d(cyclic3(), 0, 0);
    // Read before the second computation, which could otherwise be the one that cleared the
    // request.
    const bool cleared = !want_interupt;
    List full = Groebner_SUCRE__DMP__BigDexp__VGF_d(cyclic3(), 0, 0);
    // The full basis holds x2^3-1; the computation stopped at once does not.
    const auto holds = [](List l) {
      // In cyclic3 the sum and the pairwise sum of the variables are 0 and their product is 1, so
      // each variable is a root of t^3-1. That puts x2^3-1 in the ideal, though not among the
      // inputs.
      for (Poly p : elements(l))
        if (eq_DMP__BigDexp__VGF(p, P("x2^3-1"))) return true;
      return false;
    };
    _exit(cleared && holds(full) && !holds(stopped) ? 0 : 1);
  }
  FILE* saved_fortran_ = nullptr;
};

// Writes a list with three primes in force, then reads the text back under other settings and
// expects the same variables, primes and terms.
TEST_F(Writers_Test, ResultFileReadsBack) {
  set_VGF(3);
  read_text("#vars [x0,x1,x2]\n#list\n[]");
  List l = list_of({P("3*x0^2*x1-x2+5"), P("x1^3-7"), P("x2")});
  const std::string file = result_file(l);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(file.rfind("#C *** Tov 4.0 (1600)", 0), 0u) << file;
  EXPECT_NE(file.find("#properties [GB, BigDexp(3)]\n\n#list\n"), std::string::npos) << file;

  // Copied, because set_VGF in the loop below installs other primes.
  const std::vector<Rep_VGF> primes(all_primes_VGF(), all_primes_VGF() + 3);
  // Each term as its exponents and its residue words, which do not depend
  // on the primes in force when they are compared.
  using Terms = std::vector<std::pair<std::vector<unsigned>, std::vector<UI32>>>;
  const auto terms_of = [](std::vector<Poly> polys) {
    Terms r;
    for (Poly p : polys)
      for (Poly t = p; t != nullptr; t = t->_rest) {
        std::vector<unsigned> e;
        // This 3 is the number of variables; the 3 in the next statement is the number of residues
        // in a coefficient, one per prime.
        for (int j = 0; j < 3; ++j) e.push_back(static_cast<unsigned>(Dexp::Ord::extraire(Dexp::deg(t), j)));
        r.emplace_back(e, std::vector<UI32>(Rep(t->_lc), Rep(t->_lc) + 3));
      }
    return r;
  };
  std::vector<Poly> a = elements(l);
  std::reverse(a.begin(), a.end());  // the reader puts each polynomial in front
  const Terms written = terms_of(a);
  // Read back after -vect 3 with other primes, and without -vect (one
  // prime in force): the file gives its primes and their number.
  for (unsigned length : {3u, 1u}) {
    SCOPED_TRACE(length);
    reset_reader();
    set_VGF(length, Default_Primes32);
    // Has to follow reset_reader, which sets this flag to -1.
    want_set_vectorize = length == 3 ? 3 : -1;
    List back = read_text(file);
    EXPECT_EQ(variables(), (std::vector<std::string>{"x0", "x1", "x2"}));
    // An ASSERT, since terms_of reads three residue words from each coefficient and must not run
    // on shorter ones.
    ASSERT_EQ(size_of_vectors, 3u);
    EXPECT_EQ(std::vector<Rep_VGF>(all_primes_VGF(), all_primes_VGF() + size_of_vectors), primes);
    EXPECT_EQ(terms_of(elements(back)), written);
  }
}

TEST_F(Writers_Test, HeaderPropertiesByKind) {
  read_text("#vars [x,y]\n#list\n[]");
  const std::vector<std::pair<Result_Kind, const char*>> cases = {
      {RESULT_GB, "#properties [GB, BigDexp(2)]\n\n#list\n"},
      {RESULT_HILBERT, "#properties [Hilbert, BigDexp(2)]\n\n#list\n"},
      {RESULT_INVERSE, "#properties [Inverse, BigDexp(2)]\n\n#list\n"},
      {RESULT_COMPACT, "#properties [Compact, BigDexp(2)]\n\n#list\n"},
      {RESULT_NONE, "#properties [NONE]\n\n#list\n"},
      {RESULT_INTERSECTION, "#properties [GB, BigDexp(2)]\n\n#list\n"},
      {RESULT_TRIANGULAR, "#properties [GB, BigDexp(2), TRIANG]\n\n#list\n"},
      {RESULT_LEX, "#properties [GB, Lexp]\n#list\n"},
      {RESULT_DISPLAY, ">\n\n#list\n"},
  };
  for (const auto& [kind, tail] : cases) {
    log();
    result_header(kind);
    const std::string text = log();
    EXPECT_NE(text.find("#vars [x,y]\n\n"), std::string::npos) << text;
    // Only the end of the header is compared exactly; the part before it is checked just for the
    // variables line.
    EXPECT_EQ(text.substr(text.size() - std::string(tail).size()), tail) << text;
  }
  message_Quarn = "begin";
  log();
  matrix_header(4);
  const std::string text = log();
  // TearDown does not restore this global, so it is put back as soon as the text is captured.
  message_Quarn = "list";
  EXPECT_NE(text.find("#matrix [4,4]\n"), std::string::npos);
  EXPECT_EQ(text.find("#vars"), std::string::npos);
  // 9 is the length of the expected ending: one bracket, two newlines, the five characters of
  // #list and a newline.
  EXPECT_EQ(text.substr(text.size() - 9), ">\n\n#list\n") << text;
}

TEST_F(Writers_Test, HeadPrintsLeadingTermsOfACopy) {
  read_text("#vars [x0,x1]\n#list\n[]");
  // The null entry is the zero polynomial, which has no leading term and prints as 0.
  List l = list_of({P("x0^2+x1"), P("x1^2+1"), nullptr});
  want_head = TRUE;
  log();
  Affiche << l;
  EXPECT_EQ(log(), "[x0^2,x1^2,0]");
  std::vector<Poly> v = elements(l);
  EXPECT_POLY_EQ(v[0], P("x0^2+x1"));
  EXPECT_POLY_EQ(v[1], P("x1^2+1"));
}

TEST_F(Writers_Test, LastEquationAndSaveChannel) {
  read_text("#vars [x0,x1]\n#list\n[]");
  List l = list_of({P("x0"), P("x1+2")});
  Temp_Dir dir;
  const std::string saved = dir / "saved", expected = dir / "expected";
  {
    WBUS direct(expected.c_str());
    // The reference file holds a list of the second polynomial alone, the one want_last_equation
    // selects.
    out_protocol_List_DMP__BigDexp__VGF(direct, list_of({l->_rest->_first}), FALSE);
    direct.kill();
  }
  WBUS bus(saved.c_str());
  bin_save_file = &bus;
  want_last_equation = TRUE;
  log();
  Affiche << l;
  EXPECT_EQ(log(), "[x1+2]");
  // Flushed first, so that bytes still held in the bus would show up in the file.
  bus.flush();
  EXPECT_EQ(slurp(saved), "") << "inputs echoed before the result exists are not saved";

  want_to_save = TRUE;
  Affiche << l;
  EXPECT_EQ(log(), "[x1+2]");
  bus.kill();
  EXPECT_EQ(slurp(saved), slurp(expected)) << "the polynomial printed is the one saved";

  // Without output the result is still saved, whole.
  const std::string whole = dir / "whole", quiet = dir / "quiet";
  {
    WBUS direct(whole.c_str());
    out_protocol_List_DMP__BigDexp__VGF(direct, l, FALSE);
    direct.kill();
  }
  WBUS bus2(quiet.c_str());
  bin_save_file = &bus2;
  // want_last_equation is still TRUE here, yet the saved file must hold both polynomials: the
  // selection applies to what is printed.
  want_output = FALSE;
  Affiche << l;
  EXPECT_EQ(log(), "") << "nothing printed";
  bus2.kill();
  EXPECT_EQ(slurp(quiet), slurp(whole));
}

TEST_F(Writers_Test, PrinterChoice) {
  read_text("#vars [x0]\n#list\n[]");
  List l = list_of({P("x0+1")});
  want_tesk_input = TRUE;
  log();
  Affiche << l;
  EXPECT_EQ(log(), "[\nx0+1\n]\n");
  // Cleared before the next check, which is about want_output alone: with it off, plain strings
  // and characters are silenced as well as lists.
  want_tesk_input = FALSE;
  want_output = FALSE;
  Affiche << "text" << 'c';
  EXPECT_EQ(log(), "");
}

TEST_F(Writers_Test, RecordKeys) {
  // The key ends before the last dot of the whole name, directories included, so dir.old/c7 gives
  // dir; a name without a dot is kept whole.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"/data/cyclic5.txt", "/data/cyclic5"}, {"c7", "c7"}, {"dir.old/c7", "dir"}, {"a.b.c", "a.b"}};
  for (const auto& [name, key] : cases) EXPECT_STREQ(extract_key(name), key) << name;
}

TEST_F(Writers_Test, DatabaseRecord) {
  read_text("#vars [x0,x1]\n#list\n[]");
  log();
  // The list goes in as x1, x0^2 and the record shows x0^2,x1, so the order printed is not the
  // order given.
  tablix_output("/data/sys.txt", list_of({P("x1"), P("x0^2")}));
  const std::string text = log();
  EXPECT_NE(text.find("# Record '/data/sys' of table 'INTPS'\n"), std::string::npos) << text;
  EXPECT_NE(text.find("<basis>\n[x0^2,x1]\n</basis>\n<vars> [x0,x1]\n\n </vars>\n"), std::string::npos) << text;
  // Empty when no comment was recorded (the reader tests of this program
  // may have recorded some).
  const char* comment = record_comment(-1);
  EXPECT_NE(text.find(std::string("<Comment>   Generated automatically with Tov.\n") + (comment ? comment : "") +
                      "\n</Comment>\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<Version>   $Id:$ </Version>\n"), std::string::npos);
  EXPECT_NE(text.find("with serveur -Tablix read /data/sys.txt</ChangeLog>\n"), std::string::npos);
  EXPECT_NE(text.find("# End of record '/data/sys' of table 'INTPS'\n####"), std::string::npos);
}

TEST_F(Writers_Test, Scripts) {
  read_text("#vars [x,y]\n#list\n[]");
  // P names variables by index, while the writers use the names just read: x0+x1 is printed as
  // x+y.
  List l = list_of({P("x0+x1")});
  log();
  magma1_output(l);
  EXPECT_EQ(log(),
            "P<x,y>:=PolynomialRing(RationalField(),2);\nI:=ideal<P|[x+y]>;\n"
            "time Q,P:=PrimaryDecomposition(I);\nP;\nquit;\n");
  kronecker_output(l);
  const std::string k = log();
  EXPECT_EQ(k.rfind("AttachSpec(\"/usr/local/kronecker/spec\");\nR<x,y>:=BlackboxPolynomialAlgebra(Rationals(),2);\n", 0),
            0u);
  EXPECT_NE(k.find("x:=Var(x);\ny:=Var(y);\ntime GR:=GeometricSolve([x+y]);\nDegreeGR(GR);\n"), std::string::npos) << k;
}

TEST_F(Writers_Test, HilbertLines) {
  read_text("#vars [x0,x1]\n#list\n[]");
  Hilb_Poly red = nullptr;
  int dim = -1, deg = -1;
  // The monomials outside the ideal are 1, x0, x1 and x0*x1: finitely many, hence dimension 0, and
  // four of them, hence degree 4.
  Hilb_Poly num = start_Hilbert(list_of({P("x0^2"), P("x1^2")}), red, dim, deg);
  ASSERT_EQ(dim, 0);
  ASSERT_EQ(deg, 4);
  log();
  // The two polynomials are printed alone first, so that the checks below fix the layout around
  // them and not their own text.
  affiche_Hilbert(num);
  const std::string n = log();
  affiche_Hilbert(red);
  const std::string r = log();

  want_quiet = FALSE;
  hilbert_report(num, red, dim, deg);
  EXPECT_EQ(log(), "\n" + n + "\n" + r + "\nDim : 0\n\nDeg : 4\n");
  want_quiet = TRUE;
  hilbert_report(num, red, dim, deg);
  EXPECT_EQ(log(), "#C Dimension 0   Degree 4\n");
  want_hilbert_poly = TRUE;
  hilbert_report(num, red, dim, deg);
  want_hilbert_poly = FALSE;
  EXPECT_EQ(log(), "#C Hilbert " + r + "\n#C Dimension 0   Degree 4\n");
  end_of_math = ":";
  hilbert_result(num, red, dim, deg);
  end_of_math = "";
  EXPECT_EQ(log(), "\n[" + n + "," + r + ",0,4]:\n");
}

// A SIGUSR1 between computations stays pending: the next computation stops
// at its first check and clears the request.
TEST_F(Writers_Test, InterruptRequestWaitsForTheNextComputation) {
  // In this style the child starts the test program afresh and runs this test from its SetUp, so
  // the signals and _exit do not touch the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(interrupted_computation(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Writers_Test, Statistics) {
  // A null list is the empty list, and every count is then 0.
  display_stats(nullptr);
  EXPECT_EQ(log(),
            "Statistiques:\n  Nombre de polynomes 0\n  Longueur du plus grand polynome 0\n"
            "  Taille du plus grand entier 0\n  log du plus grand entier 0.000000\n");
  display_stats_coef(nullptr);
  EXPECT_EQ(log(), "#C Stat size coefs: \n");
  read_text("#vars [x0,x1]\n#list\n[]");
  // The length is that of the longest polynomial, 3 terms for x0+x1+1, not the total of 4.
  display_stats(list_of({P("x0+x1+1"), P("x1")}));
  EXPECT_NE(log().find("Nombre de polynomes 2\n  Longueur du plus grand polynome 3\n"), std::string::npos);
}

}  // namespace
