// Replay records: the record a computation writes is a C program that,
// compiled against the replay header and linked with the plug-in, computes
// the same basis again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host_support.h"
#include "tesk/session.h"

extern char** environ;

namespace {

using host_test::read_basis;
using host_test::read_system;

// Runs a program (no shell), its standard output and error into `log`;
// returns its exit status, or -1.
int run_program(const std::vector<std::string>& argv, const std::string& log) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string slurp(const std::string& path) {
  std::stringstream ss;
  ss << std::ifstream(path).rdbuf();
  return ss.str();
}

// The results a replay displays: the last "[" line up to the closing "]",
// polynomials separated by commas, each maybe after "f<number> = ".
std::vector<std::string> displayed(const std::string& out) {
  std::size_t open = out.rfind("[\n");
  std::size_t close = out.rfind("]\n");
  std::vector<std::string> polys;
  if (open == std::string::npos || close == std::string::npos || close < open) return polys;
  std::stringstream list(out.substr(open + 2, close - open - 2));
  std::string item;
  while (std::getline(list, item, ',')) {
    std::size_t eq = item.find(" = ");
    polys.push_back(eq == std::string::npos ? item : item.substr(eq + 3));
  }
  return polys;
}

// The record compiled and run with its display on; the polynomials it shows
// read back with the engine's variable names x1 .. xn.
std::vector<tesk::Poly> replay(const std::string& record, const char* plugin, std::size_t n) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quarn_replay_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string exe = (dir / "replay").string(), log = (dir / "log").string();
  std::filesystem::path lib(plugin);
  std::vector<std::string> cc = {QUARN_C_COMPILER, "-x", "c", record, "-x", "none", "-I", QUARN_REPLAY_INCLUDE};
  for (const std::string& a : {std::string("-o"), exe, std::string(plugin), "-Wl,-rpath," + lib.parent_path().string()})
    cc.push_back(a);
  if (std::string(QUARN_REPLAY_FLAGS) != "") cc.push_back(QUARN_REPLAY_FLAGS);
  int rc = run_program(cc, log);
  EXPECT_EQ(rc, 0) << slurp(log);
  std::vector<tesk::Poly> out;
  if (rc == 0) {
    rc = run_program({exe, "1"}, log);
    EXPECT_EQ(rc, 0) << slurp(log);
    std::vector<std::string> names;
    for (std::size_t j = 1; j <= n; j++) names.push_back("x" + std::to_string(j));
    for (const std::string& p : displayed(slurp(log))) out.push_back(tesk::parse_poly(p, names, 1, 1 << 20));
  }
  std::filesystem::remove_all(dir);
  return out;
}

TEST(Replay, TheRecordOfEachBuildComputesTheBasisAgain) {
  struct Case {
    const char* plugin;
    const char* system;
    const char* basis;
  };
  for (const Case& c : {Case{QUARN_PLUGIN_INT, "rand3_big.in", "rand3_big.gb"},
                        Case{QUARN_PLUGIN_MODP, "cyclic5_mod32003.in", "cyclic5_mod32003.gb"}}) {
    tesk::Session host(c.plugin);
    tesk::System sys = read_system(c.system);
    std::vector<std::string> ref = tesk::normalised_basis(read_basis(c.basis, sys.vars), sys.vars, sys.field);
    tesk::RunOptions opt;
    opt.record = true;
    tesk::RunResult r = host.run(sys, opt);
    ASSERT_NE(r.record, "") << c.system;
    EXPECT_EQ(tesk::normalised_basis(r.basis, sys.vars, sys.field), ref) << c.system;
    std::vector<tesk::Poly> again = replay(r.record, c.plugin, sys.vars.size());
    std::filesystem::remove(r.record);
    EXPECT_EQ(tesk::normalised_basis(again, sys.vars, sys.field), ref) << c.system;
  }
}

// The Hilbert series of a basis just computed, without a new
// initialisation, starts from the results in the replay as in the host:
// for katsura-3 the numerator 1 - T - 3T^2 + 3T^3 + 3T^4 - 3T^5 - T^6 + T^7
// and the dimension 0 + 2 (Singular's hilb and dim).
TEST(Replay, AHilbertSeriesAfterTheBasisStartsFromTheResults) {
  tesk::Session host(QUARN_PLUGIN_INT);
  tesk::System sys = read_system("katsura3.in");
  std::vector<std::string> want = {"x0^7-x0^6-3*x0^5+3*x0^4+3*x0^3-3*x0^2-x0+1", "2"};
  auto shown = [&](const std::vector<tesk::Poly>& ps) {  // as they stand: the constant is not made primitive
    std::vector<std::string> s;
    for (const tesk::Poly& p : ps) s.push_back(tesk::format_poly(p, sys.vars));
    return s;
  };
  tesk::RunOptions opt;
  opt.record = true;
  opt.hilbert = true;
  tesk::RunResult r = host.run(sys, opt);
  ASSERT_NE(r.record, "");
  EXPECT_EQ(shown(r.basis), want);
  std::vector<tesk::Poly> again = replay(r.record, QUARN_PLUGIN_INT, sys.vars.size());
  std::filesystem::remove(r.record);
  EXPECT_EQ(shown(again), want);
}

// Coefficients sent as host integers are recorded in decimal: a negative one
// of three limbs comes back the same.  The basis of x + c, y^2 - x is
// x + c, y^2 + c.
TEST(Replay, CoefficientsSentAsIntegersReplayInDecimal) {
  tesk::Session host(QUARN_PLUGIN_INT);
  TeskKernel k = host.kernel();
  const char* c = "-12345678901234567890123456789";
  mpz_class big(c);
  host.call("quarn_gbasis_init", {host.integer(2), host.integer(0), host.integer(0), host.integer(1)});
  auto send = [&](std::vector<int32_t> e, std::vector<TeskObj> coefs) {
    TeskObj L = TeskListAlloc(k, (int)coefs.size());
    for (std::size_t i = 0; i < coefs.size(); i++) TeskListAssign(k, L, (int)i + 1, coefs[i]);
    host.call("quarn_send_poly_gmp",
              {host.integer(2), host.integer((long)coefs.size()), host.int32_array(e, (int)e.size(), 0), L});
  };
  send({1, 0, 0, 0}, {host.integer(1), ToTeskGMPInteger(k, big.get_mpz_t())});
  send({0, 2, 1, 0}, {host.integer(1), host.integer(-1)});
  host.call("quarn_gbasis_compute", {TeskNewName(k, "t"), TeskNewName(k, "f"), TeskNewName(k, "n"), host.integer(0),
                                     host.integer(0), host.integer(2), host.integer(0), host.integer(0),
                                     ToTeskString(k, "QUARN_COMPUTE_GBASIS"), host.integer(0), host.integer(0)});
  std::string record;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    std::filesystem::path t = std::filesystem::read_symlink(fd.path(), ec);
    if (!ec && t.filename().string().rfind("quarn_record_", 0) == 0) record = t.string();
  }
  host.call("quarn_debug", {host.integer(0)});
  ASSERT_NE(record, "");
  std::string text = slurp(record);
  EXPECT_NE(text.find(std::string("QUARN(set_coeff_gmp_str)(prev,1,\"") + c + "\");"), std::string::npos);
  std::vector<std::string> vars = {"x", "y"};
  std::vector<tesk::Poly> again = replay(record, QUARN_PLUGIN_INT, 2);
  std::filesystem::remove(record);
  EXPECT_EQ(tesk::normalised_basis(again, vars, 0),
            (std::vector<std::string>{std::string("x") + c, std::string("y^2") + c}));
}

}  // namespace
