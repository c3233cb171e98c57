// Set-up commands of the prime-field command loop: the instance of the
// generic family.
#include "admin/report.h"
#include "src/modp/server/loop_instance.h"
#include "src/server/command_loop_setup_impl.h"

namespace {

// Largest count of words set_vect may announce.
constexpr UI32 MAX_PRIMES = 20000;

}  // namespace

namespace modp_server {

void Loop_Instance::set_module(BUS& bus) { set_module_GFC(static_cast<long>(bus.read_word())); }

void Loop_Instance::set_vect(BUS& bus) {
  const UI32 n = bus.read_word();
  if (n > MAX_PRIMES)
    Fatal("set_vect: %u primes asked for (at most %u): the rest of the channel cannot be read\n", n,
          MAX_PRIMES);
  for (UI32 i = 0; i < n; ++i) bus.read_word();
  set_GFC(n);
}

const Loop_Entry* const setup_commands = loop_family::setup_family<Loop_Instance>;

}  // namespace modp_server
