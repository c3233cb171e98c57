/*
 * Gives the shared settings and results of the server their storage; those without an initializer
 * start as zero or null, since they have static storage.
 */
#include "src/server/server_state.h"

Boolean want_read_file, want_file_sample, want_test, want_kat_sample, want_bin_sample;
unsigned want_random_deg, want_random_dim;
char* file_name;
char* extra_pol;

Boolean want_pretend_gbasis, want_compute_change, want_fglm_matrix, want_fglm_ntl,
    want_fglm_prepare_ntl, want_staircase, want_hilbert_poly, want_hilbert_include,
    want_decomp_step1, want_map_compact, want_map_canonic, want_map_orbit, want_immediate_display,
    want_ntl_output, want_stats_coefs, want_symmetric, want_problem, want_robot_display,
    want_statistics, want_console;
// want_fglm_compute_minpol is an option global (admin/options.cpp).

Boolean want_to_save;
BUS* bin_save_file;
// result_header writes this word as "#list", and the tokenizer's keyword table must know it for a
// result file to read back.
const char* message_Quarn = "list";
const char* end_of_math = "";

List_DMP__BigDexp__VGF memo_last_Groebner;
int dim_of_basis = -1;
