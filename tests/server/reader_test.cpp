/*
 * Feeds texts in the list format to the reader and checks the lists, log messages, fatal errors
 * and settings that result. A test resets the reader between inputs, sets its options after the
 * reset, reads a text, then compares polynomials or looks for part of a message in the log. Fatal
 * errors are caught by fatal_of, which gives back their message, or an empty string when the read
 * succeeds. Variables, primes, options and the log are state shared between reads, so the order
 * reset, options, read, check matters throughout. Lists come back with the last polynomial of the
 * input first, which is why expected values are written in reverse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "server_support.h"

namespace {

const char* const HEADER = "#vars [x0,x1,x2]\n#list\n";

struct Poly_Case {
  const char* text;                    // the list after HEADER
  std::vector<const char*> expected;   // in the order of the list read
  const char* warning;                 // a text the log must hold, or ""
};

class Reader_Test : public Server_Test {};

// The table also fixes how odd input is read. Parentheses do not group: "(x0+1)*(x0-1)" is taken
// as x0 + 1*x0 - 1, hence 2*x0-1, and "2(x0+1)" as 2*x0 + 1. Of two separated signs, "+ -" acts as
// one minus, while "- -" yields the constant -1 and then a minus. "--" starts a comment that runs
// to the line end, and "**" is the same as "^". Zero polynomials are dropped from the list, with a
// warning that counts positions from 1.
TEST_F(Reader_Test, ListsReadAsTheFormatSays) {
  const std::vector<Poly_Case> cases = {
      {"[x0^2-1, x0+x1+x2, x0*x1*x2-1]", {"x0*x1*x2-1", "x0+x1+x2", "x0^2-1"}, ""},
      {"[2 x0^2 x1, 2*x0^2*x1, 2*x0**2*x1]", {"2*x0^2*x1", "2*x0^2*x1", "2*x0^2*x1"}, ""},
      {"[x0 ^3]", {"x0"}, "Erreur de syntaxe: <var>^<nombre> line 3"},
      {"[x0 --x1 this is a comment\n]", {"x0"}, ""},
      {"[x0 + - x1]", {"x0-x1"}, ""},
      {"[x0 - - x1]", {"x0-1-x1"}, ""},
      {"[(x0+1)*(x0-1)]", {"2*x0-1"}, "products of parenthesised factors are not expanded"},
      {"[2(x0+1)]", {"2*x0+1"}, "between two factors"},
      {"[(x0+1), x1 + (x2)]", {"x1+x2", "x0+1"}, ""},
      {"[x0, 0, x1]", {"x1", "x0"}, "Polynomial 2 of the list is zero"},
      {"[x0, x1-x1, x2]", {"x2", "x0"}, "is zero"},
      {"[]", {}, ""},
      {"[x0*x0, x0^2 + x0^2]", {"2*x0^2", "x0^2"}, ""},
      {"[x0 \t\r\n+ x1 ! ]", {"x0+x1"}, "Unknown char |!| (33)"},
      {"[x0^0 + 3]", {"4"}, ""},
  };
  for (const Poly_Case& c : cases) {
    SCOPED_TRACE(c.text);
    // HEADER declares its variables anew for each case, and a name declared twice is a fatal
    // error, so the previous declarations must go first.
    reset_reader();
    List l = read_text(std::string(HEADER) + c.text);
    std::vector<Poly> got = elements(l);
    // Has to stop the test on a mismatch, because the loop below indexes both vectors with the
    // same i.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_POLY_EQ(got[i], P(c.expected[i]));
    const std::string text = log();
    if (*c.warning != '\0') {
      EXPECT_NE(text.find(c.warning), std::string::npos) << text;
    } else {
      // A case with no expected text must also read without a warning, so a new warning on valid
      // input fails here.
      EXPECT_EQ(text.find("Warning"), std::string::npos) << text;
    }
  }
}

// A polynomial whose terms come in any order, repeat and cancel reads as
// the sum of its terms, term by term: its terms sorted, equal monomials
// added, zero sums dropped.
TEST_F(Reader_Test, TermsInAnyOrderReadAsTheirSum) {
  // Declares x0, x1 and x2 before round 0, whose sum is built ahead of that round's own read.
  read_text(std::string(HEADER) + "[]");
  std::uniform_int_distribution<unsigned> exponent(0, 3);
  std::uniform_int_distribution<long> coefficient(-5, 5);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> terms;
    Poly sum = nullptr;
    // Records a term twice: as text for the reader and as an addition to the expected sum. Adding
    // one term at a time keeps the expected value independent of how the reader orders and merges
    // a long polynomial.
    const auto add = [&](long c, unsigned a, unsigned b, unsigned d) {
      terms.push_back(std::to_string(c) + "*x0^" + std::to_string(a) + "*x1^" + std::to_string(b) + "*x2^" +
                      std::to_string(d));
      sum = Dexp::add_dd(sum, P(std::to_string(c) + "*x0^" + std::to_string(a) + "*x1^" + std::to_string(b) +
                                "*x2^" + std::to_string(d)));
    };
    // Exponents from 0 to 3 in three variables give 4*4*4 = 64 monomials, so 60 draws repeat some
    // of them almost surely. The extra cancelling terms at t = 0, 7, ..., 56 add 9 more, 69 in
    // all.
    for (int t = 0; t < 60; ++t) {
      const unsigned a = exponent(rng_), b = exponent(rng_), d = exponent(rng_);
      // Setting the lowest bit makes the coefficient odd and keeps it within -5 to 5: 0 becomes 1,
      // 4 becomes 5 and -4 becomes -3.
      const long c = coefficient(rng_) | 1;  // never 0
      add(c, a, b, d);
      if (t % 7 == 0) add(-c, a, b, d);  // a sum that cancels
    }
    // Odd rounds keep the order of generation, where a cancelling term directly follows its
    // partner; even rounds separate them.
    if (round % 2 == 0) std::shuffle(terms.begin(), terms.end(), rng_);
    std::string text = "[";
    // The plus goes before negative terms too, so the text holds sequences such as "+-3*x0^1",
    // which must read as a subtraction.
    for (const std::string& term : terms) text += "+" + term;
    reset_reader();
    // The trailing x0 comes first in the list read, so the polynomial under test is the second
    // element. If its terms summed to zero it would be dropped and the check on _rest would fail.
    List l = read_text(std::string(HEADER) + text + ", x0]");
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->_rest, nullptr);
    EXPECT_POLY_EQ(l->_rest->_first, sum);
  }
}

// A list read without a "#vars" line lives in a ring of no variable: its
// terms are constants, whose monomials have no word at all, not even the
// degree the order compares first (enough terms to reach the end of a pool
// block, where reading one would leave it).
TEST_F(Reader_Test, ConstantsOfARingWithoutVariables) {
  std::string text = "#list\n[";
  // One "2" followed by 199999 times "+2" makes 2 * 200000 = 400000, the constant expected below.
  // The middle polynomial, 3-3, is zero and leaves no element.
  for (int t = 0; t < 200000; ++t) text += t == 0 ? "2" : "+2";
  List l = read_text(text + ", 3-3, 5]");
  std::vector<Poly> got = elements(l);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_POLY_EQ(got[0], P("5"));
  EXPECT_POLY_EQ(got[1], P("400000"));
}

// "?" and "@" name the variables a decomposition adds; its component files
// leave them out of their header.  Skipped as unknown characters, "?+98"
// read as the constant 98 and such a file as the whole ring.
TEST_F(Reader_Test, TheExtraVariableNamesAreNamesNotCharacters) {
  for (const char* text : {"[x0+x1+x2-3, ?+98]", "[@^2*x0-1]"}) {
    SCOPED_TRACE(text);
    reset_reader();
    EXPECT_NE(fatal_of([&] { read_text(std::string(HEADER) + text); }).find("n'est pas une variable"),
              std::string::npos);
  }
}

// A fraction is checked by multiplying it back, so the test needs no residue that depends on the
// prime in use.
TEST_F(Reader_Test, RationalCoefficientsUseTheInverse) {
  List l = read_text(std::string(HEADER) + "[3/4 x0]");
  ASSERT_NE(l, nullptr);
  Poly p = l->_first;
  // 4 * (3/4) = 3 modulo the prime.
  EXPECT_TRUE(comp_EQ(mult(p->_lc, cVGF(4)), cVGF(3)));
  EXPECT_NE(fatal_of([&] { read_text(std::string(HEADER) + "[x0/]"); }).find("must be followed by digits"),
            std::string::npos);
}

TEST_F(Reader_Test, HeaderDeclaresTheVariables) {
  // The keyword that ends the header is reported through the second argument of read_text; "#list"
  // gives 'b', the same token as "#begin".
  int keyword = 0;
  read_text("#C a comment\n#properties [GB, Dexp]\n#vars [x,y,z]\n#list\n[x]", &keyword);
  EXPECT_EQ(keyword, 'b');
  EXPECT_EQ(variables(), (std::vector<std::string>{"x", "y", "z"}));
  // Variable indices count from 0, so z, the third name, has index 2.
  EXPECT_EQ(assoc_map("z", 0, FALSE), 2u);

  reset_reader();
  // With this option the last variable moves to the front and the others keep their order: a,b,c
  // becomes c,a,b.
  want_swap_variables = TRUE;
  read_text("#vars [a,b,c]\n#list\n[]");
  EXPECT_EQ(variables(), (std::vector<std::string>{"c", "a", "b"}));
}

// An extra variable of the options counts as declared: the file may not
// declare it again, nor the options twice.
TEST_F(Reader_Test, ExtraVariablesAreNamedOnce) {
  add_bvariable("x");
  EXPECT_EQ(fatal_of([] { add_bvariable("x"); }), "The variable x is declared twice\n");
  EXPECT_EQ(fatal_of([&] { read_text("#vars [y,x]\n#list\n[]"); }), "The variable x is declared twice\n");
  reset_reader();
  add_lvariable("t");
  EXPECT_EQ(fatal_of([&] { read_text("#vars [t]\n#list\n[]"); }), "The variable t is declared twice\n");
}

// Extras added with add_bvariable go before the variables of the file, those added with
// add_lvariable after them. The variable to evaluate is given by name before the read and is found
// as a number afterwards: y is at index 2, counted from 0, once "@" stands in front.
TEST_F(Reader_Test, ExtraVariablesAndEvaluatedVariable) {
  add_bvariable("@");
  add_lvariable("t");
  tmp_eval_var_one = const_cast<char*>("y");
  read_text("#vars [x,y]\n#list\n[]");
  EXPECT_EQ(variables(), (std::vector<std::string>{"@", "x", "y", "t"}));
  EXPECT_EQ(want_eval_var_one, 2);
}

TEST_F(Reader_Test, DataKeywordsAndIgnoredCommands) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"begin", 'b'}, {"change", 'c'}, {"pretend", 'p'},      {"homog", 'h'}, {"display", 'd'},
      {"save", 's'},  {"fglm", 'f'},   {"decomp_step1", 'l'}, {"Map", 'M'},   {"list", 'b'},
  };
  for (const auto& [word, token] : cases) {
    reset_reader();
    int keyword = 0;
    read_text(std::string("#vars [x]\n#") + word + "\n[x]", &keyword);
    EXPECT_EQ(keyword, token) << word;
  }
  reset_reader();
  // Unknown commands are logged and skipped, so the read still reaches "#list". A lone "#" counts
  // as a command with an empty name.
  read_text("#foo\n#coeffring integer\n#coeffring weird\n#\n#vars [x]\n#list\n[]");
  const std::string text = log();
  EXPECT_NE(text.find("Unknown fn #foo (ignored)"), std::string::npos) << text;
  EXPECT_NE(text.find("Unknow sub command weird of coeffring"), std::string::npos) << text;
  EXPECT_NE(text.find("Unknown fn # (ignored)"), std::string::npos) << text;
}

// Only part of the message is compared. Input that reads without a fatal error gives an empty
// string, which contains none of these texts, so it fails the test as well.
TEST_F(Reader_Test, ErrorsOfTheInput) {
  struct Error_Case {
    const char* text;
    const char* message;
  };
  const std::vector<Error_Case> cases = {
      {"#vars [x]\n#list\n[y]", "y n'est pas une variable !"},
      {"#vars [x]\n", "EOF premature dans l'init d'un fichier en lecture !"},
      {"#error bad file\n#list\n", "#error in input !"},
      {"#vars [x]\n#list\n[x^99999]", "too large"},
      {"#vars [x]\n#list\n[x^20000*x^20000]", "too large"},
      {"#vars [x]\n#list\n[x^]", "A number is missing"},
      {"#vars [x,y]\n#list\n[x+y,", "the closing \"]\" is missing"},
      {"#vars [x,y]\n#list\n[x+y", "the closing \"]\" is missing"},
      {"#modulo <4294967291\n", "End of file while reading a list of primes"},
      {"#modulo <7>\n#list\n", "outside the range of the coefficients"},
      {"#modulo <4294967291 99999999999>\n#list\n", "too large"},
      {"#modulo 99999999999\n#list\n", "too large"},
      {"#vars [x^30000]\n#coeffring modulo 4294967295\n#list\n", "too large"},
      {"#modulo <4294967291 x>\n#list\n", "Unexpected character |x|"},
      {"#modulo 7\n#list\n", "outside the range of the coefficients"},
      {"#coeffring modulo 4294967293\n#list\n", "4294967293 of #modulo is not a prime"},  // 9241 * 464773
      {"#modulo <4294967291 4294967293>\n#list\n", "not a prime"},
      {"#modulo <>\n#list\n", "names no prime"},
      // A sign that no term follows.
      {"#vars [x,y]\n#list\n[x+, y]", "a sign with no term after it at the end of a polynomial (line 3)"},
      {"#vars [x,y]\n#list\n[x, y-]", "a sign with no term after it"},
      {"#vars [x]\n#list\n[x+*]", "a sign with no term after it"},
      {"#vars [x]\n#list\n[x - - ]", "a sign with no term after it"},
      {"#vars [x]\n#list\n[-]", "a sign with no term after it"},
      // A raw coefficient holds one residue per prime in force (one here).
      {"#vars [x]\n#list\n[<1 2>*x]", "must end with \">\" after its 1 residue(s)"},
      {"#vars [x,y,x]\n#list\n[x]", "The variable x is declared twice"},
      {"#vars [x,y]\n#vars [y]\n#list\n[x]", "The variable y is declared twice"},
  };
  for (const Error_Case& c : cases) {
    reset_reader();
    EXPECT_NE(fatal_of([&] { read_text(c.text); }).find(c.message), std::string::npos) << c.text;
  }
}

TEST_F(Reader_Test, ErrorCommandEchoesItsLine) {
  // The message of the fatal error is ignored here; what counts is that the offending line was
  // logged before the error ended the read.
  fatal_of([&] { read_text("#error bad file\n#list\n"); });
  EXPECT_NE(log().find("#error bad file\n"), std::string::npos);
}

// The primes of the header: without -vect they make the prime vector, its
// length with them (a single prime is a list of one); after -vect n the
// first n of a list serve and a shorter list is refused.
TEST_F(Reader_Test, HeaderPrimesSetThePrimeVector) {
  const auto primes = [] { return std::vector<Rep_VGF>(all_primes_VGF(), all_primes_VGF() + size_of_vectors); };
  struct Case {
    I32 vect;  // -vect, or -1
    const char* header;
    std::vector<Rep_VGF> expected;
  } cases[] = {
      {-1, "#modulo 4294967279\n", {4294967279u}},
      {-1, "#coeffring modulo 4294967279\n", {4294967279u}},
      {-1, "#modulo <4294967291 4294967279 4294967231>\n", {4294967291u, 4294967279u, 4294967231u}},
      {2, "#modulo <4294967291 4294967279 4294967231>\n", {4294967291u, 4294967279u}},
      {1, "#modulo 4294967279\n", {4294967279u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    reset_reader();
    // The vector starts with the length asked for, or with 1 when the option is absent, in which
    // case the header's list must change it. In the second row from the end, three primes with
    // length 2 leave the first two.
    set_VGF(c.vect > 0 ? static_cast<unsigned>(c.vect) : 1u);
    want_set_vectorize = c.vect;
    List l = read_text(std::string(c.header) + "#vars [x]\n#list\n[3*x]");
    EXPECT_EQ(primes(), c.expected);
    ASSERT_NE(l, nullptr);
    // Both sides are compared under the primes now in force, which shows that coefficients read
    // after the header use the new vector.
    EXPECT_TRUE(comp_EQ(l->_first->_lc, cVGF(3)));
  }
  // The length the first header gave holds for the run, as after -vect.
  reset_reader();
  set_VGF(1);
  want_set_vectorize = -1;
  read_text("#modulo <4294967291 4294967279>\n#list\n");
  EXPECT_EQ(want_set_vectorize, 2);
  // A list of one prime and a single prime are both too short for a length of 2, and both forms
  // must be refused.
  for (const char* header : {"#modulo <4294967291>\n#list\n", "#modulo 4294967291\n#list\n"}) {
    reset_reader();
    set_VGF(2);
    want_set_vectorize = 2;
    EXPECT_NE(fatal_of([&] { read_text(header); }).find("should be >= 2"), std::string::npos) << header;
  }
}

TEST_F(Reader_Test, OverlongPrimeListKeepsTheFirstPrimes) {
  std::string text = "#modulo <";
  const std::string prime = "4294967291 ";
  // Two primes beyond the limit, so that a warning given for each surplus prime would show up
  // twice in the log.
  for (unsigned i = 0; i < MAX_PRIME_LIST + 2; ++i) text += prime;
  text += ">\n#vars [x]\n#list\n[]";
  read_text(text);
  const std::string out = log();
  const std::string line = "List of primes is too long (ignored)\n";
  const size_t at = out.find(line);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(out.find(line, at + 1), std::string::npos) << "said once";
}

// Tests both sides of the limit: exactly MAX_INPUT_DIGITS digits are accepted, one more is fatal.
TEST_F(Reader_Test, DigitLimit) {
  const std::string ok(MAX_INPUT_DIGITS, '7');
  EXPECT_EQ(fatal_of([&] { read_text(std::string(HEADER) + "[" + ok + "]"); }), "");
  reset_reader();
  EXPECT_EQ(fatal_of([&] { read_text(std::string(HEADER) + "[" + ok + "7]"); }),
            "Limit for ASCII size of digits is 60000\n");
}

TEST_F(Reader_Test, VariableLimits) {
  std::string vars = "#vars [";
  // The list ends with a comma, which the reader accepts before "]"; the same string then takes
  // one more name to pass the limit.
  for (unsigned i = 0; i < MAX_BLOCK_VARIABLES; ++i) vars += "v" + std::to_string(i) + ",";
  EXPECT_EQ(fatal_of([&] { read_text(vars + "]\n#list\n[]"); }), "");
  reset_reader();
  EXPECT_EQ(fatal_of([&] { read_text(vars + "extra]\n#list\n[]"); }), "Too much variables in the 0 block!\n");

  reset_reader();
  for (unsigned i = 0; i < MAX_TRAILING_EXTRAS; ++i) add_lvariable("t");
  EXPECT_EQ(fatal_of([] { add_lvariable("t"); }), "Too much extra variables\n");
  reset_reader();
  // Leading extras get distinct names, since add_bvariable refuses a repeated one with a different
  // message.
  for (unsigned i = 0; i < MAX_LEADING_EXTRAS; ++i) add_bvariable(("b" + std::to_string(i)).c_str());
  EXPECT_EQ(fatal_of([] { add_bvariable("b"); }), "Too much extra variables\n");
}

TEST_F(Reader_Test, OverlongWordsAreBounded) {
  const std::string name(MAX_INPUT_WORD + 1, 'a');
  EXPECT_NE(fatal_of([&] { read_text("#vars [" + name + "]\n#list\n[]"); }).find("longer than 65000"),
            std::string::npos);
  reset_reader();
  const std::string file(MAX_READ_NAME + 1, 'f');
  EXPECT_NE(fatal_of([&] { read_text("#read " + file + "\n"); }).find("longer than 999"), std::string::npos);
  reset_reader();
  std::string points;
  // A single block is a quarter of the limit and would pass; five make 5/4 of it, so the error
  // shows that the limit applies to the header text gathered so far.
  for (int i = 0; i < 5; ++i) points += "#points " + std::string(MAX_HEADER_TEXT / 4, 'p') + ">\n";
  EXPECT_NE(fatal_of([&] { read_text(points + "#list\n"); }).find("longer than 200000"), std::string::npos);
}

TEST_F(Reader_Test, PointsGoToTheHeaderText) {
  // The text runs up to ">" across the line end. It is kept with a newline on either side, and the
  // second space after "#points" is the input's own, behind the one the reader writes.
  read_text("#points 1 2\n 3>\n#vars [x]\n#list\n[]");
  EXPECT_EQ(memo_header, "\n#points  1 2\n 3>\n");
}

TEST_F(Reader_Test, CommentsInPipeMode) {
  want_pipe = TRUE;
  read_text("#C hello\n#vars [x]\n#list\n[]");
  EXPECT_NE(log().find("#C hello\n"), std::string::npos);

  reset_reader();
  want_pipe = TRUE;
  want_magma1_output = TRUE;
  read_text("#C hello\n#vars [x]\n#list\n[]");
  EXPECT_NE(log().find("//  hello\n"), std::string::npos) << "written in full, so the next line is not commented out";

  reset_reader();
  want_tablix_output = TRUE;
  read_text("#C one\n#comment two\n#vars [x]\n#list\n[]");
  // In this mode "#C" and "#comment" both add to one recorded text, in input order and without
  // their command words.
  EXPECT_NE(std::string(record_comment(-1)).find(" one\n two\n"), std::string::npos);
}

TEST_F(Reader_Test, LineNumbersCountLineEnds) {
  read_text("#vars [x]\n#list\n[x,\n\n x ^2]");
  EXPECT_NE(log().find("line 5"), std::string::npos);
}

TEST_F(Reader_Test, CommandLineLists) {
  // Lists from the command line carry no header, so the variables have to be declared by a read
  // beforehand. Three forms follow: bare, in brackets, and a file name in braces.
  read_text("#vars [x0,x1,x2]\n#list\n[]");
  std::vector<Poly> a = elements(import_List_DMP__BigDexp__VGF("x0+1, x1"));
  ASSERT_EQ(a.size(), 2u);
  EXPECT_POLY_EQ(a[0], P("x1"));
  std::vector<Poly> b = elements(import_List_DMP__BigDexp__VGF("[x2]"));
  ASSERT_EQ(b.size(), 1u);
  EXPECT_POLY_EQ(b[0], P("x2"));

  Temp_Dir dir;
  const std::string path = dir / "list.txt";
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("[x0*x1, x2]\n", f);
  // Closing flushes the text to disk before the import opens the file by name.
  std::fclose(f);
  std::vector<Poly> c = elements(import_List_DMP__BigDexp__VGF(("{" + path + "}").c_str()));
  ASSERT_EQ(c.size(), 2u);
  EXPECT_POLY_EQ(c[1], P("x0*x1"));
  EXPECT_NE(fatal_of([&] { import_List_DMP__BigDexp__VGF("{nowhere"); }).find("no closing }"), std::string::npos);
}

}  // namespace

namespace {

// The fuzz target's seed inputs: whatever they hold, reading them ends in
// a list or in a fatal error, never in a crash.
TEST_F(Reader_Test, FuzzSeedsReadWithoutCrashing) {
  const std::filesystem::path dir = std::filesystem::path(QUARN_FUZZ_CORPUS);
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    reset_reader();
    // A seed's header may have changed the number of primes, so the length returns to 1 and no
    // seed depends on the one before it; the directory gives them in no fixed order.
    set_VGF(1);
    const std::string text = slurp(entry.path().string());
    fatal_of([&] { read_text(text); });
    ++seen;
  }
  // Without this an empty directory would pass with nothing read.
  EXPECT_GT(seen, 0);
}

}  // namespace
