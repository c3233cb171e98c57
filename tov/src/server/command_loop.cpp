// The dispatch of the command loop, its state and the readers that the
// command families share.
#include "src/server/command_loop.h"

#include <cstdlib>

#include "admin/options.h"
#include "admin/report.h"
#include "protocol/messages.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/algorithms/ordering.h"
#include "src/kernel/hilbert.h"
#include "src/server/server_state.h"
#include "src/server/signals.h"

List_DMP__BigDexp__VGF memo_last_reduc_Groebner;
List_DMP__BigDexp__VGF memo_list_reduc;
List_DMP__BigLexp__VGF memo_lex_Groebner;
List_List_DMP__BigDexp__VGF memo_last_triang_sets;
DMP__BigDexp__VGF last_pol;
VGF last_pol_coef;
List_DMP__BigDexp__VGF last_lpol;
String_or_File file_to_parse;
float memo_last_time_Groebner;

namespace {

// The commands that read nothing and do nothing.
void no_effect(BUS&) {}

const Loop_Entry inert_commands[] = {
    {MSG_TOV_QUIT, no_effect},
    {MSG_TOV_GDMP, no_effect},
    {MSG_TOV_LAST_GDMP, no_effect},
    {MSG_TOV_COMPUTE_SYZ, no_effect},
    {MSG_TOV_SET_INT, no_effect},
    {MSG_TOV_GSL, no_effect},
    {MSG_TOV_NEED_SORT, no_effect},
    {MSG_TOV_RMT_MAP_FGLM_NORMAL_FORM_LAST, no_effect},
    {MSG_TOV_INDEX, no_effect},
    {MSG_TOV_BASE, no_effect},
    {MSG_TOV_UNKNOWN, nullptr},
};

}  // namespace

int BUS::parse(Messages& m, Messages msg) {
  static const Loop_Dispatch table{inert_commands, setup_commands, compute_commands, remote_commands, file_commands};
  if (last_pol_coef._rep == nullptr) last_pol_coef = cVGF(0);
  if (msg == MSG_TOV_UNKNOWN) *this >> msg;
  m = msg;
  check_status_request();
  if (Loop_Command run = table.find(msg); run != nullptr)
    run(*this);
  else
    loop_unknown_message(msg);
  return 0;
}

void read_INDEX(BUS&) {}
void read_BASE(BUS&) {}

// --- readers ------------------------------------------------------------------

List_DMP__BigDexp__VGF read_word_and_list(BUS& bus) {
  bus.read_word();
  return read_List_DMP__BigDexp__VGF(bus);
}

DMP__BigDexp__VGF read_polynomial(BUS& bus) {
  Messages m;
  bus >> m;
  return read_DMP__BigDexp__VGF(bus, m);
}

// --- shared steps -------------------------------------------------------------

void replace_list(List_DMP__BigDexp__VGF& slot, List_DMP__BigDexp__VGF l) {
  if (slot != l) kill_all_List_DMP__BigDexp__VGF(slot);
  slot = l;
}

void replace_lex_list(List_DMP__BigLexp__VGF& slot, List_DMP__BigLexp__VGF l) {
  if (slot != l) kill_all_List_DMP__BigLexp__VGF(slot);
  slot = l;
}

void accept_as_basis(List_DMP__BigDexp__VGF l) {
  hMonic_List_DMP__BigDexp__VGF(l);
  replace_list(memo_last_Groebner, l);
  dim_of_basis = calculer_nb_solutions_DMP__BigDexp__VGF(memo_last_Groebner);
}

List_DMP__BigDexp__VGF groebner_basis(List_DMP__BigDexp__VGF l, int redcrit, int info, bool reducing) {
  dim_of_basis_SUGAR__DMP__BigDexp__VGF = -1;
  List_DMP__BigDexp__VGF basis = reducing ? Groebner_SUCRE__DMP__BigDexp__VGF_d(l, redcrit, info, nullptr)
                                          : NRGroebner_SUCRE__DMP__BigDexp__VGF_d(l, redcrit, info, nullptr);
  dim_of_basis = dim_of_basis_SUGAR__DMP__BigDexp__VGF;
  return basis;
}

float remote_groebner(List_DMP__BigDexp__VGF l, int d) {
  const float t = delay();
  const bool reducing = d < 128;
  if (!reducing) d -= 128;
  List_DMP__BigDexp__VGF basis = groebner_basis(l, d == 1, d == 2, reducing);
  replace_list(memo_last_Groebner, basis);
  const float elapsed = delay() - t + aux_cpu;
  aux_cpu = 0;
  return elapsed;
}

void set_up_lex_side() {
  set_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(DMP__BigDexp__VGF_Ops::Ord::n(), 0, 0);
}

void hilbert_of_last_basis(BUS* bus, int& dim, int& deg) {
  dim = deg = 0;
  Hilb_Poly red = nullptr;
  Hilb_Poly num = start_Hilbert(memo_last_Groebner, red, dim, deg);
  if (bus != nullptr) out_Hilb_Poly(*bus, red, dim, deg);
  if (red != num) free_all_Hilb_Poly(red);
  free_all_Hilb_Poly(num);
}

void remote_trace(const char* text) {
  if (want_verbose_remote) Output("%s", text);
}
