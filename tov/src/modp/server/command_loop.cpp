// The command loop of the prime-field server: the integer build's command
// set without the change of ordering to lex, with the commands of the
// lextriangular decomposition and the rational univariate form.  Codes
// without a command here write the unknown-message line.
#include <cstdlib>

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"
#include "src/modp/server/commands.h"
#include "src/modp/server/loop.h"
#include "src/server/loop_io.h"
#include "src/server/loop_paths.h"
#include "src/server/signals.h"

namespace modp_server {

List_DMP__DRLDRL__GFC last_basis;
int basis_dim = -1;
List_List_DMP__DRLDRL__GFC memo_last_triang_sets;
float memo_last_time_Groebner;

List_DMP__DRLDRL__GFC groebner_basis(List_DMP__DRLDRL__GFC l, int redcrit, int info, bool reducing) {
  dim_of_basis_SUGAR__DMP__DRLDRL__GFC = -1;
  List_DMP__DRLDRL__GFC basis = reducing ? Groebner_SUCRE__DMP__DRLDRL__GFC_d(l, redcrit, info, nullptr)
                                         : NRGroebner_SUCRE__DMP__DRLDRL__GFC_d(l, redcrit, info, nullptr);
  basis_dim = dim_of_basis_SUGAR__DMP__DRLDRL__GFC;
  return basis;
}

void replace_basis(List_DMP__DRLDRL__GFC l) {
  if (last_basis != l) kill_all_List_DMP__DRLDRL__GFC(last_basis);
  last_basis = l;
}

void replace_triang_sets(List_List_DMP__DRLDRL__GFC c) {
  if (memo_last_triang_sets == c) return;
  for (List_List_DMP__DRLDRL__GFC s = memo_last_triang_sets; s != nullptr; s = s->_rest)
    free_all_List_DMP__DRLDRL__GFC(s->_first);
  free_all_List_List_DMP__DRLDRL__GFC(memo_last_triang_sets);
  memo_last_triang_sets = c;
}

int split_count() {
  const int k = DMP__DRLDRL__GFC_Ops::Ord::n() - 3;
  if (k < 0)
    Fatal("A two-step decomposition needs at least 3 variables, not %d\n", DMP__DRLDRL__GFC_Ops::Ord::n());
  return k;
}

}  // namespace modp_server

namespace {

using namespace modp_server;

constexpr UI32 MAX_VARIABLES = 500;
constexpr UI32 MAX_PRIMES = 20000;

void no_effect(BUS&) {}

void cmd_begin(BUS& bus) { replace_basis(read_List_DMP__DRLDRL__GFC(bus)); }

// A prime of 65535 or more, 0 or a composite is set_module_GFC's fatal
// error.
void cmd_set_module(BUS& bus) { set_module_GFC(static_cast<long>(bus.read_word())); }

// One prime only in this build: the words are read and dropped.
void cmd_set_vect(BUS& bus) {
  const UI32 n = bus.read_word();
  if (n == 0 || n > MAX_PRIMES)
    Fatal("set_vect: %u primes asked for (between 1 and %u): the rest of the channel cannot be read\n", n,
          MAX_PRIMES);
  for (UI32 i = 0; i < n; ++i) bus.read_word();
  set_GFC(n);
}

// n variables beside the extra ones; the first block holds k of them after
// the leading extras, or (set_nb_var) is left to the order: TOVBLOCK, else
// its fatal error for 2 or more variables.
void declare_variables(UI32 n, UI32 k, bool blocks) {
  if (n > MAX_VARIABLES || k > n) {
    Erreur("Refused: %u variables with a first block of %u (at most %u variables)\n", n, k, MAX_VARIABLES);
    return;
  }
  const int lead = extra_nb_vars_DRLDRL;
  const int total = static_cast<int>(n) + lead + extra_nb_end_vars_DRLDRL;
  set_SUCRE__DMP__DRLDRL__GFC(total, blocks ? static_cast<int>(k) + lead : 0, 0);
}

void cmd_set_nb_var(BUS& bus) { declare_variables(bus.read_word(), 0, false); }

void cmd_set_nb_block(BUS& bus) {
  const UI32 n = bus.read_word();
  const UI32 k = bus.read_word();
  declare_variables(n, k, true);
}

void cmd_groebner(BUS& bus) {
  int d = read_tagged_int(bus);
  bus.read_word();
  List_DMP__DRLDRL__GFC l = read_List_DMP__DRLDRL__GFC(bus);
  const float t = delay();
  const bool reducing = d < 128;
  if (!reducing) d -= 128;
  replace_basis(groebner_basis(l, d == 1, d == 2, reducing));
  const float elapsed = delay() - t + aux_cpu;
  aux_cpu = 0;
  out_List_DMP__DRLDRL__GFC(bus, last_basis);
  bus << elapsed;
  reply_int(bus, basis_dim);
}

// The components of the last basis and the CPU time they took.
List_List_DMP__DRLDRL__GFC decompose_last_basis(float& t) {
  const float start = delay();
  List_List_DMP__DRLDRL__GFC c = decomp_step1(last_basis);
  t = delay() - start;
  return c;
}

void cmd_lextri(BUS& bus) {
  float t = 0;
  List_List_DMP__DRLDRL__GFC c = decompose_last_basis(t);
  replace_triang_sets(c);
  int count = 0;
  for (List_List_DMP__DRLDRL__GFC s = c; s != nullptr; s = s->_rest) ++count;
  out_List_List_DMP__DRLDRL__GFC(bus, c);
  bus << aux_cpu + t;
  reply_int(bus, count);
}

void cmd_rmt_lextri(BUS&) {
  float t = 0;
  replace_triang_sets(decompose_last_basis(t));
  memo_last_time_Groebner = t;
}

void cmd_rmt_send_triang(BUS& bus) {
  out_List_List_DMP__DRLDRL__GFC(bus, memo_last_triang_sets);
  reply_float(bus, memo_last_time_Groebner);
}

void cmd_rmt_save_txt_lextri(BUS& bus) {
  save_text(read_symbol(bus), "Affichage fortran dans fichier %s des derniers ensembles triangulaires\n",
            memo_last_triang_sets);
}

void cmd_gsl(BUS& bus) {
  const float t = delay();
  List_DMP__DRLDRL__GFC r = modp_server::GSL_form(last_basis);
  out_List_DMP__DRLDRL__GFC(bus, r);
  if (r != last_basis) kill_all_List_DMP__DRLDRL__GFC(r);
  reply_float(bus, delay() - t);
}

void cmd_loopback(BUS& bus) {
  if (bus.read_word() != static_cast<UI32>(MSG_TOV_SYNC)) return;
  bus << MSG_TOV_SYNC;
  bus.flush();
}

void cmd_rmt_quit(BUS&) {
  if (want_verbose_remote) Output("exit du programme !\n");
  if (Tov_library_mode()) Fatal("exit du programme !\n");
  Flush();
  std::exit(0);
}

const Loop_Entry commands[] = {
    {MSG_TOV_QUIT, no_effect},
    {MSG_TOV_Begin, cmd_begin},
    {MSG_TOV_set_module, cmd_set_module},
    {MSG_TOV_set_vect, cmd_set_vect},
    {MSG_TOV_set_nb_var, cmd_set_nb_var},
    {MSG_TOV_set_nb_block, cmd_set_nb_block},
    {MSG_TOV_GROEBNER, cmd_groebner},
    {MSG_TOV_LEXTRI, cmd_lextri},
    {MSG_TOV_RMT_LEXTRI, cmd_rmt_lextri},
    {MSG_TOV_RMT_SEND_TRIANG, cmd_rmt_send_triang},
    {MSG_TOV_RMT_SAVE_TXT_LEXTRI, cmd_rmt_save_txt_lextri},
    {MSG_TOV_GSL, cmd_gsl},
    {MSG_TOV_LOOPBACK, cmd_loopback},
    {MSG_TOV_RMT_QUIT, cmd_rmt_quit},
    {MSG_TOV_UNKNOWN, nullptr},
};

}  // namespace

int BUS::parse(Messages& m, Messages msg) {
  static const Loop_Dispatch table{commands};
  if (msg == MSG_TOV_UNKNOWN) *this >> msg;
  m = msg;
  check_status_request();
  if (Loop_Command run = table.find(msg); run != nullptr)
    run(*this);
  else
    loop_unknown_message(msg);
  return 0;
}
