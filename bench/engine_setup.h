// What the engine benchmarks share: a system of the generated data read,
// the engine set up for it modulo a batch of primes, and its polynomials
// as engine polynomials.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "api.h"
#include "f4.h"
#include "host_common.h"
#include "linalg_settings.h"
#include "messages.h"
#include "platform/primes32.h"
#include "symbolic.h"
#include "tesk/polyfile.h"
#include "zones.h"

namespace quarn_bench {

using namespace quarn;

inline tesk::System load(const char* name) {
  std::ifstream in(std::string(QUARN_BENCH_DATA) + "/" + name + ".in");
  return tesk::read_system(in, 32767);
}

inline std::vector<UI32> batch;
inline std::vector<std::string> names;
inline std::vector<const char*> ptrs;

// The batch is the `nprimes` largest primes of the table, or the one
// prime `prime` when it is given.
inline void setup(const tesk::System& sys, int nprimes, UI32 prime = 0) {
  Tesk_kernel = nullptr;
  verb_info = 0;
  names = sys.vars;
  ptrs.clear();
  for (auto& s : names) ptrs.push_back(s.c_str());
  QUARN(init_urgent)(kDomBytes, kExposBytes, "DRLDRL", 100000, 0);
  QUARN(init)(1, 1, 0, nullptr);
  QUARN(reset_memory)();
  if (kDomBits == 16)
    batch.assign((std::size_t)nprimes, 65521u);  // the prime-field build works modulo one 16-bit prime
  else if (prime != 0)
    batch.assign((std::size_t)nprimes, prime);
  else
    batch.assign(quarn_primes32_table + 40000 - nprimes, quarn_primes32_table + 40000);
  QUARN(Primes) = batch.data();
  QUARN(vectorize) = QUARN(maxi_vectorize) = (UI32)nprimes;
  QUARN(reset_expos)((unsigned)sys.n1, (unsigned)sys.n2, ptrs.data());
  want_state_percent = 0;
  want_pipe2 = 0;
}

inline std::vector<Dpol> inputs(const tesk::System& sys) {
  set_new_symb(0);
  std::vector<Dpol> F;
  for (const auto& p : sys.polys) {
    Dpol d = new_Dpol((UI32)p.size());
    for (UI32 i = 0; i < p.size(); i++) {
      std::vector<I32> e(p[i].exps.begin(), p[i].exps.end());
      QUARN(set_expos2)(d, i, e.data(), (unsigned)e.size());
      for (UI32 k = 0; k < QUARN(vectorize); k++)
        coefs(d)[k][i] = (Dom)mpz_fdiv_ui(p[i].coef.get_mpz_t(), QUARN(Primes)[k]);
    }
    QUARN(full_sort_poly)(d);
    F.push_back(d);
  }
  return F;
}

}  // namespace quarn_bench
