// The main program of the prime-field stand-alone server: start-up, the
// choice of the mode, and the modes.  The lextriangular decomposition takes
// the place of the integer build's change of ordering to lex.
#include <cstdlib>
#include <string>

#include "admin/files.h"
#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "admin/string_or_file.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"
#include "src/modp/server/commands.h"
#include "src/modp/server/header.h"
#include "src/modp/server/loop.h"
#include "src/server/flags.h"
#include "src/server/loop_io.h"
#include "src/server/loop_paths.h"
#include "src/server/server_state.h"
#include "src/server/signals.h"

namespace {

using namespace modp_server;
using List = List_DMP__DRLDRL__GFC;

const char* program_name = "serveur_modp";

// The result printer: the printer the options choose, nothing without
// want_output.
struct Result_Printer {
  template <class T>
  Result_Printer& operator<<(const T& v) {
    if (!want_output) return *this;
    if (want_fortran)
      Fortran << v;
    else if (want_vardo_output)
      Vardo << v;
    else
      Pretty << v;
    return *this;
  }
} Show;

void start_up(int& argc, char**& argv) {
  program_name = argv[0];
  human_user = FALSE;
  Fortran.attach(stdout);
  tov_stderr = stderr;
  trap_signals();
  bind_variables();
  const UI32 integer_default = DEFAULT_MODULE_VGF;
  while (argc > 1 && argv[1][0] == '-') flags(argc, argv);
  // The option parser is shared with the integer build: its -prime lands
  // in the integer default, which is this build's prime when it changed.
  if (DEFAULT_MODULE_VGF != integer_default) DEFAULT_MODULE_GFC = DEFAULT_MODULE_VGF;
  set_TOVHOME(program_name);
  init_admin();
  init_pretty();
  init_SUCRE__DMP__DRLDRL__GFC();
  init_LEXTRI__DMP__DRLDRL__GFC();
  init_command_loop_settings();
  axiom_output = log_output;
  Fortran.attach(axiom_output);
  Vardo.attach(axiom_output);
}

[[noreturn]] void finish() {
  Flush();
  std::exit(0);
}

// The components of a zero-dimensional basis, printed after "Output: ".
void decompose_after_basis(List basis) {
  if (basis_dim < 0) return;
  const float t = delay();
  List_List_DMP__DRLDRL__GFC c = decomp_step1(basis);
  const float elapsed = delay() - t;
  want_to_save = TRUE;
  Show << "Output: " << c << '\n';
  if (!want_quiet) Output("                Serveur: %.2f sec\n", elapsed);
  replace_triang_sets(c);
}

void report_basis(List l, float elapsed) {
  want_to_save = TRUE;
  Show << "Output: " << l << '\n';
  if (!want_quiet) Output("       Nb sol: %d Serveur: %.2f sec\n", basis_dim, elapsed);
}

// --- text-file mode -----------------------------------------------------------

// The type that the options choose for a file of the keyword "begin".
char type_of_options() {
  if (want_decomp_step1) return 'l';
  if (want_decomposition) return 'D';
  return 'b';
}

void action_basis(List l, float t) {
  if (!want_pretend_gbasis) l = groebner_basis(l);
  t = delay() - t;
  want_to_save = TRUE;
  if (want_quiet)
    Show << l << end_of_math << '\n';
  else
    Show << "Output: " << l << '\n';
  Output("#C Time %.2f sec for computing a GB for a DRLDRL ordering", t);
  Output("(Buchberger)\n");
  replace_basis(l);
}

void action_triangular(List l) {
  const float start = delay();
  List_List_DMP__DRLDRL__GFC c = decomp_step1(l);
  const float t = delay() - start;
  const float shown = delay();
  Show << c << end_of_math << '\n';
  if (!want_quiet) Output("                Serveur: %.2f sec\n", t);
  if (want_pipe2) Stderr("Time decomp %.2f sec + Time display %.2f sec\n", t, delay() - shown);
  replace_triang_sets(c);
  replace_basis(l);
}

// The two-step decomposition: its components go to their own files, the
// list it returns is empty.
void action_two_steps(List l) {
  const int k = split_count();
  const float start = delay();
  List_List_DMP__DRLDRL__GFC c = want_minimal ? decomp_2steps_minimal(l, k) : decomp_2steps(l, k);
  const float t = delay() - start;
  if (!want_quiet) Show << "Output: ";
  Show << c << '\n';
  if (want_pipe)
    Stderr("#C Time for decomposing %.2f sec\n", t);
  else
    Output("#C Time for decomposing %.2f sec\n", t);
  replace_triang_sets(c);
  replace_basis(l);
}

void text_file_mode() {
  if (file_name == nullptr) Fatal("No input file\n");
  String_or_File sof(ouvrir(file_name, "r"));
  char type = static_cast<char>(init_file_parse(sof));
  List l = parse_List_DMP__DRLDRL__GFC(sof);
  sof.close();
  const float t = delay();
  if (type == 'b') type = type_of_options();
  switch (type) {
    case 'b':
      return action_basis(l, t);
    case 'l':
      return action_triangular(l);
    case 'D':
      return action_two_steps(l);
    default:
      Output("Unknown type %c of file!\n", type);
      replace_basis(l);
  }
}

// --- the modes that read commands -------------------------------------------------

// After the last QUIT of a command file: a code, then (unless it asks for
// the last basis) a list to compute on; a zero-dimensional basis is then
// decomposed.
void command_file_tail(BUS& channel) {
  if (channel_at_end(channel)) return;
  Messages code;
  channel >> code;
  const float t = delay();
  if (code != MSG_TOV_LEXTRI) {
    List l = read_List_DMP__DRLDRL__GFC(channel);
    l = trier_List_DMP__DRLDRL__GFC(l, comp_List_DMP__DRLDRL__GFC);
    Show << "Input: " << l << '\n';
    if (!want_pretend_gbasis) l = groebner_basis(l);
    const float elapsed = delay() - t + aux_cpu;
    aux_cpu = 0;
    report_basis(l, elapsed);
    replace_basis(l);
  }
  decompose_after_basis(last_basis);
}

void command_file_mode() { replay_command_file_then(file_name, command_file_tail); }

void replay_mode() { replay_command_file_then(file_name, nullptr); }

void example_system_mode(int n) {
  if (n < 1 || n > 500) Fatal("Cannot build an example system of %d variables\n", n);
  set_SUCRE__DMP__DRLDRL__GFC(n, n, 0);
  install_environment_prime();
  List l = want_kat_sample ? katsura_List_DMP__DRLDRL__GFC(n, want_homog) : cyclic_List_DMP__DRLDRL__GFC(n, want_homog);
  l = trier_List_DMP__DRLDRL__GFC(l, comp_List_DMP__DRLDRL__GFC);
  Show << "Input: " << l << '\n';
  const float t = delay();
  l = groebner_basis(l);
  report_basis(l, delay() - t);
  aux_cpu = 0;
  replace_basis(l);
  if (want_compute_change) decompose_after_basis(l);
}

void no_default_test() { Warning("No default test !\nTry `%s -help' for more information.\n", program_name); }

}  // namespace

void Tov_main(int argc, char** argv) {
  start_up(argc, argv);
  run_server_mode(argc, argv, Server_Modes{text_file_mode, command_file_mode, replay_mode, example_system_mode,
                                           no_default_test, "serveur_modp"});
  finish();
}
