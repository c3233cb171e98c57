/*
 * Holds the library's settings as plain globals and completes at start-up those that depend on the
 * environment or the host. Other code reads and writes the variables directly, so no function sees
 * or checks a change, and apart from the atomic want_interupt nothing guards them between threads.
 * The initialisers give them a state before main runs. init_admin then replaces the job name, the
 * last input name, the host name and, when TOVEPSILON holds a number, epsilon.
 */
#include "admin/options.h"

#include <cerrno>
#include <cstdlib>

#include "admin/files.h"
#include "admin/report.h"

Boolean want_sugar_strag = TRUE, want_expand = TRUE, want_output = TRUE, want_type = TRUE,
        want_storage = TRUE, want_fortran = TRUE, want_hilbert = TRUE, traditional = TRUE,
        want_check_basis = TRUE, interactive = TRUE, want_hyperdoc = TRUE, want_menu = TRUE,
        want_compute_nb_sol = TRUE, want_reduct = TRUE, human_user = TRUE;

// Static storage is zeroed before any code runs, so these need no initialiser; a flag that must
// start set belongs in the list above.
Boolean want_cste, want_tesk_input, want_chinese_only, want_squarefreeform,
    want_squarefreedecompform, want_mingbasis_only, want_avoid_first_gbasis,
    want_avoid_first_split, want_decomp_immediate_save, want_pseudonormalf, want_minimal,
    want_radical, want_fake, want_ntl_factor_split, want_split_one, want_decomposition,
    want_decomposition_first_level, want_rational_output, want_map_normalForm, want_map_fglm,
    want_by_product, want_nf_lazy, want_exquo, want_factor_decomp_step1, want_uspensky,
    want_ntl_factor_uspensky, want_ntl_factor, want_ntl_squarefree, want_ntl_factor_pipe,
    want_intersect, want_quotient, want_quotient_display, want_quotient_modulo,
    want_quotient_strict, want_log_display, want_raw_output, want_raw_binary_output, want_elim,
    want_raw_input, want_details, want_rr, want_unrr, want_part_inverse, want_multZ, want_nbody,
    want_swap_variables, want_prepare_shape, want_prepare_useless, want_pipe2, want_pipe,
    want_random_input, want_Tesk_syntax, want_Tesk_output, want_Tesk_show, want_time,
    want_kronecker_output, want_magma1_output, want_vardo_output, want_tablix_output,
    want_last_equation, want_head, want_tex, want_log, want_axiom, want_dralo, want_homog,
    want_homog_before_compute, want_spy, force_doc_directory, want_slave, want_akcl,
    want_maxima, want_assist, want_wait_master, want_wait_FGLM_master, want_wait_Distrib_master,
    want_master, want_strict_protocol, want_strict_protocol_decomp,
    want_lib_to_tov, want_wait_connect, want_force, want_use_hist, want_save_hist,
    want_qhomogene, use_share_memory, want_input_lines, want_quiet, want_trace,
    want_verbose_remote;

std::atomic<Boolean> want_interupt{FALSE};

// Keeps the initial value of `interactive`, before any option changes it.
Boolean memo_interactive = interactive;

UI32 global_index_cut = 1;
UI32 want_verbose_level, want_offset_primes, want_differentiate_output, want_ntl_exclude,
    want_float_output, want_approx_rat, want_approx_rat_modp;

// These start at -1, not 0, so a bare test such as if (want_block) already succeeds before any
// option has been given.
I32 want_eval_var_one = -1, want_set_vectorize = -1, want_block = -1;
// How the change of ordering computes minimal polynomials; the library
// interface of the prime-field build sets it too, without the change of
// ordering.
I32 want_fglm_compute_minpol = -1;
int axiom_to_tov = -1, lib_to_tov = -1, want_dGroebner = -1, want_dGroebner_min = -1;

unsigned line_number, gen_sym;
float elaps, elaps_serveur, aux_cpu;
Scalaire epsilon = 1e-20L;

// The const char* settings here point at literals: they must not be freed, and a replacement text
// has to outlive its use.
const char* name_of_appli = "serveur";
const char* default_job = "input";
std::string job_name = "tov.input";
const char* host_slave = "";
std::string host_name = "?";
const char* TovPrompt = "TOV> ";
char dollar_sign = '$';

char* want_pseudo_prime;
char* want_graph;
char* graph_cmd;
char* want_cut;
char* want_ntl_precomputed;
char* poly_are_on_command_line;
To_char want_prepare_generic;

// The first three share standard output at the start, so code that closes one must also clear the
// others, as close_and_forget in report.cpp does.
FILE* log_output = stdout;
FILE* remember_log_output = stdout;
FILE* lisp_file = stdout;
FILE* file;
FILE* axiom_output;
FILE* dralo_output;
FILE* tov_stderr;

BUS* menu_bus;
BUS* External_Connect;

To_char* global_List_variables;
void (*handler_inter)();
std::string last_file_input;

void init_admin() {
  // Copies default_job as it is now; changing default_job after this call leaves job_name alone.
  job_name = default_job;
  last_file_input = "tov.input";
  if (const char* text = std::getenv("TOVEPSILON")) {
    char* end = nullptr;
    // strtold sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    long double value = std::strtold(text, &end);
    // end == text means that no number was read, as for "abc". Text after a number is accepted:
    // "1e-9x" gives 1e-9.
    if (end == text || errno != 0) {
      Warning("TOVEPSILON is not a number: %s (ignored)\n", text);
      errno = 0;
    } else {
      epsilon = value;
      Stderr("Change epsilon by TOVEPSILON: %f !\n", static_cast<double>(epsilon));
    }
  }
  host_name = init_hostname();
}
