// The main program of the stand-alone server: start-up, the choice of the
// mode, and the modes that read commands from a channel or compute an
// example system.  The text-file mode has a file of its own.
#include "src/server/main.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "admin/bus.h"
#include "admin/files.h"
#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/algorithms/ordering.h"
#include "src/kernel/hilbert.h"
#include "src/server/command_loop.h"
#include "src/server/example_system.h"
#include "src/server/flags.h"
#include "src/server/server_state.h"
#include "src/server/signals.h"
#include "src/server/writers.h"

const char* progname = "serveur";

namespace {

void start_up(int& argc, char**& argv) {
  progname = argv[0];
  server_start_up(argc, argv, nullptr, [] {
    init_SUCRE__DMP__BigDexp__VGF();
    init_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF();
  });
}

// A series too large for its fields gives a warning in its place.
void hilbert_report_of(List_DMP__BigDexp__VGF basis) {
  Hilb_Poly num = nullptr, red = nullptr;
  int dim = 0, deg = 0;
  if (!start_Hilbert_or_warn(basis, num, red, dim, deg)) return;
  hilbert_report(num, red, dim, deg);
  if (red != num) free_all_Hilb_Poly(red);
  free_all_Hilb_Poly(num);
}

// The change of ordering after a computation: in this build FGLM only
// writes its warning and gives the basis back.
void change_after_basis(List_DMP__BigDexp__VGF basis, float t) {
  if (dim_of_basis < 0) {
    Warning(" not a zero dimensinal system\n");
    return;
  }
  if (want_fglm_matrix) {
    generate_Mult_by_xn__BigDexp__VGF(basis);
    return;
  }
  set_up_lex_side();
  want_to_save = TRUE;
  List_DMP__BigDexp__VGF r = FGLM(basis);
  if (want_output) Affiche << r;
  Output("\n");
  if (!want_quiet) Output("                Serveur: %.2f sec\n", delay() - t);
}

}  // namespace

namespace {

// The rest of the command-file mode after the last QUIT: a code, then
// (unless it asks for the last basis) a list to compute on.
void command_file_tail(BUS& channel) {
  if (channel_at_end(channel)) return;  // nothing follows the last QUIT
  Messages code;
  channel >> code;
  const float t = delay();
  List_DMP__BigDexp__VGF basis = memo_last_Groebner;
  if (code != MSG_TOV_CHANGE && code != MSG_TOV_LEXTRI) {
    List_DMP__BigDexp__VGF l = read_List_DMP__BigDexp__VGF(channel);
    l = trier_List_DMP__BigDexp__VGF(l, comp_List_DMP__BigDexp__VGF);
    Affiche << "Input: " << l << '\n';
    if (!want_pretend_gbasis) l = groebner_basis(l);
    const float elapsed = delay() - t + aux_cpu;
    aux_cpu = 0;
    want_to_save = TRUE;
    Affiche << "Output: " << l << '\n';
    if (!want_quiet)
      Output("       Nb sol: %d Sp dim: %u Serveur: %.2f sec\n", dim_of_basis, sparse_dim(l), elapsed);
    if (want_hilbert) hilbert_report_of(l);
    if (want_statistics) display_stats(l);
    replace_list(memo_last_Groebner, l);
    basis = l;
  }
  if (want_compute_change) change_after_basis(basis, t);
}

}  // namespace

void command_file_mode() { replay_command_file_then(file_name, command_file_tail); }

void replay_mode() {
  // The replay reads the code after the last QUIT, if any, and nothing else.
  replay_command_file_then(file_name, [](BUS& channel) {
    if (channel_at_end(channel)) return;
    Messages code;
    channel >> code;
  });
}

void example_system_mode(int n) {
  if (n < 1 || n > static_cast<int>(MAX_LOOP_VARIABLES)) Fatal("Cannot build an example system of %d variables\n", n);
  set_SUCRE__DMP__BigDexp__VGF(n, 0, 0);
  const char* env = std::getenv("TOVPRIME");
  const Rep_VGF p = env != nullptr ? static_cast<Rep_VGF>(std::atoi(env)) : DEFAULT_MODULE_VGF;
  if (set_module_VGF(p) == 0) Fatal("in set module\n");
  List_DMP__BigDexp__VGF l = example_system<DMP__BigDexp__VGF_Ops>(n);
  Affiche << "Input: " << l << '\n';
  const float t = delay();
  l = groebner_basis(l);
  const float elapsed = delay() - t;
  want_to_save = TRUE;
  Affiche << "Output: " << l << '\n';
  if (!want_quiet)
    Output("       Nb sol: %d Sp dim: %u Serveur: %.2f sec + %.2f sec\n", dim_of_basis, sparse_dim(l), elapsed,
           aux_cpu);
  if (want_statistics) display_stats(l);
  if (want_hilbert) hilbert_report_of(l);
  aux_cpu = 0;
  if (want_compute_change) {
    if (dim_of_basis < 0) {
      Warning(" not a zero dimensinal system\n");
    } else {
      set_up_lex_side();
      Output("Output: ");
      List_DMP__BigLexp__VGF lex = degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(l);
      if (want_output) Pretty << lex;
      kill_all_List_DMP__BigLexp__VGF(lex);
      Output("\n");
      if (!want_quiet) Output("                Serveur: %.2f sec\n", delay() - t);
    }
  }
  replace_list(memo_last_Groebner, l);
}

void test_VGF() { Warning("No default test !\nTry `%s -help' for more information.\n", progname); }

void Tov_main(int argc, char** argv) {
  start_up(argc, argv);
  run_server_mode(argc, argv, Server_Modes{text_file_mode, command_file_mode, replay_mode, example_system_mode,
                                           test_VGF, "serveur"});
  server_finish();
}
