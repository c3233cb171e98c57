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
#include "src/algorithms/nbody.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"
#include "src/modp/server/commands.h"
#include "src/modp/server/header.h"
#include "src/modp/server/loop.h"
#include "src/modp/server/writers.h"
#include "src/server/example_system.h"
#include "src/server/flags.h"
#include "src/server/help_texts.h"
#include "src/server/loop_io.h"
#include "src/server/loop_paths.h"
#include "src/server/main_text_impl.h"
#include "src/server/server_state.h"
#include "src/server/signals.h"

namespace {

using namespace modp_server;
using List = List_DMP__DRLDRL__GFC;

const char* program_name = "serveur_modp";

const Server_Build build{1599u,
                         " Computing with DRLDRL and GFC coefficients",
                         [](UI32 p) { DEFAULT_MODULE_GFC = p; },
                         [](unsigned n) { set_GFC(n); },
                         modp_general_help_text,
                         modp_protocol_help_text};

// "#read" in the data: the command loop on its channel up to the end
// command, then the last basis, which the reader's caller consumes.
List read_replay() {
  if (!replay_read_channel()) return nullptr;
  List l = last_basis;
  last_basis = nullptr;
  return l;
}

void start_up(int& argc, char**& argv) {
  program_name = argv[0];
  server_start_up(
      argc, argv,
      [] {
        bind_variables();
        set_server_build(build);
        set_read_replay(read_replay);
      },
      [] {
        init_SUCRE__DMP__DRLDRL__GFC();
        init_LEXTRI__DMP__DRLDRL__GFC();
      });
}

// The components of a zero-dimensional basis, printed after "Output: ".
void decompose_after_basis(List basis) {
  if (basis_dim < 0) return;
  const float t = delay();
  List_List_DMP__DRLDRL__GFC c = decomp_step1(basis);
  const float elapsed = delay() - t;
  want_to_save = TRUE;
  Affiche << "Output: " << c << '\n';
  if (!want_quiet) Output("                Serveur: %.2f sec\n", elapsed);
  replace_triang_sets(c);
}

// --- text-file mode -----------------------------------------------------------

void action_triangular(List l) {
  if (want_pipe) result_header_DRLDRL__GFC(RESULT_TRIANGULAR);
  const float start = delay();
  List_List_DMP__DRLDRL__GFC c = decomp_step1(l);
  const float t = delay() - start;
  const float shown = delay();
  Affiche << c << end_of_math << '\n';
  if (!want_quiet) Output("                Serveur: %.2f sec\n", t);
  if (want_pipe2) Stderr("Time decomp %.2f sec + Time display %.2f sec\n", t, delay() - shown);
  replace_triang_sets(c);
  replace_basis(l);
}

// The two-step decomposition: its components go to their own files, the
// list it returns is empty.
void action_two_steps(List l) {
  const int k = split_count();
  if (want_cut == nullptr)
    Warning(
        "the components of a two-step decomposition go only to the files that -cut names: without it none is "
        "written\n");
  const float start = delay();
  List_List_DMP__DRLDRL__GFC c = want_minimal ? decomp_2steps_minimal(l, k) : decomp_2steps(l, k);
  const float t = delay() - start;
  if (!want_quiet) Affiche << "Output: ";
  Affiche << c << '\n';
  if (want_pipe)
    Stderr("#C Time for decomposing %.2f sec\n", t);
  else
    Output("#C Time for decomposing %.2f sec\n", t);
  replace_triang_sets(c);
  replace_basis(l);
}

// The types of this build's own: the decompositions, their generic-position
// helpers, and the lex header that stands for the change of ordering.
bool other_action(char type, List l, String_or_File&) {
  switch (type) {
    case 'l':
      action_triangular(l);
      return true;
    case 'D':
      action_two_steps(l);
      return true;
    case 'G':
      l = extract_useful_part(l);
      break;
    case 'P':
      l = extract_useless_part(l);
      Affiche << l << '\n';
      break;
    case 'c':
      if (want_pipe) result_header_DRLDRL__GFC(RESULT_LEX);
      break;
    default:
      return false;
  }
  replace_basis(l);
  return true;
}

struct DRLDRL_GFC_Text {
  using Ops = DMP__DRLDRL__GFC_Ops;
  using N = NORMAL__DMP__DRLDRL__GFC_Ops;
  using S = SUCRE__DMP__DRLDRL__GFC_Ops;
  using W = DRLDRL_GFC_Writing;
  using Nb = Nbody<ALGO__DMP__DRLDRL__GFC_Instance>;
  static constexpr const char* order_label = "DRLDRL";
  static GFC one() { return cGFC(1); }
  static int init_file_parse(String_or_File& sof) { return modp_server::init_file_parse(sof); }
  static List parse(String_or_File& sof) { return parse_List_DMP__DRLDRL__GFC(sof); }
  static List import(const char* s) { return import_List_DMP__DRLDRL__GFC(s); }
  static List groebner(List l) { return groebner_basis(l); }
  static void keep_basis(List l) { replace_basis(l); }
  static List take_replayed_basis() {
    List l = last_basis;
    last_basis = nullptr;
    return l;
  }
  static void forget_dimension() { basis_dim = -1; }
  static void stats_coef(List l) { display_stats_coef_of<Ops>(l); }
  static void ntl_header() { afficher_NTL_GFC(); }
  static bool other_action(char type, List l, String_or_File& sof) { return ::other_action(type, l, sof); }
};

using Text = Text_Mode<DRLDRL_GFC_Text>;

void text_file_mode() { Text::run(); }

// --- the modes that read commands -------------------------------------------------

// After the last QUIT of a command file: a code, then (unless it asks for
// the last basis: CHANGE or LEXTRI) a list to compute on; a
// zero-dimensional basis is then decomposed.
void command_file_tail(BUS& channel) {
  if (channel_at_end(channel)) return;
  Messages code;
  channel >> code;
  const float t = delay();
  if (code != MSG_TOV_CHANGE && code != MSG_TOV_LEXTRI) {
    List l = read_List_DMP__DRLDRL__GFC(channel);
    l = trier_List_DMP__DRLDRL__GFC(l, comp_List_DMP__DRLDRL__GFC);
    Affiche << "Input: " << l << '\n';
    if (!want_pretend_gbasis) l = groebner_basis(l);
    const float elapsed = delay() - t + aux_cpu;
    aux_cpu = 0;
    want_to_save = TRUE;
    Affiche << "Output: " << l << '\n';
    if (!want_quiet) Output("       Nb sol: %d Sp dim: %u Serveur: %.2f sec\n", basis_dim, sparse_dim(l), elapsed);
    if (want_hilbert && l != nullptr) Text::hilbert_lines(l, false);
    if (want_statistics) display_stats_of<DMP__DRLDRL__GFC_Ops>(l);
    replace_basis(l);
  }
  decompose_after_basis(last_basis);
}

void command_file_mode() { replay_command_file_then(file_name, command_file_tail); }

void replay_mode() { replay_command_file_then(file_name, nullptr); }

void example_system_mode(int n) {
  if (n < 1 || n > 500) Fatal("Cannot build an example system of %d variables\n", n);
  // First block 0: the order takes its length from TOVBLOCK, or stops.
  set_SUCRE__DMP__DRLDRL__GFC(n, 0, 0);
  install_environment_prime();
  List l = example_system<DMP__DRLDRL__GFC_Ops>(n);
  Affiche << "Input: " << l << '\n';
  const float t = delay();
  l = groebner_basis(l);
  const float elapsed = delay() - t;
  want_to_save = TRUE;
  Affiche << "Output: " << l << '\n';
  if (!want_quiet)
    Output("       Nb sol: %d Sp dim: %u Serveur: %.2f sec + %.2f sec\n", basis_dim, sparse_dim(l), elapsed, aux_cpu);
  if (want_statistics) display_stats_of<DMP__DRLDRL__GFC_Ops>(l);
  if (want_hilbert && l != nullptr) Text::hilbert_lines(l, false);
  aux_cpu = 0;
  replace_basis(l);
  decompose_after_basis(l);
}

void test_GFC() { Warning("No default test !\nTry `%s -help' for more information.\n", program_name); }

}  // namespace

void Tov_main(int argc, char** argv) {
  start_up(argc, argv);
  run_server_mode(argc, argv, Server_Modes{text_file_mode, command_file_mode, replay_mode, example_system_mode,
                                           test_GFC, "serveur_modp"});
  server_finish();
}
