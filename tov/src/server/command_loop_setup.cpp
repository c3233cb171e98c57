// Set-up and control commands of the command loop: the list to work on,
// the variables, the coefficient domain, the verbosity and the loopback.
#include <cstdlib>
#include <vector>

#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/server/command_loop.h"
#include "src/server/server_state.h"

namespace {

void cmd_begin(BUS& bus) { replace_list(memo_last_Groebner, read_List_DMP__BigDexp__VGF(bus)); }

void cmd_set_module(BUS& bus) {
  const UI32 p = bus.read_word();
  if (set_module_VGF(p) == 0) {
    bus << MSG_TOV_SYSTEM_ERROR;
    bus.flush();
  }
}

void cmd_gf(BUS& bus) { bus.read_word(); }

// Declares n variables beside the extra ones, the first block holding k of
// them after the leading extras (no first block for set_nb_var); a count
// beyond the variable tables is refused.
void declare_variables(UI32 n, UI32 k, bool blocks) {
  if (n > MAX_LOOP_VARIABLES || k > n) {
    Erreur("Refused: %u variables with a first block of %u (at most %u variables)\n", n, k, MAX_LOOP_VARIABLES);
    return;
  }
  const int lead = extra_nb_vars_BigDexp;
  const int total = static_cast<int>(n) + lead + extra_nb_end_vars_BigDexp;
  set_SUCRE__DMP__BigDexp__VGF(total, blocks ? static_cast<int>(k) + lead : 0, 0);
}

void cmd_set_nb_var(BUS& bus) { declare_variables(bus.read_word(), 0, false); }

void cmd_set_nb_block(BUS& bus) {
  const UI32 n = bus.read_word();
  const UI32 k = bus.read_word();
  declare_variables(n, k, true);
}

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

// The vector length and the primes it reads; the count is checked before
// anything is read, the primes before the domain changes.
void cmd_set_vect(BUS& bus) {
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

void cmd_slave(BUS& bus) {
  want_slave = TRUE;
  bus.read_word();
}

void cmd_no_nb_sol(BUS&) { want_compute_nb_sol = FALSE; }
void cmd_nb_sol(BUS&) { want_compute_nb_sol = TRUE; }
void cmd_quiet(BUS&) { want_quiet = TRUE; }

void cmd_verbosity(BUS& bus) {
  bus.read_word();
  const UI32 level = bus.read_word();
  want_quiet = want_pipe = want_fortran = TRUE;
  want_pipe2 = level != 0 ? TRUE : FALSE;
}

void cmd_rmt_verbose(BUS&) {
  want_verbose_remote = want_verbose_remote ? FALSE : TRUE;
  Output(want_verbose_remote ? "verbose est maintenant on\n" : "verbose est maintenant off\n");
}

void cmd_rmt_homog(BUS&) {
  want_homog_before_compute = TRUE;
  remote_trace("Flag a homogeneiser <- TRUE\n");
}

void cmd_loopback(BUS& bus) {
  if (bus.read_word() != static_cast<UI32>(MSG_TOV_SYNC)) return;
  bus << MSG_TOV_SYNC;
  bus.flush();
}

// Inside a host (library mode) nothing ends the process: the request ends
// the computation as a fatal error does.
void cmd_rmt_quit(BUS&) {
  remote_trace("exit du programme !\n");
  if (Tov_library_mode()) Fatal("exit du programme !\n");
  Flush();
  std::exit(0);
}

}  // namespace

const Loop_Entry setup_commands[] = {
    {MSG_TOV_Begin, cmd_begin},
    {MSG_TOV_set_module, cmd_set_module},
    {MSG_TOV_GF, cmd_gf},
    {MSG_TOV_set_nb_var, cmd_set_nb_var},
    {MSG_TOV_set_nb_block, cmd_set_nb_block},
    {MSG_TOV_set_vect, cmd_set_vect},
    {MSG_TOV_slave, cmd_slave},
    {MSG_TOV_NO_COMPUTE_NB_SOL, cmd_no_nb_sol},
    {MSG_TOV_COMPUTE_NB_SOL, cmd_nb_sol},
    {MSG_TOV_QUIET, cmd_quiet},
    {MSG_TOV_VERBOSITY, cmd_verbosity},
    {MSG_TOV_RMT_VERBOSE, cmd_rmt_verbose},
    {MSG_TOV_RMT_HOMOG, cmd_rmt_homog},
    {MSG_TOV_LOOPBACK, cmd_loopback},
    {MSG_TOV_RMT_QUIT, cmd_rmt_quit},
    {MSG_TOV_UNKNOWN, nullptr},
};
