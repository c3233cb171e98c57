// The option record of the server library: process-wide settings with
// their static defaults.  The option parser, the command loop and the
// library set-up change them; everything else only reads them.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>

#include "admin/tov_types.h"

class BUS;

// Flags that start TRUE.
extern Boolean want_sugar_strag, want_expand, want_output, want_type, want_storage,
    want_fortran, want_hilbert, traditional, want_check_basis, interactive, want_hyperdoc,
    want_menu, want_compute_nb_sol, want_reduct, human_user;

// Flags that start FALSE.
extern Boolean want_cste, want_tesk_input, want_chinese_only, want_squarefreeform,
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
    want_homog_before_compute, want_spy, force_doc_directory, memo_interactive, want_slave,
    want_akcl, want_maxima, want_assist, want_wait_master, want_wait_FGLM_master,
    want_wait_Distrib_master, want_master, want_strict_protocol,
    want_strict_protocol_decomp, want_lib_to_tov, want_wait_connect, want_force, want_use_hist,
    want_save_hist, want_qhomogene, use_share_memory, want_input_lines, want_quiet, want_trace,
    want_verbose_remote;

// The interrupt request: set by a signal handler, polled by the Groebner
// computation, so a lock-free atomic.
extern std::atomic<Boolean> want_interupt;
static_assert(std::atomic<Boolean>::is_always_lock_free);

extern UI32 global_index_cut;  // 1
extern UI32 want_verbose_level, want_offset_primes, want_differentiate_output, want_ntl_exclude,
    want_float_output, want_approx_rat, want_approx_rat_modp;

extern I32 want_eval_var_one, want_set_vectorize, want_block;               // -1
extern I32 want_fglm_compute_minpol;                                        // -1
extern int axiom_to_tov, lib_to_tov, want_dGroebner, want_dGroebner_min;  // -1

extern unsigned line_number, gen_sym;
extern float elaps, elaps_serveur, aux_cpu;
extern Scalaire epsilon;  // 1e-20, or TOVEPSILON

extern const char* name_of_appli;  // "serveur"
extern const char* default_job;    // "input"
extern std::string job_name;       // "tov.input", then default_job after init_admin
extern const char* host_slave;     // ""
extern std::string host_name;      // "?", then the name of this host after init_admin
extern const char* TovPrompt;      // "TOV> "
extern char dollar_sign;           // '$'

extern char* want_pseudo_prime;
extern char* want_graph;
extern char* graph_cmd;
extern char* want_cut;
extern char* want_ntl_precomputed;
extern char* poly_are_on_command_line;
extern To_char want_prepare_generic;

// Streams.  log_output, remember_log_output and lisp_file start on standard
// output, the others null.  log_output is exported by the plug-in libraries:
// replay records hand it to the engine as its output stream.
extern __attribute__((visibility("default"))) FILE* log_output;
extern FILE* remember_log_output;
extern FILE* lisp_file;
extern FILE* file;  // the current input file
extern FILE* axiom_output;
extern FILE* dralo_output;
extern FILE* tov_stderr;

extern BUS* menu_bus;
extern BUS* External_Connect;

extern To_char* global_List_variables;
extern void (*handler_inter)();
extern std::string last_file_input;  // "tov.input" after init_admin

// Start-up of the record: job name, last input, TOVEPSILON, host name.
void init_admin();
