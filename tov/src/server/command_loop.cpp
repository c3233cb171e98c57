// The dispatch of the command loop, its state, and this build's instance
// of the steps the command families share.
#include "src/server/command_loop.h"

#include <cstdlib>

#include "admin/options.h"
#include "admin/report.h"
#include "protocol/messages.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/algorithms/ordering.h"
#include "src/kernel/hilbert.h"
#include "src/server/command_loop_impl.h"
#include "src/server/command_loop_setup_impl.h"
#include "src/server/server_state.h"
#include "src/server/signals.h"

// Holds the values that outlive a command and runs one command per call of the parse method, which
// looks the message up in the family tables and runs its handler. Int_Loop refers to most of these
// globals by reference, so the generic steps and the wrappers below work on the same slots. The
// lex basis has its own replacement function.
List_DMP__BigDexp__VGF memo_last_reduc_Groebner;
List_DMP__BigDexp__VGF memo_list_reduc;
List_DMP__BigLexp__VGF memo_lex_Groebner;
List_List_DMP__BigDexp__VGF memo_last_triang_sets;
DMP__BigDexp__VGF last_pol;
VGF last_pol_coef;
List_DMP__BigDexp__VGF last_lpol;
String_or_File file_to_parse;
float memo_last_time_Groebner;

int BUS::parse(Messages& m, Messages msg) {
  // Built once, on the first call, then reused for every later command.
  static const Loop_Dispatch table{inert_commands,    control_commands,     setup_commands,
                                   compute_commands,  remote_commands,      file_commands,
                                   lex_compute_commands, lex_remote_commands, lex_file_commands};
  // Until a coefficient has been stored its representation is null; a zero is put there so that
  // handlers find a value.
  if (last_pol_coef._rep == nullptr) last_pol_coef = cVGF(0);
  // The channel is read only when the caller has not already taken the message; m receives
  // whichever one is dispatched.
  if (msg == MSG_TOV_UNKNOWN) *this >> msg;
  m = msg;
  check_status_request();
  if (Loop_Command run = table.find(msg); run != nullptr)
    loop_family::run_in_ring<Int_Loop>(run, *this);
  else
    loop_unknown_message(msg);
  // The result is 0 for an unknown message too, so it does not tell whether a command ran.
  return 0;
}

void read_INDEX(BUS&) {}
void read_BASE(BUS&) {}

// --- this build's instance of the shared steps ------------------------------

List_DMP__BigDexp__VGF read_word_and_list(BUS& bus) { return loop_family::read_word_and_list<Int_Loop>(bus); }

DMP__BigDexp__VGF read_polynomial(BUS& bus) { return loop_family::read_polynomial<Int_Loop>(bus); }

void replace_list(List_DMP__BigDexp__VGF& slot, List_DMP__BigDexp__VGF l) {
  loop_family::replace_list<Int_Loop>(slot, l);
}

void replace_lex_list(List_DMP__BigLexp__VGF& slot, List_DMP__BigLexp__VGF l) {
  // Storing the list already held must not release it, or the slot would be left pointing at freed
  // cells.
  if (slot != l) kill_all_List_DMP__BigLexp__VGF(slot);
  slot = l;
}

void accept_as_basis(List_DMP__BigDexp__VGF l) { loop_family::accept_as_basis<Int_Loop>(l); }

List_DMP__BigDexp__VGF groebner_basis(List_DMP__BigDexp__VGF l, int redcrit, int info, bool reducing) {
  return loop_family::groebner_basis<Int_Loop>(l, redcrit, info, reducing);
}

float remote_groebner(List_DMP__BigDexp__VGF l, int d) { return loop_family::remote_groebner<Int_Loop>(l, d); }

void set_up_lex_side() {
  // The variable count is the degree order's at the moment of the call, so that order has to be
  // set first.
  set_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(DMP__BigDexp__VGF_Ops::Ord::n(), 0, 0);
}

void hilbert_of_last_basis(BUS* bus, int& dim, int& deg) {
  loop_family::hilbert_of_last_basis<Int_Loop>(bus, dim, deg);
}

bool Int_Loop::zero_dimensional(List l) { return dimension0_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(l) != 0; }

void Int_Loop::replace_triang_sets(LList c) {
  // Takes over c; the test keeps the sets alive when c is the list already held.
  if (memo_last_triang_sets != c) kill_all_List_List_DMP__BigDexp__VGF(memo_last_triang_sets);
  memo_last_triang_sets = c;
}
