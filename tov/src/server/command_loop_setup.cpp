// Set-up commands of the command loop in this build: the instance of the
// generic family, with this build's commands on the prime vector.
#include <cstdlib>
#include <vector>

#include "admin/options.h"
#include "admin/report.h"
#include "platform/word_prime.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/server/command_loop.h"
#include "src/server/command_loop_setup_impl.h"
#include "src/server/server_state.h"

std::vector<UI32> Int_Loop::coefficient_domain() {
  return std::vector<UI32>(VGF::_prime, VGF::_prime + size_of_vectors);
}

void Int_Loop::release_own_values() { replace_lex_list(memo_lex_Groebner, nullptr); }

void Int_Loop::set_module(BUS& bus) {
  const UI32 p = bus.read_word();
  if (set_module_VGF(p) == 0) {
    bus << MSG_TOV_SYSTEM_ERROR;
    bus.flush();
  }
}

void Int_Loop::set_vect(BUS& bus) {
  const UI32 n = bus.read_word();
  if (n == 0 || n > MAX_LOOP_PRIMES)
    Fatal("set_vect: %u primes asked for (between 1 and %u): the rest of the channel cannot be read\n", n,
          MAX_LOOP_PRIMES);
  std::vector<Rep_VGF> primes(n);
  for (UI32 i = 0; i < n; ++i) primes[i] = bus.read_word();
  for (UI32 i = 0; i < n; ++i)
    if (!is_prime32(primes[i])) {
      Erreur("set_vect refused: %u is not a prime\n", primes[i]);
      return;
    }
  set_VGF(n, primes.data());
}

const Loop_Entry* const setup_commands = loop_family::setup_family<Int_Loop>;
