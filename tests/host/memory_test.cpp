// A host calls the plug-in many times in one session: after a few warm-up
// computations the memory of the process stays flat, whatever the systems
// (their numbers of variables change from one call to the next) and the
// computation kinds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
// The sanitizer's count of the bytes allocated and not freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "host_support.h"
#include "tesk/session.h"

namespace {

using host_test::read_system;

// Resident kilobytes; under the address sanitizer, whose quarantine keeps
// freed memory resident for a while, the kilobytes allocated instead.
long memory_kb() {
#ifdef __SANITIZE_ADDRESS__
  return (long)(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

struct Kind {
  const char* mode;  // null: the basis, then its Hilbert series
  int nb;
};

// Runs the systems and kinds in turn (their counts coprime, so that every
// pair comes up) and gives the growth from call 20 to call 300 in KB.
long growth_kb(const char* plugin, const std::vector<std::string>& files, const std::vector<Kind>& kinds) {
  tesk::Session host(plugin);
  std::vector<tesk::System> systems;
  for (const std::string& f : files) systems.push_back(read_system(f));
  long at20 = 0;
  for (int call = 1; call <= 300; call++) {
    const Kind& k = kinds[call % kinds.size()];
    tesk::RunOptions opt;
    opt.batch = 2;
    if (k.mode)
      opt.mode = k.mode;
    else
      opt.hilbert = true;
    opt.nb = k.nb;
    tesk::RunResult r = host.run(systems[call % systems.size()], opt);
    EXPECT_GT(r.count, 0) << call;
    host.take_console();
    if (call == 20) at20 = memory_kb();
  }
  return memory_kb() - at20;
}

// Before, each call kept 20 to 80 KB (the host's values of the call) and
// every change of the number of variables took new term pools of 1.6 MB:
// hundreds of megabytes over these calls.
constexpr long kToleranceKb = 1024;

TEST(Memory, TheIntegerBuildStaysFlatOverManyComputations) {
  // Zero-dimensional systems in shape position of 2, 3 and 4 variables, for
  // the kinds that go through the lexicographic basis.
  std::vector<std::string> files = {"fourpoints.in", "rand3_small.in", "katsura3.in"};
  std::vector<Kind> kinds = {{"QUARN_COMPUTE_GBASIS", 0},
                             {nullptr, 0},
                             {"QUARN_COMPUTE_RRFORM", 0},
                             {"QUARN_COMPUTE_RRFORM_SQFR", 0},
                             {"QUARN_COMPUTE_MINPOLY", 0},
                             {"QUARN_COMPUTE_MINPOLY_SQFR", 0},
                             {"QUARN_COMPUTE_GBASIS_NF", 1},
                             {"QUARN_COMPUTE_GBASIS_NF_RECOMPUTE", 1},
                             {"QUARN_COMPUTE_RADICAL_STRATEG1", 0},
                             {"QUARN_COMPUTE_RADICAL_STRATEG2", 0},
                             {"QUARN_COMPUTE_NOP", 0}};
  EXPECT_LT(growth_kb(QUARN_PLUGIN_INT, files, kinds), kToleranceKb);
}

TEST(Memory, ThePrimeFieldBuildStaysFlatOverManyComputations) {
  std::vector<std::string> files = {"cyclic5_mod32003.in", "tailreduce_mod7.in"};
  std::vector<Kind> kinds = {{"QUARN_COMPUTE_GBASIS", 0}, {nullptr, 0}, {"QUARN_COMPUTE_RRFORM", 0}};
  EXPECT_LT(growth_kb(QUARN_PLUGIN_MODP, files, kinds), kToleranceKb);
}

}  // namespace
