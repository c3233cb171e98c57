// Shared set-up for the engine tests: an engine initialised as the host
// initialises it, a way to observe fatal errors, and polynomial helpers.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "api.h"
#include "dpol.h"
#include "expos.h"
#include "host_common.h"
#include "messages.h"
#include "symbolic.h"
#include "tesk/polyfile.h"
#include "tesk/teskc.h"
#include "zones.h"

namespace quarn_test {

using namespace quarn;

// The host kernel of the tests.  Its console keeps what the engine prints
// (with verb_info 4) in console_text().
inline std::string& console_text() {
  static std::string s;
  return s;
}
inline TeskKernel test_kernel() {
  static TeskKernel k = [] {
    TeskKernel kk = TeskNewKernel();
    TeskSetConsole(kk, [](void*, const char* t) { console_text() += t; }, nullptr);
    return kk;
  }();
  return k;
}

// Engine messages are kept quiet unless a test asks for them.
inline void use_test_host(int verbosity = 0) {
  Tesk_kernel = test_kernel();
  verb_info = verbosity;
  console_text().clear();
}

// Runs f under the host kernel; returns the fatal error's text, or "" when
// f returned normally.
inline std::string fatal_of(const std::function<void()>& f) {
  static const std::function<void()>* current = nullptr;
  TeskKernel k = test_kernel();
  TeskKernel saved = Tesk_kernel;
  Tesk_kernel = k;
  current = &f;
  TeskObj r;
  int failed = TeskCallExternal(
      k,
      [](TeskKernel kk, TeskObj) -> TeskObj {
        (*current)();
        return ToTeskNULL(kk);
      },
      nullptr, &r);
  Tesk_kernel = saved;
  return failed ? std::string(TeskLastError(k)) : std::string();
}

// An exponent vector unpacked: one exponent per slot, homogenising slot
// last.
using Vec = std::vector<UI32>;

inline Vec unpack(const UI32* e) {
  Vec v;
  for (UI32 i = 0; i < nb_of_variables; i++) v.push_back(extraire_Expos(e, i));
  return v;
}

// The block order on unpacked exponents (one per slot, homogenising slot
// last): degree reverse lexicographic on the first k slots, then on the
// second block (homogenising slot compared first); with_second_degree
// compares the second block's degree too (comp5_Expos), without it the
// order is that of comp_Expos.
inline int reference_compare(const std::vector<UI32>& a, const std::vector<UI32>& b, UI32 k,
                             bool with_second_degree) {
  UI32 h = (UI32)a.size() - 1;
  auto sum = [](const std::vector<UI32>& v, UI32 lo, UI32 hi) {
    UI32 s = 0;
    for (UI32 i = lo; i <= hi; i++) s += v[i];
    return s;
  };
  if (k > 0) {
    UI32 sa = sum(a, 0, k - 1), sb = sum(b, 0, k - 1);
    if (sa != sb) return sa > sb ? 1 : -1;
    for (UI32 i = k; i-- > 0;)
      if (a[i] != b[i]) return a[i] < b[i] ? 1 : -1;
  }
  if (h >= k) {
    if (with_second_degree) {
      UI32 sa = sum(a, k, h), sb = sum(b, k, h);
      if (sa != sb) return sa > sb ? 1 : -1;
    }
    for (UI32 i = h + 1; i-- > k;)
      if (a[i] != b[i]) return a[i] < b[i] ? 1 : -1;
  }
  return 0;
}

// Sets the engine up for n1 + n2 variables and a batch of the given
// primes (taken as they are).
inline void setup_engine(unsigned n1, unsigned n2, const std::vector<UI32>& primes) {
  static std::vector<std::string> names;
  static std::vector<const char*> ptrs;
  static std::vector<UI32> batch;
  use_test_host();
  names.clear();
  ptrs.clear();
  for (unsigned i = 0; i < n1 + n2; i++) names.push_back("x" + std::to_string(i));
  for (auto& s : names) ptrs.push_back(s.c_str());
  QUARN(init_urgent)(kDomBytes, kExposBytes, "DRLDRL", 100000, 0);
  QUARN(init)(1, 1, 0, nullptr);
  QUARN(reset_memory)();
  batch = primes;
  QUARN(Primes) = batch.data();
  QUARN(vectorize) = QUARN(maxi_vectorize) = (UI32)batch.size();
  QUARN(reset_expos)(n1, n2, ptrs.data());
}

// A closed multi-modular polynomial from a parsed polynomial: each
// coefficient reduced modulo each prime of the batch; zero terms dropped.
inline Dpol make_dpol(const tesk::Poly& p) {
  std::vector<const tesk::Term*> kept;
  for (const auto& t : p) {
    bool nz = false;
    for (UI32 k = 0; k < QUARN(vectorize); k++)
      if (mpz_fdiv_ui(t.coef.get_mpz_t(), QUARN(Primes)[k])) nz = true;
    if (nz) kept.push_back(&t);
  }
  Dpol d = new_Dpol((UI32)kept.size());
  for (UI32 i = 0; i < kept.size(); i++) {
    std::vector<I32> e(kept[i]->exps.begin(), kept[i]->exps.end());
    QUARN(set_expos2)(d, i, e.data(), (unsigned)e.size());
    for (UI32 k = 0; k < QUARN(vectorize); k++)
      coefs(d)[k][i] = (Dom)mpz_fdiv_ui(kept[i]->coef.get_mpz_t(), QUARN(Primes)[k]);
  }
  QUARN(full_sort_poly)(d);
  return d;
}

// The residues modulo prime k of a Dpol, as a parsed polynomial.
inline tesk::Poly from_dpol(Dpol d, UI32 k) {
  tesk::Poly p;
  for (UI32 i = 0; i < d->nb_terms; i++) {
    tesk::Term t;
    t.coef = (unsigned long)coefs(d)[k][i];
    for (UI32 j = 0; j < nb_of_affine_variables; j++) t.exps.push_back((int)extraire_Expos(d->monos[i] + 1, j));
    p.push_back(t);
  }
  return p;
}

inline tesk::System read_data(const std::string& name) {
  std::ifstream in(std::string(QUARN_TEST_DATA) + "/" + name);
  if (!in) throw std::runtime_error("missing test data " + name);
  return tesk::read_system(in, 32767);
}

inline std::vector<tesk::Poly> read_basis(const std::string& name, const std::vector<std::string>& vars) {
  std::ifstream in(std::string(QUARN_TEST_DATA) + "/" + name);
  if (!in) throw std::runtime_error("missing test data " + name);
  std::vector<tesk::Poly> out;
  std::string line;
  int n = 0;
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(tesk::parse_poly(line, vars, ++n, 1 << 20));
  return out;
}

}  // namespace quarn_test
