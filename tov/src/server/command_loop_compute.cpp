// Computation commands of the command loop in this build: the instance of
// the generic family, and the change of ordering to lex, which only this
// build has.
#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/ordering.h"
#include "src/server/command_loop.h"
#include "src/server/command_loop_compute_impl.h"

const Loop_Entry* const compute_commands = loop_family::compute_family<Int_Loop>;

namespace {

void cmd_change(BUS& bus) {
  const float t = delay();
  set_up_lex_side();
  replace_lex_list(memo_lex_Groebner,
                   degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(memo_last_Groebner));
  out_List_DMP__BigLexp__VGF(bus, memo_lex_Groebner);
  reply_float(bus, delay() - t);
}

void cmd_change_first_pol(BUS& bus) {
  const float t = delay();
  set_up_lex_side();
  DMP__BigLexp__VGF p = first_pol_degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(memo_last_Groebner);
  DMP__BigLexp__VGF_Ops::out(bus, p);
  reply_float(bus, delay() - t);
  kill_all_DMP__BigLexp__VGF(p);
}

}  // namespace

const Loop_Entry lex_compute_commands[] = {
    {MSG_TOV_CHANGE, cmd_change},
    {MSG_TOV_CHANGE_FIRST_POL, cmd_change_first_pol},
    {MSG_TOV_UNKNOWN, nullptr},
};
