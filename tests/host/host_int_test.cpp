// The integer plug-in driven as the host drives it: loaded as a shared
// library, called through its entry points, results read back.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "host_support.h"
#include "tesk/session.h"

namespace {

using host_test::read_basis;
using host_test::read_system;

class Host : public ::testing::Test {
 protected:
  tesk::Session host{QUARN_PLUGIN_INT};
  TeskObj I(long v) { return host.integer(v); }
  TeskObj S(const char* s) { return ToTeskString(host.kernel(), s); }
  TeskObj N(const char* s) { return TeskNewName(host.kernel(), s); }
  std::string error_of(const char* entry, std::vector<TeskObj> args) {
    try {
      host.call(entry, args);
    } catch (const tesk::HostError& e) {
      return e.what();
    }
    return "";
  }
  TeskObj array(std::vector<int32_t> v) { return host.int32_array(v, (int)v.size(), 0); }
  void init(int n1, int n2) { host.call("quarn_gbasis_init", {I(n1), I(n2), I(0), I(0)}); }
  std::vector<TeskObj> compute_args(const char* mode, int batch = 2) {
    return {N("t"), N("first"), N("nb"), I(0), I(0), I(batch), I(0), I(0), S(mode), I(0), I(0)};
  }
};

// tailreduce: the tail x1*x2 of x0*x1 + x1*x2 is reduced by x2 only if the
// final inter-reduction finds every reducer of the basis.
const char* kRationalCases[] = {"katsura3", "katsura4", "katsura5",  "katsura6", "cyclic4",       "cyclic5",
                                "eco5",     "noon3",    "rand3_big", "unit",     "katsura4_elim", "tailreduce"};

TEST_F(Host, EveryReferenceCaseForFirstBatchesOf1And2And8) {
  for (int batch : {1, 2, 8})
    for (const char* name : kRationalCases) {
      tesk::System sys = read_system(std::string(name) + ".in");
      auto ref = read_basis(std::string(name) + ".gb", sys.vars);
      tesk::RunOptions opt;
      opt.batch = batch;
      tesk::RunResult r = host.run(sys, opt);
      EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, 0), tesk::normalised_basis(ref, sys.vars, 0))
          << name << " batch " << batch;
      // Results come out primitive with a positive leading coefficient.
      for (const auto& p : r.basis) {
        ASSERT_FALSE(p.empty());
        EXPECT_GT(p[0].coef, 0);
      }
    }
  host.take_console();
}

// Results handed over one by one as they are received are the kept basis,
// in the same order.
// The engine API's names of the Chinese-remaindering set-up and of the row
// lifting are exported by the plug-in.
TEST_F(Host, TheLiftingEntryPointsAreExportedUnderTheirNames) {
  for (const char* name : {"Quarn_int_init_INT", "Quarn_int_init_Chineese_INT", "Quarn_int_re_init_Chineese_INT",
                           "Quarn_int_recursive_init_Chinese", "Quarn_int_recursive_lift_row_INT"})
    EXPECT_NE(host.symbol(name), nullptr) << name;
}

TEST_F(Host, ResultsHandedOverAsReceivedAreTheBasis) {
  tesk::System sys = read_system("katsura4.in");
  tesk::RunResult kept = host.run(sys, tesk::RunOptions{});
  std::vector<std::string> seen, want;
  for (const tesk::Poly& p : kept.basis) want.push_back(tesk::format_poly(p, sys.vars));
  tesk::RunOptions opt;
  opt.on_result = [&](tesk::Poly& p) { seen.push_back(tesk::format_poly(p, sys.vars)); };
  tesk::RunResult r = host.run(sys, opt);
  EXPECT_TRUE(r.basis.empty());
  EXPECT_EQ(r.count, kept.count);
  EXPECT_EQ(seen, want);
  host.take_console();
}

TEST_F(Host, EliminationKeepsTheSecondBlockOnly) {
  tesk::System sys = read_system("katsura4_elim.in");
  auto ref = read_basis("katsura4_elim.gb", sys.vars);
  std::vector<tesk::Poly> free_of_first;
  for (auto& p : ref) {
    bool ok = true;
    for (auto& t : p) ok &= t.exps[0] == 0 && t.exps[1] == 0;
    if (ok) free_of_first.push_back(p);
  }
  ASSERT_FALSE(free_of_first.empty());
  tesk::RunOptions opt;
  opt.elim = true;
  tesk::RunResult r = host.run(sys, opt);
  EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, 0), tesk::normalised_basis(free_of_first, sys.vars, 0));
}

TEST_F(Host, ThePrimeThatDividesALeadingCoefficientIsSkipped) {
  // 4294967291 is in every first batch.
  tesk::System sys;
  sys.vars = {"x", "y"};
  sys.n1 = 2;
  sys.polys.push_back(tesk::parse_poly("4294967291*x+1", sys.vars, 1, 100));
  sys.polys.push_back(tesk::parse_poly("y^2-4294967291", sys.vars, 2, 100));
  tesk::RunOptions opt;
  opt.batch = 1;
  tesk::RunResult r = host.run(sys, opt);
  EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, 0),
            (std::vector<std::string>{"4294967291*x+1", "y^2-4294967291"}));
}

// Coefficients congruent to small ones modulo the first prime 4294967291:
// the first pass lifts them wrongly, the next one contradicts it and the
// lifting starts again from the combined values.
TEST_F(Host, ACoefficientThatLiftsFromTheFirstPrimeAndThenChanges) {
  tesk::System sys;
  sys.vars = {"x", "y", "z"};
  sys.n1 = 3;
  for (const char* f : {"x+4294967292*y", "x-4294967293*z", "4294967292*y^2+2*z^2-3"}) {
    sys.polys = {tesk::parse_poly(f, sys.vars, 1, 100)};
    for (int batch : {1, 2}) {
      tesk::RunOptions opt;
      opt.batch = batch;
      tesk::RunResult r = host.run(sys, opt);
      EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, 0), tesk::normalised_basis(sys.polys, sys.vars, 0))
          << f << " batch " << batch;
    }
  }
  host.take_console();
}

// One large polynomial is its own reduced basis: the later passes must find
// the shape the first pass lifted, whatever the first batch.
TEST_F(Host, APrincipalIdealOfOneLargePolynomial) {
  tesk::System sys;
  sys.vars = {"x", "y"};
  sys.n1 = 2;
  tesk::Poly f;  // 160 terms, all monomials of degree up to 16 and seven of degree 17
  for (int d = 0, k = 1; d <= 17; d++)
    for (int i = 0; i <= d && f.size() < 160; i++) f.push_back({mpz_class(k++), {i, d - i}});
  tesk::Poly g = f;  // and x*f beside it
  for (auto& t : g) t.exps[0]++;
  for (int batch : {1, 2, 8})
    for (auto inputs : {std::vector<tesk::Poly>{f}, std::vector<tesk::Poly>{g, f}}) {
      sys.polys = inputs;
      tesk::RunOptions opt;
      opt.batch = batch;
      tesk::RunResult r = host.run(sys, opt);
      EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, 0), tesk::normalised_basis({f}, sys.vars, 0))
          << inputs.size() << " inputs, batch " << batch;
    }
  host.take_console();
}

// x^a*y^766+1, x*y-2: with N = a - 766 = 2h, x^N = -2^-766 and y = 2/x, so
// the basis is x*y-2, 2^(h+766)*x^h+y^h and y^(h+1)+2^(h+767)*x^(h-1).  Many
// steps of small matrices, with a reducer table that grows at every step.
TEST_F(Host, TheDegreeFamilyAtA8000) {
  const int a = 8000, h = (a - 766) / 2;
  tesk::System sys;
  sys.vars = {"x", "y"};
  sys.n1 = 2;
  sys.polys = {{{1, {a, 766}}, {1, {0, 0}}}, {{1, {1, 1}}, {-2, {0, 0}}}};
  auto pow2 = [](int e) {
    mpz_class z;
    mpz_ui_pow_ui(z.get_mpz_t(), 2, e);
    return z;
  };
  std::vector<tesk::Poly> expected = {{{1, {1, 1}}, {-2, {0, 0}}},
                                      {{pow2(h + 766), {h, 0}}, {1, {0, h}}},
                                      {{1, {0, h + 1}}, {pow2(h + 767), {h - 1, 0}}}};
  tesk::RunResult r = host.run(sys, tesk::RunOptions{});
  EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, 0), tesk::normalised_basis(expected, sys.vars, 0));
  host.take_console();
}

TEST_F(Host, ArgumentErrors) {
  EXPECT_EQ(error_of("quarn_gbasis_init", {I(1), I(2), I(3)}), "4 arguments expected");
  EXPECT_EQ(error_of("quarn_gbasis_init", {I(1), S("x"), I(0), I(0)}),
            "integer expected for 2nd argument, instead got x");
  init(2, 0);
  EXPECT_EQ(error_of("quarn_send_poly", {I(2), I(2), I(1), S("no"), array({1, 1})}), "rtable expected for parameter 1");
  EXPECT_EQ(error_of("quarn_send_poly", {I(2), I(3), I(1), array({1, 1, 1}), array({1, 1})}),
            "3 exponents per term given for 2 variables");
  EXPECT_EQ(error_of("quarn_send_poly", {I(2), I(2), I(2), array({1, 1}), array({1, 1})}),
            "exponents: the array holds 2 integers, 4 needed");
  EXPECT_EQ(error_of("quarn_send_poly", {I(2), I(2), I(1), array({40000, 0}), array({1, 1})}),
            "exponent 40000 out of range 0..32767");
  EXPECT_EQ(error_of("quarn_send_poly", {I(2), I(2), I(1), array({20000, 20000}), array({1, 1})}),
            "You should recompile with BIGNNI=1 (degree =40000)\n"
            "This build computes up to degree 32767; this input has degree 40000.\n");
  init(2, 0);
  EXPECT_EQ(error_of("quarn_send_poly", {I(2), I(2), I(-1), array({}), array({})}),
            "the number of terms must not be negative, got -1");
  EXPECT_EQ(error_of("quarn_gbasis_compute", {I(1)}), "Incorrect number of arguments ! (C code)");
  EXPECT_EQ(error_of("quarn_hilbert_compute", {I(1)}), "Incorrect number of arguments ! (C code - Hilbert)");
  EXPECT_EQ(error_of("quarn_debug", {}), "1 arguments expected");
  EXPECT_EQ(error_of("quarn_send_poly_gmp", {I(2), I(1), S("e"), I(3)}), "Incorrect paramaters 3 not an array");
  EXPECT_EQ(error_of("quarn_send_poly_gmp", {I(2), I(1), array({1, 0}), I(3)}), "Args 3 is not a list !\n");
  EXPECT_EQ(TeskToInteger32(host.kernel(), host.call("quarn_internal_version", {})), 5868);
}

// In a fresh process (the plug-in's state lives as long as the process).
TEST(HostFresh, SendingBeforeAnyInitIsAnError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        tesk::Session host{QUARN_PLUGIN_INT};
        std::vector<int32_t> one = {1};
        std::string msg;
        try {
          host.call("quarn_send_poly", {host.integer(1), host.integer(1), host.integer(1),
                                        host.int32_array(one, 1, 0), host.int32_array(one, 1, 0)});
        } catch (const tesk::HostError& e) {
          msg = e.what();
        }
        std::exit(msg == "quarn_gbasis_init must be called before polynomials are sent" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Huge coefficients in a child process under a limit of 512 MB of address
// space: one of 100,000 digits (whose lifting took 1.5 GB) is lifted; one of
// 400,000 digits needs more primes than the table holds (a basis
// coefficient of about 1,330,000 bits), which is said, in bounded memory.
TEST(HostFresh, HugeCoefficientsUnderAMemoryLimit) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto digits = [](std::size_t n) {
    std::mt19937 gen(21);
    std::string s(1, '1');
    while (s.size() < n) s += (char)('0' + gen() % 10);
    return s;
  };
  auto run = [&](std::size_t n) {
    rlimit lim{512ul << 20, 512ul << 20};
    setrlimit(RLIMIT_AS, &lim);
    tesk::System sys;
    sys.vars = {"x", "y"};
    sys.n1 = 2;
    mpz_class c(digits(n));
    sys.polys = {{{1, {2, 0}}, {-c, {0, 1}}}, {{1, {0, 2}}, {1, {1, 0}}, {1, {0, 0}}}};
    tesk::Session host{QUARN_PLUGIN_INT};
    try {
      tesk::RunResult r = host.run(sys, tesk::RunOptions{});
      std::exit(tesk::normalised_basis(r.basis, sys.vars, 0) == tesk::normalised_basis(sys.polys, sys.vars, 0) ? 0
                                                                                                             : 2);
    } catch (const tesk::HostError& e) {
      std::fputs(e.what(), stderr);
      std::exit(1);
    }
  };
  EXPECT_EXIT(run(100000), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(run(400000), ::testing::ExitedWithCode(1),
              "This build lifts with the 40000 primes of its table \\(a modulus of about 1280000 bits\\)");
}

TEST_F(Host, ReceiveLayoutAndNext) {
  init(2, 0);
  // x - 3 and y + 2^32 (coefficient words: sign, then 32-bit limbs).
  host.call("quarn_send_poly", {I(3), I(2), I(2), array({1, 0, 0, 0}), array({1, 1, 0, -1, 3, 0})});
  host.call("quarn_send_poly", {I(3), I(2), I(2), array({0, 1, 0, 0}), array({1, 1, 0, 1, 0, 1})});
  std::vector<TeskObj> args = compute_args("QUARN_COMPUTE_GBASIS");
  TeskObj r = host.call("quarn_gbasis_compute", args);
  EXPECT_EQ(TeskToInteger32(host.kernel(), r), 2);
  EXPECT_EQ(TeskToFloat64(host.kernel(), TeskNameValue(host.kernel(), args[2])), 2);
  TeskObj E = array({0, 0, 0, 0});
  TeskObj next = N("next");
  EXPECT_EQ(error_of("quarn_receive_poly", {I(0), I(2), I(3), array(std::vector<int32_t>(6)), next}),
            "cannot export poly: code=-1");
  EXPECT_EQ(error_of("quarn_receive_poly", {I(2), I(2), I(2), E, next}), "result index 2 out of range (2 results)");
  // Each result as its coefficient rows (sign word, 32-bit limbs, zero
  // padding to L) and its exponents.
  std::vector<std::vector<int32_t>> got;
  for (int i = 0; i < 2; i++) {
    TeskObj nx = N("next");
    TeskObj m = host.call("quarn_receive_poly", {I(i), I(2), I(2), E, nx});
    TeskRTableSettings s;
    RTableGetSettings(host.kernel(), &s, m);
    int L = s.bounds[3];
    const int32_t* d = static_cast<const int32_t*>(RTableDataBlock(host.kernel(), m));
    const int32_t* e = static_cast<const int32_t*>(RTableDataBlock(host.kernel(), E));
    std::vector<int32_t> row(e, e + 4);
    row.push_back(L);
    row.insert(row.end(), d, d + 2 * L);
    got.push_back(row);
    if (i == 0)
      EXPECT_EQ(TeskToFloat64(host.kernel(), TeskNameValue(host.kernel(), nx)), 2);
    else
      EXPECT_EQ(TeskNameValue(host.kernel(), nx), nullptr);  // the last result leaves next alone
  }
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got[0], (std::vector<int32_t>{0, 1, 0, 0, 3, 1, 1, 0, 1, 0, 1}));  // y + 2^32
  EXPECT_EQ(got[1], (std::vector<int32_t>{1, 0, 0, 0, 2, 1, 1, -1, 3}));       // x - 3
}

// The record file the plug-in holds open in this process, found among its
// open descriptors (other processes may be recording in /tmp as well).
std::string open_record_file() {
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    std::filesystem::path target = std::filesystem::read_symlink(fd.path(), ec);
    if (!ec && target.parent_path() == "/tmp" && target.filename().string().rfind("quarn_record_", 0) == 0)
      return target.string();
  }
  return "";
}

// quarn_debug(1) before the init records the computation even with rec 0;
// quarn_debug(0) closes the record.
TEST_F(Host, DebugLevelTurnsRecordingOn) {
  EXPECT_EQ(TeskToInteger32(host.kernel(), host.call("quarn_debug", {I(1)})), 0);
  tesk::System sys = read_system("katsura3.in");
  host.run(sys, tesk::RunOptions{});
  std::string path = open_record_file();
  EXPECT_EQ(TeskToInteger32(host.kernel(), host.call("quarn_debug", {I(0)})), 1);
  ASSERT_NE(path, "");
  std::stringstream ss;
  ss << std::ifstream(path).rdbuf();
  std::string text = ss.str();
  std::filesystem::remove(path);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(open_record_file(), "");
  EXPECT_NE(text.find("/* start debug */\n"), std::string::npos);
  EXPECT_NE(text.find("  QUARN(init_urgent)(4,2,\"DRLDRL\",100000,0);\n"), std::string::npos);
  EXPECT_NE(text.find("env->_compute=QUARN_COMPUTE_GBASIS;"), std::string::npos);
  EXPECT_NE(text.find("see_Dpol_INT(resultat[i]);"), std::string::npos);
  ASSERT_GE(text.size(), 13u);
  EXPECT_EQ(text.substr(text.size() - 13), "  exit(0);\n}\n");
  // Closing the record ends the recording: the next computation, which
  // does not ask for one, opens none (not even for its first call).
  host.run(sys, tesk::RunOptions{});
  EXPECT_EQ(open_record_file(), "");
}

TEST_F(Host, NopReturnsTheInputsAndUnknownModesComputeTheBasis) {
  tesk::System sys = read_system("katsura3.in");
  tesk::RunOptions opt;
  opt.mode = "QUARN_COMPUTE_NOP";
  tesk::RunResult r = host.run(sys, opt);
  EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, 0), tesk::normalised_basis(sys.polys, sys.vars, 0));
  opt.mode = "no such mode";
  r = host.run(sys, opt);
  EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, 0),
            tesk::normalised_basis(read_basis("katsura3.gb", sys.vars), sys.vars, 0));
  // The kinds that go through the server library give their results: the
  // minimal polynomial of the last variable here.
  opt.mode = "QUARN_COMPUTE_MINPOLY";
  r = host.run(sys, opt);
  ASSERT_EQ(r.basis.size(), 1u);
  EXPECT_EQ(tesk::format_poly(r.basis[0], sys.vars),
            "128304*x3^8-93312*x3^7+15552*x3^6+3144*x3^5-1120*x3^4+36*x3^3+15*x3^2-x3");
}

TEST_F(Host, AnInterruptGivesMinus2AndTheNextComputationIsNormal) {
  tesk::System sys = read_system("katsura5.in");
  auto ref = tesk::normalised_basis(read_basis("katsura5.gb", sys.vars), sys.vars, 0);
  init(sys.n1, sys.n2);
  host.call("quarn_send_poly", {I(2), I(6), I(1), array({1, 0, 0, 0, 0, 0}), array({1, 1})});
  raise(SIGINT);  // the handler installed by the init only sets the stop flag
  TeskObj r = host.call("quarn_gbasis_compute", compute_args("QUARN_COMPUTE_GBASIS"));
  EXPECT_EQ(TeskToInteger32(host.kernel(), r), -2);
  tesk::RunResult again = host.run(sys, tesk::RunOptions{});
  EXPECT_EQ(tesk::normalised_basis(again.basis, sys.vars, 0), ref);
}

// The Hilbert entry is not interrupted: with the stop flag set it gives its
// results (x^2, y^3: the numerator 1 - T^2 - T^3 + T^5 of four terms, and
// the dimension 0 as the constant 2) and leaves the flag for the next
// compute to report.
TEST_F(Host, TheHilbertEntryIgnoresTheStopFlag) {
  init(2, 0);
  host.call("quarn_send_poly", {I(2), I(2), I(1), array({2, 0}), array({1, 1})});
  host.call("quarn_send_poly", {I(2), I(2), I(1), array({0, 3}), array({1, 1})});
  raise(SIGINT);
  std::vector<TeskObj> args = compute_args("QUARN_COMPUTE_GBASIS");
  TeskObj r = host.call("quarn_hilbert_compute", args);
  EXPECT_EQ(TeskToInteger32(host.kernel(), r), 4);
  EXPECT_EQ(TeskToFloat64(host.kernel(), TeskNameValue(host.kernel(), args[2])), 2);
  r = host.call("quarn_gbasis_compute", compute_args("QUARN_COMPUTE_GBASIS"));
  EXPECT_EQ(TeskToInteger32(host.kernel(), r), -2);
  host.take_console();
}

}  // namespace
