// Computation commands of the command loop that reply on the channel:
// Groebner bases, the preparation data of a basis for a peer, normal forms,
// bases taken as they are, change of ordering, Hilbert series and the
// cyclic systems.
#include <cstdio>

#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/algorithms/ordering.h"
#include "src/kernel/hilbert.h"
#include "src/server/command_loop.h"
#include "src/server/server_state.h"

namespace {

// The channel that Lib writes to, when it is not standard output.
BUS* lib_channel = nullptr;

void close_lib_channel() {
  if (lib_channel == nullptr) return;
  // Lib's stream shares the channel's descriptor: closing the stream
  // closes it.
  if (Lib._file != nullptr && Lib._file != stdout) std::fclose(Lib._file);
  lib_channel->sock = lib_channel->msgsock = -1;
  lib_channel->valid = FALSE;
  delete lib_channel;
  lib_channel = nullptr;
  Lib._file = nullptr;
}

// Points Lib at the host and the port, standard output for a port below 1;
// false (with an error line) when the host is not allowed.  The channel of
// the previous target is closed.
bool set_lib_target(const std::string& host, int port) {
  close_lib_channel();
  if (port < 1) {
    Lib._file = stdout;
    return true;
  }
  if (!connect_allowed(host)) return false;
  lib_channel = new BUS(port, host.c_str());
  Lib._file = lib_channel->wsocket_file();
  return true;
}

bool read_lib_target(BUS& bus) {
  const std::string host = read_symbol(bus);
  return set_lib_target(host, read_tagged_int(bus));
}

// The preparation data of a basis to Lib; a basis that is not
// zero-dimensional has no finite staircase to write.
void prepare(List_DMP__BigDexp__VGF basis) {
  if (Lib._file == nullptr) return;
  if (dimension0_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(basis) == 0) {
    Erreur("No preparation data: the basis is not zero-dimensional\n");
    return;
  }
  Preparation(basis);
  Lib.flush();
}

void cmd_groebner(BUS& bus) {
  const int d = read_tagged_int(bus);
  const float t = remote_groebner(read_word_and_list(bus), d);
  out_List_DMP__BigDexp__VGF(bus, memo_last_Groebner);
  bus << t;
  reply_int(bus, dim_of_basis);
}

void cmd_pgroebner(BUS& bus) {
  const std::string host = read_symbol(bus);
  const int port = read_tagged_int(bus);
  const int d = read_tagged_int(bus);
  const float t = remote_groebner(read_word_and_list(bus), d);
  out_List_DMP__BigDexp__VGF(bus, memo_last_Groebner);
  bus.flush();
  if (set_lib_target(host, port)) prepare(memo_last_Groebner);
  bus << t;
  reply_int(bus, dim_of_basis);
}

void cmd_pgroebner2(BUS& bus) {
  const float t = delay();
  if (read_lib_target(bus)) prepare(memo_last_Groebner);
  reply_float(bus, delay() - t);
}

void cmd_lpgroebner(BUS& bus) {
  const float t = delay();
  if (read_lib_target(bus) && Lib._file != nullptr) {
    bool finite = true;
    for (List_List_DMP__BigDexp__VGF c = memo_last_triang_sets; c != nullptr; c = c->_rest)
      finite = finite && dimension0_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(c->_first) != 0;
    if (finite) {
      Preparation(memo_last_triang_sets);
      Lib.flush();
    } else {
      Erreur("No preparation data: a triangular set is not zero-dimensional\n");
    }
  }
  reply_float(bus, delay() - t);
}

void normal_form_reply(BUS& bus, bool fast) {
  DMP__BigDexp__VGF p = read_polynomial(bus);
  const float t = delay();
  VGF a = cVGF(1);
  if (fast) {
    VGF b = cVGF(1);
    p = fastnormalForm__BigDexp__VGF_d(p, memo_last_Groebner, a, b);
  } else {
    p = normalForm_NORMAL__DMP__BigDexp__VGF_d(p, memo_last_Groebner, a);
  }
  DMP__BigDexp__VGF_Ops::out(bus, p);
  reply_float(bus, delay() - t);
  kill_all_DMP__BigDexp__VGF(p);
}

void cmd_normal_form(BUS& bus) { normal_form_reply(bus, false); }
void cmd_fast_normal_form(BUS& bus) { normal_form_reply(bus, true); }

void cmd_pretend_gbasis(BUS& bus) {
  accept_as_basis(read_word_and_list(bus));
  reply_int(bus, dim_of_basis);
}

void cmd_pretend_triangsets(BUS& bus) {
  bus.read_word();
  List_List_DMP__BigDexp__VGF sets = read_List_List_DMP__BigDexp__VGF(bus);
  for (List_List_DMP__BigDexp__VGF c = sets; c != nullptr; c = c->_rest) hMonic_List_DMP__BigDexp__VGF(c->_first);
  Pretty << "Pretend triangular sets arg: -> " << sets << "\n";
  kill_all_List_List_DMP__BigDexp__VGF(memo_last_triang_sets);
  memo_last_triang_sets = sets;
  reply_int(bus, size_List_List_DMP__BigDexp__VGF(sets));
}

void cmd_fglm(BUS& bus) {
  FGLM(memo_last_Groebner);
  reply_int(bus, 0);
}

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

void cmd_fn_hilbert(BUS& bus) {
  verboselevel = read_tagged_int(bus);
  const float t = delay();
  int dim = 0, deg = 0;
  hilbert_of_last_basis(&bus, dim, deg);
  reply_float(bus, delay() - t);
}

void cmd_cyclic(BUS& bus) {
  const UI32 n = bus.read_word();
  const int vars = DMP__BigDexp__VGF_Ops::Ord::n();
  if (n < 1 || n > static_cast<UI32>(vars)) {
    Erreur("Refused: cyclic-%u needs %u variables (%d declared)\n", n, n, vars);
    out_List_DMP__BigDexp__VGF(bus, nullptr);
  } else {
    List_DMP__BigDexp__VGF l = cyclic_List_DMP__BigDexp__VGF(static_cast<int>(n), FALSE);
    out_List_DMP__BigDexp__VGF(bus, l);
    kill_all_List_DMP__BigDexp__VGF(l);
  }
  bus.flush();
  aux_cpu = 0;
}

}  // namespace

const Loop_Entry compute_commands[] = {
    {MSG_TOV_GROEBNER, cmd_groebner},
    {MSG_TOV_PGROEBNER, cmd_pgroebner},
    {MSG_TOV_PGROEBNER2, cmd_pgroebner2},
    {MSG_TOV_LPGROEBNER, cmd_lpgroebner},
    {MSG_TOV_NORMAL_FORM, cmd_normal_form},
    {MSG_TOV_FAST_NORMAL_FORM, cmd_fast_normal_form},
    {MSG_TOV_PRETEND_GBASIS, cmd_pretend_gbasis},
    {MSG_TOV_PRETEND_TRIANGSETS, cmd_pretend_triangsets},
    {MSG_TOV_FGLM, cmd_fglm},
    {MSG_TOV_CHANGE, cmd_change},
    {MSG_TOV_CHANGE_FIRST_POL, cmd_change_first_pol},
    {MSG_TOV_FN_HILBERT, cmd_fn_hilbert},
    {MSG_TOV_CYCLIC, cmd_cyclic},
    {MSG_TOV_UNKNOWN, nullptr},
};
