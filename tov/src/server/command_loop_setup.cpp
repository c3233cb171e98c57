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

namespace {

// A refused set_vect: the error line, then the system-error code as the
// reply; the domain stays as it was.
void refuse_vect(const char* why, UI32 v, BUS& bus) {
  Erreur("set_vect refused: %u %s\n", v, why);
  bus << MSG_TOV_SYSTEM_ERROR;
  bus.flush();
}

}  // namespace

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
  if (n > MAX_LOOP_PRIMES)
    Fatal("set_vect: %u primes asked for (at most %u): the rest of the channel cannot be read\n", n, MAX_LOOP_PRIMES);
  if (n == 0) return refuse_vect("primes: the vector needs at least one", n, bus);
  std::vector<Rep_VGF> primes(n);
  for (UI32 i = 0; i < n; ++i) primes[i] = bus.read_word();
  for (Rep_VGF p : primes) {
    if (p < SMALLEST_PRIME_VGF)
      return refuse_vect("is below 2^31: the coefficients take primes between 2^31 and 2^32", p, bus);
    if (!is_prime32(p)) return refuse_vect("is not a prime", p, bus);
  }
  set_VGF(n, primes.data());
}

const Loop_Entry* const setup_commands = loop_family::setup_family<Int_Loop>;
