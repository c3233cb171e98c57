// Buchberger's algorithm with the sugar strategy of the server library
// against the F4 engine, on the same systems modulo the same server prime.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine_setup.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"

namespace {

// The largest prime of the table: the engine's first prime and one of the
// server's coefficient primes.
UI32 server_prime() { return quarn_primes32_table[39999]; }

// Goes through the polynomials from last to first because each cons puts its polynomial in front,
// so the finished list has the order of the system. A polynomial is the sum of its one-term
// polynomials, starting from the null pointer as zero.
List_DMP__BigDexp__VGF server_inputs(const tesk::System& sys) {
  List_DMP__BigDexp__VGF l = nullptr;
  for (auto it = sys.polys.rbegin(); it != sys.polys.rend(); ++it) {
    DMP__BigDexp__VGF p = nullptr;
    for (const auto& t : *it) {
      Order_Word e[TOV_MONOMIAL_WORDS];
      set_null_BigDexp(e);
      for (size_t j = 0; j < t.exps.size(); ++j)
        ranger_BigDexp(e, static_cast<unsigned>(t.exps[j]), static_cast<int>(j));
      // The decimal string is a temporary that lives until the end of this statement, long enough
      // for the conversion to read it.
      p = add_DMP__BigDexp__VGF_dd(p, monom_DMP__BigDexp__VGF(e, String_to_VGF(t.coef.get_str().c_str())));
    }
    l = cons_List_DMP__BigDexp__VGF(p, l);
  }
  return l;
}

void BM_Sugar(benchmark::State& state, const char* name) {
  const tesk::System sys = quarn_bench::load(name);
  want_quiet = TRUE;
  // The library is initialised first, then given its one prime, then the number of variables;
  // server_inputs relies on all three, as it converts coefficients modulo that prime.
  init_SUCRE__DMP__BigDexp__VGF();
  const Rep_VGF prime = server_prime();
  set_VGF(1, &prime);
  set_SUCRE__DMP__BigDexp__VGF(static_cast<int>(sys.vars.size()));
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Garbage_State mark;
    // Marked before the inputs are built, so that the restore at the end of the iteration also
    // takes back their memory and each pass starts from the same state.
    save_tov_state_VGF(&mark);
    List_DMP__BigDexp__VGF l = server_inputs(sys);
    state.ResumeTiming();
    List_DMP__BigDexp__VGF r = GC_groebner__BigDexp__VGF_d(l);
    state.PauseTiming();
    // The size has to be read before the list is freed on the next line.
    n = size_List_DMP__BigDexp__VGF(r);
    kill_all_List_DMP__BigDexp__VGF(r);
    restore_tov_state_VGF(&mark);
    state.ResumeTiming();
  }
  state.counters["basis"] = n;
}

void BM_Engine(benchmark::State& state, const char* name) {
  using namespace quarn;
  const tesk::System sys = quarn_bench::load(name);
  std::vector<Dpol> G(kMaxiBase);
  UI32 n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The engine is set up again in every pass, outside the timed part, so that no pass starts
    // from the state the previous gbasis left.
    quarn_bench::setup(sys, 1, server_prime());
    want_automatique = 0;
    want_mingbasis_strong = 1;
    auto F = quarn_bench::inputs(sys);
    state.ResumeTiming();
    double t;
    n = gbasis(F.data(), (UI32)F.size(), G.data(), &t);
  }
  state.counters["basis"] = n;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Sugar, katsura6, "katsura6")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Engine, katsura6, "katsura6")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sugar, cyclic5, "cyclic5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Engine, cyclic5, "cyclic5")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
