// Process-wide state of the stand-alone server: the mode and result
// settings that its options set beside the option record of admin/options.h,
// and what the reader and the writers share.
#pragma once

#include <string>

#include "admin/tov_types.h"
#include "src/kernel/DMP__BigDexp__VGF.h"

class BUS;

// Modes of the main program.
extern Boolean want_read_file, want_file_sample, want_test, want_kat_sample, want_bin_sample;
extern unsigned want_random_deg, want_random_dim;
extern char* file_name;
extern char* extra_pol;  // -sum: polynomials appended to the input list

// Algorithm and display settings that the option record does not hold.
extern Boolean want_pretend_gbasis, want_compute_change, want_fglm_matrix, want_fglm_ntl,
    want_fglm_prepare_ntl, want_staircase, want_hilbert_poly, want_hilbert_include,
    want_decomp_step1, want_map_compact, want_map_canonic, want_map_orbit, want_immediate_display,
    want_ntl_output, want_stats_coefs, want_symmetric, want_problem, want_robot_display,
    want_statistics, want_console;
extern int want_fglm_compute_minpol;  // -1: none

// Results.
extern Boolean want_to_save;  // the current request's result exists: copy it to bin_save_file
extern BUS* bin_save_file;    // -save
extern const char* message_Quarn;  // data keyword of result files, "list"
extern const char* end_of_math;    // written after a result in quiet mode, ""

// The last Groebner basis of the command loop.
extern List_DMP__BigDexp__VGF memo_last_Groebner;
extern int dim_of_basis;
