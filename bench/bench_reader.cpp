// The text reader of the stand-alone server on one long polynomial: its
// terms in random order (each monomial once) and in the order the result
// writers give (largest first).  The reader sorts and merges the terms of a
// polynomial once, so a million terms read in about a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "admin/options.h"
#include "admin/string_or_file.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/server/reader.h"

namespace {

// A list of one polynomial of `terms` terms in 5 variables, each monomial
// once, the exponents below 16 (so at most 16^5 terms), with coefficients
// of up to 7 digits.
std::string polynomial_text(int terms, bool sorted) {
  std::vector<int> monomials(1 << 20);
  for (int i = 0; i < static_cast<int>(monomials.size()); ++i) monomials[i] = i;
  std::mt19937 rng(1);
  std::shuffle(monomials.begin(), monomials.end(), rng);
  monomials.resize(static_cast<size_t>(terms));
  // Largest first in the degree order: by total degree, then by the
  // exponents from the last variable up, smaller ones first.
  const auto exps = [](int m) {
    std::vector<int> e(5);
    for (int j = 0; j < 5; ++j) e[j] = (m >> (4 * j)) & 15;
    return e;
  };
  if (sorted)
    std::sort(monomials.begin(), monomials.end(), [&](int a, int b) {
      const std::vector<int> x = exps(a), y = exps(b);
      const int dx = x[0] + x[1] + x[2] + x[3] + x[4], dy = y[0] + y[1] + y[2] + y[3] + y[4];
      if (dx != dy) return dx > dy;
      for (int j = 4; j >= 0; --j)
        if (x[j] != y[j]) return x[j] < y[j];
      return false;
    });
  std::uniform_int_distribution<int> coefficient(1, 9999999);
  std::string text = "#vars [a,b,c,d,e]\n#list\n[";
  const char names[] = "abcde";
  for (int m : monomials) {
    text += '+';
    text += std::to_string(coefficient(rng));
    const std::vector<int> e = exps(m);
    for (int j = 0; j < 5; ++j) {
      text += '*';
      text += names[j];
      text += '^';
      text += std::to_string(e[j]);
    }
  }
  return text + "]\n";
}

void BM_ReadPolynomial(benchmark::State& state, bool sorted) {
  const std::string text = polynomial_text(static_cast<int>(state.range(0)), sorted);
  want_quiet = TRUE;
  init_SUCRE__DMP__BigDexp__VGF();
  set_VGF(1);
  int terms = 0;
  for (auto _ : state) {
    Garbage_State mark;
    save_tov_state_VGF(&mark);
    String_or_File sof(text.c_str());
    init_file_parse(sof);
    List_DMP__BigDexp__VGF l = parse_List_DMP__BigDexp__VGF(sof);
    state.PauseTiming();
    terms = l != nullptr ? size_DMP__BigDexp__VGF(l->_first) : 0;
    kill_all_List_DMP__BigDexp__VGF(l);
    restore_tov_state_VGF(&mark);
    state.ResumeTiming();
  }
  state.counters["terms"] = terms;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

BENCHMARK_CAPTURE(BM_ReadPolynomial, shuffled, false)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_ReadPolynomial, sorted, true)->Arg(1000000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
