// Set-up commands of the command loop in this build: the instance of the
// generic family, with this build's commands on the prime vector.
#include <cstdlib>
#include <vector>

#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/server/command_loop.h"
#include "src/server/command_loop_setup_impl.h"
#include "src/server/server_state.h"

void Int_Loop::set_module(BUS& bus) {
  const UI32 p = bus.read_word();
  if (set_module_VGF(p) == 0) {
    bus << MSG_TOV_SYSTEM_ERROR;
    bus.flush();
  }
}

namespace {

// A deterministic primality test for 32-bit numbers (Miller-Rabin with the
// bases 2, 7 and 61).
bool is_prime32(UI32 n) {
  if (n < 2) return false;
  for (UI32 p : {2u, 3u, 5u, 7u, 61u})
    if (n % p == 0) return n == p;
  UI32 d = n - 1;
  int s = 0;
  while ((d & 1) == 0) {
    d >>= 1;
    ++s;
  }
  const auto mulmod = [n](std::uint64_t a, std::uint64_t b) { return static_cast<UI32>(a * b % n); };
  for (UI32 a : {2u, 7u, 61u}) {
    UI32 x = 1;
    for (UI32 b = a, e = d; e != 0; e >>= 1, b = mulmod(b, b))
      if (e & 1) x = mulmod(x, b);
    if (x == 1 || x == n - 1) continue;
    bool composite = true;
    for (int r = 1; r < s && composite; ++r) {
      x = mulmod(x, x);
      if (x == n - 1) composite = false;
    }
    if (composite) return false;
  }
  return true;
}

}  // namespace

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
