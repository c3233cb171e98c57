// Remote commands of the command loop in this build: the instance of the
// generic family, and the lex basis of the change of ordering, which only
// this build has.
#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/ordering.h"
#include "src/server/command_loop.h"
#include "src/server/command_loop_remote_impl.h"

const Loop_Entry* const remote_commands = loop_family::remote_family<Int_Loop>;

namespace {

void cmd_rmt_change(BUS&) {
  remote_trace("Algorithme FGLM a partir de la derniere base !\n");
  const float t = delay();
  set_up_lex_side();
  replace_lex_list(memo_lex_Groebner,
                   degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(memo_last_Groebner));
  Output("Time %.2f sec\n", delay() - t);
}

void cmd_rmt_send_glbasis(BUS& bus) {
  out_List_DMP__BigLexp__VGF(bus, memo_lex_Groebner);
  bus << memo_last_time_Groebner;
  reply_int(bus, dim_of_basis);
}

}  // namespace

const Loop_Entry lex_remote_commands[] = {
    {MSG_TOV_RMT_CHANGE, cmd_rmt_change},
    {MSG_TOV_RMT_SEND_GLBASIS, cmd_rmt_send_glbasis},
    {MSG_TOV_UNKNOWN, nullptr},
};
