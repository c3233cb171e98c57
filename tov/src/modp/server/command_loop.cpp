// The command loop of the prime-field server: the integer build's command
// families on this build's instance (command_loop_<family>.cpp), without
// the change of ordering to lex, with the commands of the lextriangular
// decomposition and the rational univariate form.  Codes without a command
// here write the unknown-message line.
#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"
#include "src/modp/server/commands.h"
#include "src/modp/server/loop.h"
#include "src/modp/server/loop_instance.h"
#include "src/server/command_loop_control.h"
#include "src/server/command_loop_impl.h"
#include "src/server/command_loop_setup_impl.h"
#include "src/server/loop_io.h"
#include "src/server/loop_paths.h"
#include "src/server/signals.h"

namespace modp_server {

// These are the loop's slots, reached by the generic command families through the references in
// Loop_Instance. A command that puts a new value in a list slot must release the old one, which
// the replace and adopt functions below do.
List_DMP__DRLDRL__GFC last_basis;
int basis_dim = -1;
List_DMP__DRLDRL__GFC memo_last_reduc_Groebner;
List_DMP__DRLDRL__GFC memo_list_reduc;
DMP__DRLDRL__GFC last_pol;
GFC last_pol_coef;
List_DMP__DRLDRL__GFC last_lpol;
String_or_File file_to_parse;
List_List_DMP__DRLDRL__GFC memo_last_triang_sets;
float memo_last_time_Groebner;

List_DMP__DRLDRL__GFC groebner_basis(List_DMP__DRLDRL__GFC l, int redcrit, int info, bool reducing) {
  return loop_family::groebner_basis<Loop_Instance>(l, redcrit, info, reducing);
}

void replace_basis(List_DMP__DRLDRL__GFC l) { loop_family::replace_list<Loop_Instance>(last_basis, l); }

// Takes ownership of c as it stands, so c must share no polynomial with the basis. The equality
// test matters: without it, storing the slot's own list would release it and leave the slot
// pointing at freed cells.
void adopt_triang_sets(List_List_DMP__DRLDRL__GFC c) {
  if (memo_last_triang_sets == c) return;
  kill_all_List_List_DMP__DRLDRL__GFC(memo_last_triang_sets);
  memo_last_triang_sets = c;
}

void replace_triang_sets(List_List_DMP__DRLDRL__GFC c) {
  if (memo_last_triang_sets == c) return;
  List_List_DMP__DRLDRL__GFC own = nullptr;
  // tail points at the link to fill next, so the copies keep the order of c. An empty c leaves own
  // null, and adopting that empties the slot.
  List_List_DMP__DRLDRL__GFC* tail = &own;
  for (List_List_DMP__DRLDRL__GFC s = c; s != nullptr; s = s->_rest) {
    *tail = cons_List_List_DMP__DRLDRL__GFC(copy_all_List_DMP__DRLDRL__GFC(s->_first), nullptr);
    tail = &(*tail)->_rest;
    // Only the component's cells go; its polynomials may still be in use by the basis.
    free_all_List_DMP__DRLDRL__GFC(s->_first);
  }
  // The outer cells wait until here because the loop still steps through their _rest links.
  free_all_List_List_DMP__DRLDRL__GFC(c);
  adopt_triang_sets(own);
}

int split_count() {
  // Three variables give 0, which is accepted, and five give 2; two give -1 and stop the program.
  const int k = DMP__DRLDRL__GFC_Ops::Ord::n() - 3;
  if (k < 0)
    Fatal("A two-step decomposition needs at least 3 variables, not %d\n", DMP__DRLDRL__GFC_Ops::Ord::n());
  return k;
}

}  // namespace modp_server

namespace {

using namespace modp_server;

// The components of the last basis and the CPU time they took.
List_List_DMP__DRLDRL__GFC decompose_last_basis(float& t) {
  // The interval covers the decomposition alone, not the copying that replace_triang_sets does
  // afterwards.
  const float start = delay();
  List_List_DMP__DRLDRL__GFC c = decomp_step1(last_basis);
  t = delay() - start;
  return c;
}

void cmd_lextri(BUS& bus) {
  float t = 0;
  replace_triang_sets(decompose_last_basis(t));
  // Read back from the slot, since the list that decompose_last_basis returned has had its cells
  // released.
  const List_List_DMP__DRLDRL__GFC c = memo_last_triang_sets;
  int count = 0;
  for (List_List_DMP__DRLDRL__GFC s = c; s != nullptr; s = s->_rest) ++count;
  out_List_List_DMP__DRLDRL__GFC(bus, c);
  bus << aux_cpu + t;
  reply_int(bus, count);
}

// Sends no reply: the sets and their time wait in their slots for cmd_rmt_send_triang.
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
  // Qualified because the global GSL_form works in place on its argument, while this one leaves
  // last_basis unchanged.
  List_DMP__DRLDRL__GFC r = modp_server::GSL_form(last_basis);
  out_List_DMP__DRLDRL__GFC(bus, r);
  // A basis of fewer than two polynomials comes back as the same list, and killing it would
  // destroy the slot's contents. The time sent next includes writing the list, unlike the
  // decomposition's.
  if (r != last_basis) kill_all_List_DMP__DRLDRL__GFC(r);
  reply_float(bus, delay() - t);
}

// The commands of the decomposition and the rational univariate form.
const Loop_Entry decomposition_commands[] = {
    {MSG_TOV_LEXTRI, cmd_lextri},
    {MSG_TOV_RMT_LEXTRI, cmd_rmt_lextri},
    {MSG_TOV_RMT_SEND_TRIANG, cmd_rmt_send_triang},
    {MSG_TOV_RMT_SAVE_TXT_LEXTRI, cmd_rmt_save_txt_lextri},
    {MSG_TOV_GSL, cmd_gsl},
    {MSG_TOV_UNKNOWN, nullptr},
};

}  // namespace

int BUS::parse(Messages& m, Messages msg) {
  // The decomposition family comes last: its GSL replaces the inert one.
  static const Loop_Dispatch table{inert_commands,   control_commands, setup_commands,        compute_commands,
                                   remote_commands, file_commands,    decomposition_commands};
  // MSG_TOV_UNKNOWN as argument means that the code is still on the channel; any other value is
  // dispatched without reading one. The code used is handed back through m, and the result is 0
  // even when no command matches.
  if (msg == MSG_TOV_UNKNOWN) *this >> msg;
  m = msg;
  check_status_request();
  if (Loop_Command run = table.find(msg); run != nullptr)
    loop_family::run_in_ring<Loop_Instance>(run, *this);
  else
    loop_unknown_message(msg);
  return 0;
}
