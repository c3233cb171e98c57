// Whole computations through the integer plug-in, as the host drives it:
// inputs with large coefficients, whose lifting dominates, the degree
// family x^a*y^766+1, x*y-2, whose many small steps meet a reducer table
// that grows at every step, and the linear family x_i - (i + 1), i < n,
// whose n^2 / 2 pairs the criteria remove in many variables.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "tesk/session.h"

namespace {

// The plug-in next to the program, or in QUARN_PLUGIN_DIR (to time another
// build of it).
tesk::Session& host() {
  static tesk::Session s{tesk::plugin_path(0)};
  return s;
}

void run(benchmark::State& state, const tesk::System& sys) {
  for (auto _ : state) {
    tesk::RunResult r = host().run(sys, tesk::RunOptions{});
    benchmark::DoNotOptimize(r.basis.data());
  }
  host().take_console();
}

// Three quadrics in x, y, z whose nine coefficients have `digits` digits.
void BM_LargeCoefficients(benchmark::State& state) {
  std::mt19937 gen(5);
  auto big = [&] {
    std::string s(1, (char)('1' + gen() % 9));
    while (s.size() < (std::size_t)state.range(0)) s += (char)('0' + gen() % 10);
    return mpz_class(s);
  };
  tesk::System sys;
  sys.vars = {"x", "y", "z"};
  sys.n1 = 3;
  for (int i = 0; i < 3; i++) {
    std::vector<int> sq(3, 0), mixed(3, 1), one(3, 0);
    sq[i] = 2;
    mixed[i] = 0;
    sys.polys.push_back({{big(), sq}, {big(), mixed}, {big(), one}});
  }
  run(state, sys);
}
BENCHMARK(BM_LargeCoefficients)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DegreeFamily(benchmark::State& state) {
  int a = (int)state.range(0);
  tesk::System sys;
  sys.vars = {"x", "y"};
  sys.n1 = 2;
  sys.polys = {{{1, {a, 766}}, {1, {0, 0}}}, {{1, {1, 1}}, {-2, {0, 0}}}};
  run(state, sys);
}
BENCHMARK(BM_DegreeFamily)->Arg(1000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_LinearFamily(benchmark::State& state) {
  int n = (int)state.range(0);
  tesk::System sys;
  for (int i = 0; i < n; i++) {
    std::string name(1, 'x');
    name.append(std::to_string(i));
    sys.vars.push_back(name);
  }
  sys.n1 = n;
  for (int i = 0; i < n; i++) {
    std::vector<int> x(n, 0);
    x[i] = 1;
    sys.polys.push_back({{1, x}, {-(i + 1), std::vector<int>(n, 0)}});
  }
  run(state, sys);
}
BENCHMARK(BM_LinearFamily)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
