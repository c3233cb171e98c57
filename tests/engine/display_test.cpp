// Text display of engine polynomials: monomials, integer polynomials,
// multi-modular polynomials in their lifted, raw, collected and binary
// forms, univariate polynomials and residue vectors.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "chinese.h"
#include "display.h"
#include "display_width.h"
#include "harness.h"
#include "integers.h"
#include "lifting.h"
#include "residues.h"

using namespace quarn_test;

namespace {

// Pins down the exact text the engine's display functions print, by building small polynomials by
// hand, setting global display flags and comparing the captured console. The fixture saves the
// flags, and each test calls engine() before it builds anything, since monomials and coefficient
// arrays depend on the variables and primes set there. Helpers then build monomials, integer
// polynomials or residue tables, a display function prints them, and take() returns and clears the
// text. The flags are process-wide globals, so a test resets them between its own cases, and the
// fixture puts them back at the end.
constexpr UI32 P0 = 4294967291u, P1 = 4294967279u, P2 = 4294967231u;

// Every display flag, saved before a test and put back after it.
struct Flags {
  int tex, tesk, raw, bad, bad_first, secure, alt, reyn, truedisp, leading, last, collect, binary, strict, reverse,
      param, is_bad, offset;
  I32 tmin, tmax, explicit_, start;
  UI32 fl;
  const char* pending;
  FILE* out;
  // Has to stay the mirror of restore(): a flag added to one and not the other either leaks into
  // later tests or is put back from an unset member. The two pointers are copied as they are; the
  // struct owns neither the pending text nor the stream.
  void save() {
    tex = TeX, tesk = want_tesk_syntax, raw = QUARN(want_raw_output), bad = want_see_if_output_is_bad;
    bad_first = want_see_if_output_is_bad_first, secure = want_secure, alt = want_alternate_vars;
    reyn = want_reynolds, truedisp = want_true_display, leading = want_leading, last = want_last_coeff_only;
    collect = want_collect, binary = want_binary, strict = want_raw_strict, reverse = want_raw_reverse_order;
    param = want_raw_param, is_bad = want_output_is_bad, offset = offset_is_on, tmin = want_trunc_display_min;
    tmax = want_trunc_display_max, explicit_ = want_raw_explicit, start = want_raw_explicit_start;
    fl = want_output_float, pending = pending_display, out = QUARN(output);
  }
  void restore() const {
    TeX = tex, want_tesk_syntax = tesk, QUARN(want_raw_output) = raw, want_see_if_output_is_bad = bad;
    want_see_if_output_is_bad_first = bad_first, want_secure = secure, want_alternate_vars = alt;
    want_reynolds = reyn, want_true_display = truedisp, want_leading = leading, want_last_coeff_only = last;
    want_collect = collect, want_binary = binary, want_raw_strict = strict, want_raw_reverse_order = reverse;
    want_raw_param = param, want_output_is_bad = is_bad, offset_is_on = offset, want_trunc_display_min = tmin;
    want_trunc_display_max = tmax, want_raw_explicit = explicit_, want_raw_explicit_start = start;
    want_output_float = fl, pending_display = pending, QUARN(output) = out;
  }
};

class Display : public ::testing::Test {
 protected:
  void SetUp() override { flags_.save(); }
  // exit_INT pairs with the enter_INT done in engine(), so a test that never called engine() would
  // leave the pair unbalanced.
  void TearDown() override {
    flags_.restore();
    QUARN(exit_INT)();
  }

  // n1 + n2 variables with the given names, a batch of the given primes,
  // the lifting state of that batch, and the console captured.
  void engine(unsigned n1, unsigned n2, std::vector<const char*> names, std::vector<UI32> primes) {
    // The order matters: the engine is set up before the names go into its table, and the lifting
    // state is made for the batch of primes given here. Each name must outlive the test, because
    // the table keeps the bare pointer; the tests pass string literals.
    setup_engine(n1, n2, primes);
    names_ = names;
    for (UI32 i = 0; i < names_.size(); i++) Liste_variables[i] = names_[i];
    QUARN(enter_INT)();
    init_Lift_INT();
    use_test_host(4);
  }
  std::string take() {
    std::string s = console_text();
    // Cleared so that the next expectation sees just what was printed since this call. A forgotten
    // take() shows up as extra text at the front of the following comparison.
    console_text().clear();
    return s;
  }
  // A monomial object (header word, then the exponents of the variables).
  static UI32* mono(std::vector<UI32> e) {
    UI32* m = new_heap_Expos();
    // Exponents that the caller leaves out stay zero, so mono({0, 1}) is the second variable alone
    // and mono({}) is the unit monomial. Slots are counted from m + 1, after the header word. The
    // slot just past the variables is the homogenising one: with two variables, mono({1, 0, 3})
    // sets it to 3.
    std::memset(m, 0, sz_Expos);
    for (UI32 j = 0; j < e.size(); j++) ranger_Expos(m + 1, e[j], j);
    return m;
  }
  // An integer polynomial with terms in the order given.
  static Dpol_INT int_poly(std::vector<long> c, std::vector<std::vector<UI32>> e) {
    // c and e must have the same length. Nothing is sorted or merged here, so a test can hold
    // terms and zero coefficients just as it lists them; empty lists give a polynomial without
    // terms.
    Dpol_INT p = new_Dpol_INT((UI32)c.size());
    for (UI32 i = 0; i < c.size(); i++) {
      mpz_set_si(&cells(p)[i], c[i]);
      p->monos[i] = mono(e[i]);
    }
    return p;
  }
  // A multi-modular polynomial whose term i has residues r[i] (one per prime).
  static Dpol mod_poly(std::vector<std::vector<UI32>> r, std::vector<std::vector<UI32>> e) {
    Dpol p = new_Dpol((UI32)r.size());
    for (UI32 i = 0; i < r.size(); i++) {
      // The storage is transposed against the argument: one array per prime, indexed by term. With
      // r = {{5, 7}, {1, 1}} the first prime's array is 5, 1 and the second's is 7, 1. Each r[i]
      // needs at least as many residues as the batch has primes.
      for (UI32 k = 0; k < QUARN(vectorize); k++) coefs(p)[k][i] = r[i][k];
      p->monos[i] = mono(e[i]);
    }
    return p;
  }
  // The residues of n/d modulo the three primes.
  static std::vector<UI32> q(long n, long d) {
    std::vector<UI32> r;
    for (UI32 p : {P0, P1, P2}) {
      // C++'s % keeps the sign of n, so p is added and the remainder taken again: -1 becomes p -
      // 1. The primes lie just under 2^32, so the product below fits 64 bits but would overflow
      // 32. The sign belongs in n, with d positive. Example: 1/2 modulo P0 is 2147483646, whose
      // double is P0 + 1.
      UI64 nn = (UI64)((n % (long)p + (long)p) % (long)p);
      r.push_back((UI32)(nn * inv_Dom((UI32)d, p) % p));
    }
    return r;
  }
  // Reads the number from the polynomial itself, so expectations do not depend on how many
  // polynomials were made before.
  static std::string head(Dpol p) { return "f" + std::to_string(p->w[kNumber]) + " = "; }

  Flags flags_;
  std::vector<const char*> names_;
};

TEST_F(Display, Monomials) {
  engine(2, 0, {"x", "y"}, {P0});
  UI32* x2y = mono({2, 1});
  UI32* xh = mono({1, 0, 3});  // x times the homogenising variable cubed
  UI32* unit = mono({});
  // A null flag means default settings. The null monomial and the unit monomial differ: under
  // Reynolds the first gives R(1) and the second a plain 1. With header 0 the pointer must already
  // be past the header word, hence x2y + 1.
  struct Case {
    const char* what;
    int* flag;
    const UI32* m;
    int header;
    const char* text;
  } cases[] = {
      {"plain", nullptr, x2y, 1, "x^2*y"},
      {"Reynolds", &want_reynolds, x2y, 1, "R(x^2*y)"},
      {"alternate", &want_alternate_vars, x2y, 1, "e0^2*e1"},
      {"TeX", &TeX, x2y, 1, "$x^{2}\\,y$"},
      {"bare vector", nullptr, x2y + 1, 0, "x^2*y"},
      {"unit", nullptr, unit, 1, "1"},
      {"unit, Reynolds", &want_reynolds, unit, 1, "1"},
      {"null", nullptr, nullptr, 1, "1"},
      {"null, TeX", &TeX, nullptr, 1, " $1$ "},
      {"null, Reynolds", &want_reynolds, nullptr, 1, "R(1)"},
      {"homogenising variable", nullptr, xh, 1, "x*?^3"},
  };
  for (const Case& c : cases) {
    if (c.flag) *c.flag = 1;
    see_Expos2(c.m, c.header);
    // Switched off again before the next case, so that flags do not pile up; the combination of
    // two is checked on its own after the loop.
    if (c.flag) *c.flag = 0;
    EXPECT_EQ(take(), c.text) << c.what;
  }
  want_alternate_vars = want_reynolds = 1;
  see_Expos2(x2y, 1);
  EXPECT_EQ(take(), "R(e0^2*e1)");
  want_alternate_vars = want_reynolds = 0;
  // With this flag off the homogenising exponent is left out, so the monomial shown above as x*?^3
  // becomes x.
  want_true_display = 0;
  see_Expos2(xh, 1);
  EXPECT_EQ(take(), "x");
  Liste_variables[1] = nullptr;  // a variable without a name
  see_Expos(x2y + 1);
  EXPECT_EQ(take(), "x^2*?");
}

TEST_F(Display, IntegerPolynomialsAndTheirRanges) {
  engine(4, 0, {"a", "b", "c", "d"}, {P0});
  Dpol_INT p = int_poly({3, -1, 1, -5}, {{1}, {0, 1}, {0, 0, 1}, {0, 0, 0, 1}});
  // A bound of -1 means no limit; otherwise the terms shown run from tmin up to but not including
  // tmax, so 1 and 3 give terms 1 and 2. The last-term flag picks the last one inside that range:
  // with tmax 2 it is -b, not -5*d. An empty range prints nothing, while a polynomial without
  // terms prints 0. A coefficient of -1 is shown as a space and a minus.
  struct Case {
    const char* what;
    int leading, last;
    I32 tmin, tmax;
    const char* text;
  } cases[] = {
      {"whole", 0, 0, -1, -1, "3*a -b+c-5*d"},
      {"leading term", 1, 0, -1, -1, "3*a"},
      {"terms 1 and 2", 0, 0, 1, 3, " -b+c"},
      {"last term", 0, 1, -1, -1, "-5*d"},
      {"last term over a minimum", 0, 1, 0, -1, "-5*d"},
      {"last term of the first two", 0, 1, -1, 2, " -b"},
      {"minimum past the end", 0, 0, 4, -1, ""},
      {"no terms allowed", 0, 1, -1, 0, ""},
  };
  for (const Case& c : cases) {
    want_leading = c.leading, want_last_coeff_only = c.last;
    want_trunc_display_min = c.tmin, want_trunc_display_max = c.tmax;
    see_Dpol_INT(p);
    EXPECT_EQ(take(), c.text) << c.what;
  }
  want_leading = want_last_coeff_only = 0;
  want_trunc_display_min = want_trunc_display_max = -1;
  see_Dpol_INT(int_poly({}, {}));
  EXPECT_EQ(take(), "0");
  // A zero coefficient after the first term keeps its plus sign.
  see_Dpol_INT(int_poly({2, 0}, {{1}, {0, 1}}));
  EXPECT_EQ(take(), "2*a+0*b");
  TeX = 1;
  see_Dpol_INT(int_poly({3, 1}, {{1}, {0, 1}}));
  EXPECT_EQ(take(), "3 $\\times$ $a$ $+$ $b$");
  see_Dpol_INT(int_poly({}, {}));
  EXPECT_EQ(take(), " $0$ ");
}

TEST_F(Display, LiftedCoefficients) {
  engine(4, 0, {"a", "b", "c", "d"}, {P0, P1, P2});
  // Three primes near 2^32 give a modulus near 2^96, ample room to recover these small fractions
  // from their residues. The terms cover a fraction in first place, a coefficient of -1, a
  // positive integer and a negative fraction, each with its own sign and bracket form.
  Dpol p = mod_poly({q(1, 2), q(-1, 1), q(3, 1), q(-2, 3)}, {{1}, {0, 1}, {0, 0, 1}, {0, 0, 0, 1}});
  const std::string text = "(1/2)*a -b+3*c+(-2/3)*d";
  want_secure = 0;
  see_Dpol(p);
  EXPECT_EQ(take(), head(p) + text);
  want_secure = 1;
  see_Dpol(p);
  EXPECT_EQ(take(), head(p) + text);
  // The pending text comes out once, after the head and before the first term, and the pointer is
  // then null.
  pending_display = "[pending]";
  see_Dpol(p);
  EXPECT_EQ(take(), head(p) + "[pending]" + text);
  EXPECT_EQ(pending_display, nullptr);
  // Shown from term 3: the secure form gives a fraction its plus sign on
  // every term but term 0, the term form on every term but the first shown.
  want_trunc_display_min = 3;
  see_Dpol(p);
  EXPECT_EQ(take(), head(p) + "+(-2/3)*d");
  want_secure = 0;
  see_Dpol(p);
  EXPECT_EQ(take(), head(p) + "(-2/3)*d");
  want_trunc_display_min = -1;
  Dpol none = mod_poly({}, {});
  see_Dpol(none);
  EXPECT_EQ(take(), head(none) + "0");
}

TEST_F(Display, CoefficientsThatDoNotLift) {
  engine(2, 0, {"a", "b"}, {P0, P1, P2});
  // Residues chosen without a common small fraction behind them, so the second coefficient cannot
  // be lifted while the first, 1/2, can.
  std::vector<UI32> noise = {123456789u, 987654321u, 555555555u};
  Dpol p = mod_poly({q(1, 2), noise}, {{1}, {0, 1}});
  want_see_if_output_is_bad = 1;
  want_see_if_output_is_bad_first = 1;
  want_output_is_bad = 0;
  want_secure = 0;
  see_Dpol(p);
  // The report goes to the error stream, which the test console shares.
  EXPECT_EQ(take(), head(p) + "(1/2)*a+NYA!\n*b");
  EXPECT_EQ(want_output_is_bad, 1);
  // The report is given once.
  see_Dpol(p);
  EXPECT_EQ(take(), head(p) + "(1/2)*a+NYA*b");
  // The secure form prints nothing but "NYA", or nothing at all when a
  // pending text was waiting (which is dropped).
  want_secure = 1;
  want_output_is_bad = 0;
  // The first coefficient would lift, yet it is not shown either: the secure form finds the
  // failure before it prints a term.
  see_Dpol(p);
  EXPECT_EQ(take(), head(p) + "NYA");
  EXPECT_EQ(want_output_is_bad, 1);
  pending_display = "[pending]";
  EXPECT_EQ(secure_see_Dpol_1(p), 0);
  EXPECT_EQ(take(), "");
  EXPECT_EQ(pending_display, nullptr);
  // Without a lifting state for the batch nothing is combined.
  UI32 saved = valid_number_of_primes;
  // This count is not among the saved flags, so it is put back by hand below. At zero even 1/2 is
  // shown as NYA. The direct call to the secure form prints no head, which is why the first NYA
  // stands before it.
  valid_number_of_primes = 0;
  EXPECT_EQ(secure_see_Dpol_1(p), 0);
  want_secure = 0;
  see_Dpol(p);
  valid_number_of_primes = saved;
  EXPECT_EQ(take(), "NYA" + head(p) + "NYA*a+NYA*b");
}

TEST_F(Display, CollectedByFirstBlock) {
  engine(2, 2, {"x", "y", "a", "b"}, {P0});
  // The terms are x*a, x*b and y*a. The first two share x and are gathered into one bracket; the
  // group for y keeps the plus of its first term inside the bracket. A term with nothing from the
  // second block shows 1 there, as in (2*1)*x.
  Dpol p = mod_poly({{1}, {1}, {1}}, {{1, 0, 1}, {1, 0, 0, 1}, {0, 1, 1}});
  want_collect = 1;
  want_secure = 0;
  see_Dpol(p);
  EXPECT_EQ(take(), head(p) + "(a+b)*x+(+a)*y");
  Dpol r = mod_poly({{2}, {1}}, {{1}, {0, 1, 0, 2}});
  see_Dpol(r);
  EXPECT_EQ(take(), head(r) + "(2*1)*x+(+b^2)*y");
}

TEST_F(Display, RawResidues) {
  engine(2, 0, {"a", "b"}, {P0, P1});
  Dpol p = mod_poly({{5, 7}, {1, 1}}, {{1}, {0, 1}});
  QUARN(want_raw_output) = 1;
  // explicit_ is how many residues to show and start is the index of the first, with -1 for unset.
  // A count of 5 is cut to the batch of 2, and a start of 9 leaves empty brackets. A single
  // residue loses its brackets unless the strict flag is set: start 1 picks 7 out of 5, 7.
  struct Case {
    const char* what;
    int tesk, reverse, strict;
    I32 explicit_, start;
    const char* text;
  } cases[] = {
      {"all residues", 0, 0, 0, -1, -1, "<5 7>*a+<1 1>*b"},
      {"host syntax", 1, 0, 0, -1, -1, "[[5,7]]*a+[[1,1]]*b"},
      {"reversed", 0, 1, 0, -1, -1, "<7 5>*a+<1 1>*b"},
      {"one residue", 0, 0, 0, 1, 1, "7*a+1*b"},
      {"one residue, strict", 0, 0, 1, 1, 1, "<7>*a+<1>*b"},
      {"two from the start", 1, 0, 0, 2, 0, "[[5,7]]*a+[[1,1]]*b"},
      {"more than the batch", 0, 0, 0, 5, -1, "<5 7>*a+<1 1>*b"},
      {"start past the batch", 0, 0, 0, 2, 9, "<>*a+<>*b"},
  };
  for (const Case& c : cases) {
    want_tesk_syntax = c.tesk, want_raw_reverse_order = c.reverse, want_raw_strict = c.strict;
    want_raw_explicit = c.explicit_, want_raw_explicit_start = c.start;
    see_Dpol(p);
    EXPECT_EQ(take(), head(p) + c.text) << c.what;
  }
  want_tesk_syntax = want_raw_reverse_order = want_raw_strict = 0;
  want_raw_explicit = want_raw_explicit_start = -1;
  // The batch size is engine state outside the saved flags, so it goes back to 2 before the next
  // display.
  QUARN(vectorize) = 1;  // one prime: no brackets
  see_Dpol(p);
  EXPECT_EQ(take(), head(p) + "5*a+1*b");
  QUARN(vectorize) = 2;
  // TeX shows the monomials only.
  TeX = 1;
  see_Dpol(p);
  EXPECT_EQ(take(), head(p) + "$a$$b$");
}

// The binary form writes its words to the engine's output stream, and to
// standard output when none is set (as on the host path).
TEST_F(Display, BinaryWordsGoToAnExistingStream) {
  engine(2, 0, {"a", "b"}, {P0, P1});
  Dpol p = mod_poly({{5, 7}, {1, 1}}, {{1}, {0, 1}});
  want_binary = 1;
  auto words_of = [](FILE* f) {
    std::fflush(f);
    std::rewind(f);
    // Room for twice the four words expected, so that surplus words would show up in the
    // comparison. The order is term by term with one 4-byte word per prime: 5, 7 for a, then 1, 1
    // for b.
    std::vector<UI32> w(8);
    w.resize(std::fread(w.data(), 4, 8, f));
    return w;
  };
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  QUARN(output) = f;
  see_Dpol(p);
  EXPECT_EQ(take(), head(p) + "{a+{b");
  EXPECT_EQ(words_of(f), (std::vector<UI32>{5, 7, 1, 1}));
  std::fclose(f);

  QUARN(output) = nullptr;
  FILE* g = std::tmpfile();
  ASSERT_NE(g, nullptr);
  // Text already buffered for standard output has to leave before descriptor 1 is redirected, or
  // it would land in the temporary file ahead of the words.
  std::fflush(stdout);
  int saved = dup(1);
  dup2(fileno(g), 1);
  see_Dpol(p);
  // Flushed while descriptor 1 still points to the temporary file; after the switch back, buffered
  // words would go to the real standard output.
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(take(), head(p) + "{a+{b");
  std::vector<UI32> w(8);
  // The words came in through descriptor 1, which shares its file offset with g, so the offset
  // stands after them and must be moved back. Reading 32 bytes and getting 16 shows that exactly
  // four words were written.
  lseek(fileno(g), 0, SEEK_SET);
  ssize_t n = read(fileno(g), w.data(), 32);
  EXPECT_EQ(n, 16);
  w.resize(4);
  EXPECT_EQ(w, (std::vector<UI32>{5, 7, 1, 1}));
  std::fclose(g);
}

TEST_F(Display, UnivariatePolynomials) {
  engine(2, 0, {"x", "y"}, {P0, P1, P2});
  // Coefficients by degree, one array per prime (stride 3).
  auto univ = [&](std::vector<std::pair<long, long>> c, const UI32* m = nullptr) {
    UI32 d = (UI32)c.size() - 1, s = (UI32)c.size();
    std::vector<UI32> A(3 * s);
    for (UI32 k = 0; k < s; k++) {
      std::vector<UI32> r = q(c[k].first, c[k].second);
      for (UI32 j = 0; j < 3; j++) A[k + j * s] = r[j];
    }
    display_univ(A.data(), d, s, 3, "v", m);
    return take();
  };
  EXPECT_EQ(univ({{-1, 1}, {0, 1}, {2, 1}}), "2*v^2-1");
  EXPECT_EQ(univ({{1, 1}, {-1, 1}}), "-v+1");
  EXPECT_EQ(univ({{-1, 1}, {1, 1}}), "v-1");
  EXPECT_EQ(univ({{1, 1}, {1, 3}, {-1, 2}}), "(-1/2)*v^2+(1/3)*v+1");
  EXPECT_EQ(univ({{0, 1}, {0, 1}}), "0");
  UI32* y = mono({0, 1});
  EXPECT_EQ(univ({{3, 1}, {1, 1}, {1, 1}}, y), "v^2*y+v*y+3*y");
  // A coefficient of 1 is dropped in front of a power of v but kept in degree 0, even when a
  // monomial follows.
  EXPECT_EQ(univ({{1, 1}}, y), "1*y");
  // Residues that do not lift, and residues of fewer primes than the
  // lifting state combines.
  std::vector<UI32> A = {2, 123456789u, 3, 987654321u, 4, 555555555u};
  display_univ(A.data(), 1, 2, 3, "v", nullptr);
  EXPECT_EQ(take(), "NYA*v+NYA");
  display_univ(A.data(), 1, 2, 2, "v", nullptr);
  EXPECT_EQ(take(), "NYA*v+NYA");
  // Residues as they are.
  want_raw_param = 1;
  want_tesk_syntax = 1;
  UI32 five[] = {5};
  // A lone residue keeps its brackets here, unlike in the raw form of see_Dpol, which drops them
  // for one prime.
  display_univ(five, 0, 1, 1, "v", nullptr);
  EXPECT_EQ(take(), "[5]");
  display_univ(A.data(), 1, 2, 3, "v", nullptr);
  EXPECT_EQ(take(), "[123456789,987654321,555555555]*v+[2,3,4]");
  want_tesk_syntax = 0;
  display_univ(A.data(), 1, 2, 2, "v", y);
  EXPECT_EQ(take(), "<123456789 987654321 >*v*y+<2 3 >*y");
}

TEST_F(Display, ResidueVectors) {
  engine(1, 0, {"x"}, {P0, P1, P2});
  std::vector<UI32> half = q(1, 2), minus3 = q(-3, 1), noise = {123456789u, 987654321u, 555555555u};
  // Prints one coefficient with no monomial, and each call stands alone: a positive fraction gets
  // no plus sign, so two calls run together as (1/2)-3.
  QUARN(display_tab_Dom)(half.data(), 3);
  QUARN(display_tab_Dom)(minus3.data(), 3);
  EXPECT_EQ(take(), "(1/2)-3");
  want_see_if_output_is_bad = want_see_if_output_is_bad_first = 1;
  QUARN(display_tab_Dom)(noise.data(), 3);
  QUARN(display_tab_Dom)(noise.data(), 3);
  QUARN(display_tab_Dom)(half.data(), 2);  // not the primes of the lift
  EXPECT_EQ(take(), "NYA!\nNYANYA");
  QUARN(want_raw_output) = 1;
  UI32 r[] = {5, 7};
  // Raw output needs no lifting, so two residues are fine although the lifting state covers three
  // primes. In both syntaxes a separator follows the last residue too.
  QUARN(display_tab_Dom)(r, 2);
  want_tesk_syntax = 1;
  QUARN(display_tab_Dom)(r, 2);
  EXPECT_EQ(take(), "<5 7 >[5,7,]");
}

TEST_F(Display, SizesOfShownFractionsAreKept) {
  engine(1, 0, {"x"}, {P0, P1, P2});
  // These running maxima are not among the saved flags, and earlier displays may have raised them,
  // so they start from zero here. Showing 7 leaves them at 0; showing 1/65536 raises both to the
  // estimated logarithm of the denominator.
  QUARN(taille_maxi) = local_taille_maxi = 0;
  want_secure = 0;
  see_Dpol(mod_poly({q(7, 1)}, {{1}}));
  EXPECT_EQ(QUARN(taille_maxi), 0.0);
  see_Dpol(mod_poly({q(1, 65536)}, {{1}}));
  INT d = QUARN(cINT_I32)(65536);
  EXPECT_DOUBLE_EQ(QUARN(taille_maxi), QUARN(estime_log_INT)(d));
  EXPECT_DOUBLE_EQ(local_taille_maxi, QUARN(taille_maxi));
  take();
}

// The host entry that prints the held polynomials in the engine's form,
// optionally under other variable names.
TEST_F(Display, HostEntryPrintsTheHeldPolynomials) {
  engine(2, 0, {"a", "b"}, {P0});
  TeskKernel k = test_kernel();
  // The held polynomials and their count are engine globals that the fixture does not save, so the
  // test puts them back itself at the end.
  I32 saved_nb = global_nb;
  DpolHead* saved_base[2] = {base[0], base[1]};
  base[0] = int_poly({3, -1}, {{1}, {0, 1}});
  base[1] = int_poly({1}, {{0, 2}});
  global_nb = 2;
  verb_info = 0;
  // Packs the arguments into a host sequence, whose positions count from 1, and returns the host's
  // status: 0 for success, 1 when the entry raised an error.
  auto call = [&](std::vector<TeskObj> args, TeskObj* r) {
    TeskObj seq = TeskNewSequence(k, (int)args.size());
    for (std::size_t i = 0; i < args.size(); i++) TeskSequenceSet(k, seq, (int)i + 1, args[i]);
    return TeskCallExternal(k, quarn_display_results, seq, r);
  };
  TeskObj r;
  ASSERT_EQ(call({}, &r), 0);
  EXPECT_EQ(take(), "3*a -b\nb^2\n");
  TeskObj names = TeskListAlloc(k, 2);
  TeskListAssign(k, names, 1, ToTeskString(k, "p"));
  TeskListAssign(k, names, 2, ToTeskString(k, "q"));
  ASSERT_EQ(call({names}, &r), 0);
  EXPECT_EQ(take(), "3*p -q\nq^2\n");
  // The names passed in hold for that call alone: afterwards the engine's own table is back.
  EXPECT_STREQ(Liste_variables[0], "a");
  EXPECT_EQ(verb_info, 0);
  // Wrong arguments are host errors, raised before anything is printed.
  TeskObj short_list = TeskListAlloc(k, 1);
  TeskListAssign(k, short_list, 1, ToTeskString(k, "p"));
  EXPECT_EQ(call({short_list}, &r), 1);
  EXPECT_STREQ(TeskLastError(k), "a list of 2 variable names expected");
  // The list has the right length now, but its second entry is an integer instead of a string. The
  // first name is still valid, so the checks below also show that a half-good list changes neither
  // the output nor the variable table.
  TeskListAssign(k, names, 2, ToTeskInteger(k, 7));
  EXPECT_EQ(call({names}, &r), 1);
  EXPECT_EQ(call({names, names}, &r), 1);
  EXPECT_EQ(take(), "");
  EXPECT_STREQ(Liste_variables[1], "b");
  // With no polynomials held, the entry succeeds and prints nothing, not even an empty line.
  global_nb = 0;
  ASSERT_EQ(call({}, &r), 0);
  EXPECT_EQ(take(), "");
  global_nb = saved_nb;
  base[0] = saved_base[0];
  base[1] = saved_base[1];
}

}  // namespace
