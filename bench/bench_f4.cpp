// The F4 loop modulo a batch of primes, and the linear algebra of one step
// alone, on classic systems.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "api.h"
#include "crit.h"
#include "platform/primes32.h"
#include "f4.h"
#include "host_common.h"
#include "linalg_settings.h"
#include "messages.h"
#include "matrix_rows.h"
#include "symbolic.h"
#include "tesk/polyfile.h"
#if QUARN_INTEGER_BUILD
#include "trace.h"
#endif
#include "zones.h"
#include "engine_setup.h"

using namespace quarn;
using namespace quarn_bench;

namespace {

// The reduction trace exists in the integer build only.
#if QUARN_INTEGER_BUILD
void trace_mode(int mode) {
  simul_write = mode;
  reset_simulation();
}
void trace_ignore(int on) { want_ignore_simulin = on; }
constexpr int kRecord = kTraceRecord, kReplay = kTraceReplay;
#else
void trace_mode(int) {}
void trace_ignore(int) {}
constexpr int kRecord = 1, kReplay = 0;
#endif

// One F4 computation modulo the batch, in record mode (the first pass) or
// replaying the trace of that first pass (the later passes).
void BM_F4(benchmark::State& state, const char* name, bool replay) {
  tesk::System sys = load(name);
  int np = (int)state.range(0);
  std::vector<Dpol> G(kMaxiBase);
  UI32 n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    setup(sys, np);
    if (replay) {
      // Record the trace once with one prime, then replay it on the batch.
      setup(sys, 1);
      auto F1 = inputs(sys);
      trace_mode(kRecord);
      want_automatique = 0;
      double t;
      want_mingbasis_strong = 1;
      gbasis(F1.data(), (UI32)F1.size(), G.data(), &t);
      setup(sys, np);
      trace_mode(kReplay);
    } else {
      trace_mode(kRecord);
    }
    want_automatique = 0;
    want_mingbasis_strong = 1;
    auto F = inputs(sys);
    state.ResumeTiming();
    double t;
    n = gbasis(F.data(), (UI32)F.size(), G.data(), &t);
  }
  state.counters["basis"] = n;
  state.counters["primes"] = np;
}

// The linear algebra of one step alone: a matrix of the inputs times every
// monomial of the complementary degree (a Macaulay matrix), reduced over
// and over from freshly built rows.
void BM_LinearAlgebra(benchmark::State& state, const char* name, int degree) {
  tesk::System sys = load(name);
  int np = (int)state.range(0);
  setup(sys, np);
  auto F = inputs(sys);
  for (Dpol f : F) {
    set_hash(f);
    monic_d(f);
  }
  HashTable* T = &Base_Exposants;
  empty_hash_table();
  // Cofactors: all monomials (homogenising variable included) of each
  // complementary degree.
  std::vector<Dpol> sources;
  std::vector<Expos> cofs;
  UI32 nv = nb_of_variables;
  for (Dpol f : F) {
    int d = degree - (int)TotalDegree(lm(f));
    if (d < 0) continue;
    std::vector<UI32> e(nv, 0);
    std::function<void(UI32, int)> rec = [&](UI32 v, int left) {
      if (v + 1 == nv) {
        e[v] = (UI32)left;
        Expos c = Quarn_new_Expos();
        set_null_Expos(c);
        for (UI32 i = 0; i < nv; i++) ranger_Expos(c, e[i], i);
        sources.push_back(f);
        cofs.push_back(c);
        return;
      }
      for (int x = left; x >= 0; x--) {
        e[v] = (UI32)x;
        rec(v + 1, left - x);
      }
    };
    rec(0, d);
  }
  UI32 r = (UI32)sources.size();
  std::vector<UI32> hashes(r);
  for (UI32 i = 0; i < r; i++) {
    hashes[i] = hash_of(cofs[i]);
    UI32 code;
    Expos mono;
    for (UI32 t = 0; t < sources[i]->nb_terms; t++) get_code(hashes[i], cofs[i], sources[i]->monos[t], T, &code, &mono);
  }
  UI32 N = T->count;
  std::vector<UI32> order(N);
  for (UI32 i = 0; i < N; i++) order[i] = T->slot_of_code[i];
  std::sort(order.begin(), order.end(), [&](UI32 a, UI32 b) { return comp_Expos(T->s[a].mono, T->s[b].mono) < 0; });
  for (UI32 i = 0; i < N; i++) {
    T->slot_of_code[i] = order[i];
    set_slot_pos(T->s[order[i]], i);
  }
  std::vector<Dpol> origins(r);
  trace_mode(kRecord);
  trace_ignore(1);
  UI32 made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GC_State mark;
    QUARN(save_GC_state)(&mark);
    for (UI32 i = 0; i < r; i++) {
      origins[i] = new_Dpol(0);
      origins[i]->w[kNewMark] = 1;
    }
    std::vector<Matrix_Row*> M(r);
    construire_Matrix(M.data(), origins.data(), sources.data(), cofs.data(), hashes.data(), r, N, r, T);
    Dpol* out = zalloc<Dpol>(r);
    state.ResumeTiming();
    made = linear_solve(M.data(), r, N, r, out, T);
    state.PauseTiming();
    QUARN(restore_GC_state)(&mark);
    zone_slots[1].cur_garbages = 0;  // drop the new rows kept in zone 2
    zone_slots[1].bignum_tas = zone_slots[1].bot_bignum_tas = nullptr;
    state.ResumeTiming();
  }
  trace_ignore(0);
  state.counters["rows"] = r;
  state.counters["columns"] = N;
  state.counters["pivots"] = made;
}

}  // namespace

#if QUARN_INTEGER_BUILD
BENCHMARK_CAPTURE(BM_F4, katsura7, "katsura7", false)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_F4, cyclic6, "cyclic6", false)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_F4, katsura7_replay, "katsura7", true)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LinearAlgebra, katsura7_deg6, "katsura7", 6)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_F4, katsura9, "katsura9", false)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_F4, katsura9_replay, "katsura9", true)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1);
#else
// The prime-field build: one prime, so the batch argument is 1.
BENCHMARK_CAPTURE(BM_F4, katsura8, "katsura8", false)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_F4, cyclic7, "cyclic7", false)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_F4, katsura9, "katsura9", false)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LinearAlgebra, katsura7_deg6, "katsura7", 6)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
