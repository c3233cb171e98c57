// The option table of the stand-alone server.  Each entry names the option,
// the number of arguments it takes and its effect; the first entry whose
// name equals the argument wins.
#include "src/server/flags.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "admin/bus.h"
#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"
#include "src/kernel/kept_blocks.h"
#include "src/server/help_texts.h"
#include "src/server/reader.h"
#include "src/server/server_state.h"
#include "src/server/signals.h"

namespace {

// The options that depend on the build read this one mutable record at the moment they run: -help,
// -help-protocol, -prime and -vect. It starts out as the integer build, whose -prime only stores
// the value in DEFAULT_MODULE_VGF and whose -vect goes straight to set_VGF. The initialisers
// follow the member order of Server_Build. The lambdas capture nothing, which is what lets them
// convert to plain function pointers.
Server_Build current_build{1600u,
                           " Computing with BigDexp and VGF coefficients",
                           [](UI32 p) { DEFAULT_MODULE_VGF = p; },
                           [](unsigned n) { set_VGF(n); },
                           general_help_text,
                           protocol_help_text};

}  // namespace

// Copies the pointers, not the texts and tables behind them, so those must outlive the option
// parsing. Options already performed are not run again for the new build, hence the call before
// the first flags().
void set_server_build(const Server_Build& build) { current_build = build; }
// Hands out a reference to the single record, so a later set_server_build shows through a
// reference taken earlier.
const Server_Build& server_build() { return current_build; }

namespace {

// Set by -vect, read by -offset.
bool vu_flag_offset = false;

// The callers rely on this never returning: number() would otherwise go on and return a value it
// has just refused.
[[noreturn]] void bad_option(const char* text) {
  officiel_banner();
  Fatal("Bad option %s !\nTry `%s -help' for more information.\n", text, name_of_appli);
}

// a[0] is the option, a[i] its argument i: a decimal in [lo, hi], or the
// bad-option error naming both.
long long number(char** a, int i, long long lo, long long hi) {
  // Never null, provided that i is at most the option's nargs: flags() checks that all the
  // arguments are there before it runs the action.
  const char* text = a[i];
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would make a good number look bad.
  errno = 0;
  // Base 10 only: "0x10" stops at the x and is refused by the test of *end. Leading blanks and a
  // sign are accepted, as strtoll does.
  const long long v = std::strtoll(text, &end, 10);
  // The tests refuse, in turn, a text without digits (also the empty one), trailing characters
  // such as the a of "12a", a value too large for long long, and one outside the range of the
  // option. The bounds are inclusive.
  if (end == text || *end != '\0' || errno != 0 || v < lo || v > hi) {
    // Leaves no conversion error in errno while the message is written.
    errno = 0;
    // Names option and argument together, as in "-prime 12x". The temporary string lives until the
    // call ends, so the pointer stays valid in bad_option.
    bad_option((std::string(a[0]) + " " + text).c_str());
  }
  return v;
}
// The bounds are those of int, so the cast loses nothing. Negative values pass, unlike in
// count_arg.
int int_arg(char** a, int i) { return static_cast<int>(number(a, i, INT_MIN, INT_MAX)); }
// A negative count is refused rather than wrapped to a huge unsigned number, and the upper bound
// lets the result fit an int as well.
unsigned count_arg(char** a, int i) { return static_cast<unsigned>(number(a, i, 0, INT_MAX)); }

FILE* dev_null() { return ouvrir("/dev/null", "w"); }
void set_log(FILE* f) {
  // Set before follow_log_stream, which takes no argument and so has to find the new stream here.
  // When several options set the log, the last one on the command line wins.
  log_output = f;
  follow_log_stream();
}

// The title (when a note is given) and the sections of a help text, the
// list of sections ending with null.
void help_in_pager(const char* title_note, const char* const* sections) {
  // more_pipe and close_pipe form a pair around all the output, and the sections must be written
  // between them.
  FILE* pager = more_pipe();
  if (title_note != nullptr) {
    Warning("Help file not correctly installed\n");
    // Only -help passes a note. For the default build the title line ends in "version 4.0.1600",
    // with the coefficient note on the line below.
    std::fprintf(pager, "%s version 4.0.%u\n%s\n", name_of_appli, current_build.number, title_note);
  }
  // fputs and not fprintf: the help texts contain percent signs, which must come out as they
  // stand. A table without its closing null would send this loop past its end.
  for (; *sections != nullptr; ++sections) std::fputs(*sections, pager);
  close_pipe();
}
// Chosen by type for a text that is one string, such as output_help_text. The two-entry table is
// local, which is enough because the other overload has finished with it on return.
void help_in_pager(const char* title_note, const char* text) {
  const char* const sections[] = {text, nullptr};
  help_in_pager(title_note, sections);
}

// Works through the installed build, so each program changes its own coefficient domain. The count
// runs from 1 to NB_DEFAULT_PRIMES32; 0 is a bad option. Setting vu_flag_offset makes a later
// -offset warn about the order.
void vect(char** a) {
  const unsigned n = static_cast<unsigned>(number(a, 1, 1, NB_DEFAULT_PRIMES32));
  want_set_vectorize = static_cast<I32>(n);
  current_build.set_vect(n);
  vu_flag_offset = true;
}

// The offset applies to the prime vector in use, also after -vect; an
// offset that leaves too few primes is the domain's fatal error.
void offset(char** a) {
  // Stored first, since set_VGF on the next line receives only the vector length. The bound
  // NB_DEFAULT_PRIMES32 - 1 refuses an offset that would skip the whole table.
  want_offset_primes = static_cast<UI32>(number(a, 1, 0, NB_DEFAULT_PRIMES32 - 1));
  set_VGF(size_of_vectors);
  // Only a message: the offset has been applied by now. After "-vect 8 -offset 3" it reports
  // -offset 3 and -vect 8, the two values in the wrong order.
  if (vu_flag_offset) Warning("-offset %s should be befor -vect %d !\n", a[1], want_set_vectorize);
}

// Shared by the whole -split family, each of which adds at most one more switch. By the identifier
// rule of the format help (a letter or "%" first), neither "@" nor "?" can be the name of an input
// variable.
void split_variables() {
  want_factor_decomp_step1 = want_decomposition = TRUE;
  add_bvariable("@");
  add_lvariable("?");
}

// Returns a copy, never null, since a failed allocation is fatal. n counts the terminator, so
// "abc" takes 4 bytes and memcpy brings the zero along. Other text options, such as -NF and -cut,
// keep the pointer into argv instead.
char* copy_text(const char* s) {
  const size_t n = std::strlen(s) + 1;
  char* c = static_cast<char*>(Tov_malloc(n));
  if (c == nullptr) Fatal("Not enough memory for %s\n", s);
  tov_keep_block(c);
  std::memcpy(c, s, n);
  return c;
}

// A quotient switches on intersection and elimination too, so -quotient includes all that
// -intersect sets.
void quotient() { want_intersect = want_quotient = want_elim = TRUE; }
void mapnf() { want_map_normalForm = want_pseudonormalf = TRUE; }
// Unlike mapnf, this leaves want_pseudonormalf alone and asks for the by-product instead.
void exquo() { want_map_normalForm = want_by_product = want_exquo = TRUE; }
void fglm3() {
  want_compute_change = TRUE;
  // Negative values are kept apart from variable indices: -fglm-minpoly-xi stores 0 or more, so it
  // cannot collide with this -3 or with the -2 of -fglm-minpoly.
  want_fglm_compute_minpol = -3;
}
void decomp_full() { want_decomp_step1 = want_factor_decomp_step1 = TRUE; }
// The common base of -pipe, -pipe2 and -Tablix; a change here reaches all three.
void quiet_pipe() { want_quiet = want_pipe = want_fortran = TRUE; }

// act gets the option itself in a[0] and its arguments in a[1] to a[nargs]. nargs is all that
// flags() checks, so an action reading further than that would leave the checked range. Actions
// are plain function pointers and leave their results in globals.
struct Option {
  const char* name;
  int nargs;
  void (*act)(char** a);
};

// Names are compared whole, so "-fglm" cannot catch "-fglm3" wherever the two stand. Each action
// takes effect at once, from left to right on the command line: "-nosol -sol" ends with the count
// on, "-sol -nosol" with it off. A new entry needs an nargs equal to the highest argument its
// action reads.
const Option OPTIONS[] = {
    // Help and information.
    {"-help", 0, [](char**) { help_in_pager(current_build.coefficients, current_build.help); }},
    {"-help-protocol", 0, [](char**) { help_in_pager(nullptr, current_build.protocol_help); }},
    {"-help-output", 0, [](char**) { help_in_pager(nullptr, output_help_text); }},
    {"-version", 0, [](char**) {
       officiel_banner();
       // Ends the run, so whatever follows -version is never looked at.
       std::exit(0);
     }},
    {"-trace", 0, [](char**) { Warning("Must compile with -Dtrace !\n"); }},
    {"-notrace", 0, [](char**) { Warning("Must compile with -Dtrace !\n"); }},

    // Input, variables and mode.
    {"-read", 1, [](char** a) {
       want_read_file = TRUE;
       // Shared with -file, so the later of the two names the file. Only the pointer into argv is
       // kept.
       file_name = a[1];
     }},
    {"-file", 1, [](char** a) {
       want_file_sample = TRUE;
       file_name = a[1];
     }},
    {"-test", 0, [](char**) { want_test = TRUE; }},
    {"-kat", 0, [](char**) { want_kat_sample = TRUE; }},
    {"-bin", 0, [](char**) { want_bin_sample = TRUE; }},
    {"-random", 2, [](char** a) {
       // The degree comes first, then the dimension. In example_system this choice goes before
       // -bin, and -bin before -kat.
       want_random_input = TRUE;
       want_random_deg = count_arg(a, 1);
       want_random_dim = count_arg(a, 2);
     }},
    {"-prime", 1, [](char** a) { current_build.set_prime(static_cast<UI32>(number(a, 1, 2, 0xFFFFFFFFll))); }},
    {"-vect", 1, vect},
    {"-offset", 1, offset},
    {"-var", 1, [](char** a) { add_bvariable(a[1]); }},
    {"-lvar", 1, [](char** a) { add_lvariable(a[1]); }},
    {"-swap-variables", 0, [](char**) { want_swap_variables = TRUE; }},
    {"-eval-one", 1, [](char** a) { tmp_eval_var_one = a[1]; }},
    {"-sum", 1, [](char** a) { extra_pol = a[1]; }},
    {"-block", 1, [](char** a) { want_block = int_arg(a, 1); }},
    {"-elim", 0, [](char**) { want_elim = TRUE; }},
    {"-homog", 0, [](char**) { want_homog = TRUE; }},
    {"-qhomog", 0, [](char**) { want_qhomogene = TRUE; }},
    {"-ignore-cste", 0, [](char**) { want_cste = TRUE; }},
    {"-stderr", 1, [](char** a) { tov_stderr = std::strcmp(a[1], "-") == 0 ? stdout : ouvrir(a[1], "w"); }},
    {"-o", 1, [](char** a) { set_log(ouvrir(a[1], "w")); }},
    {"-otesk", 1, [](char** a) {
       set_log(ouvrir(a[1], "w"));
       end_of_math = ":";
       want_Tesk_output = TRUE;
     }},
    {"-tovpath", 1, [](char** a) { set_path_TOVHOME(a[1]); }},
    {"-test-memory", 2, [](char** a) {
       // k of at least 1 keeps the write to the last byte inside the block; the largest k, 1 <<
       // 20, makes blocks of 4 GiB.
       test_memory(static_cast<int>(number(a, 1, 1, 1 << 20)), static_cast<unsigned>(number(a, 2, 0, UINT_MAX)));
     }},

    // Algorithms.
    {"-no-sugar", 0, [](char**) { want_sugar_strag = FALSE; }},
    {"-dGrob", 1, [](char** a) { want_dGroebner = int_arg(a, 1); }},
    {"-dlim", 1, [](char** a) { want_dGroebner = int_arg(a, 1); }},
    {"-dGrob_min", 1, [](char** a) { want_dGroebner_min = int_arg(a, 1); }},
    {"-fake", 0, [](char**) {
       want_fake = TRUE;
       // Overwrites a degree given earlier by -dGrob or -dlim, while one given after -fake
       // replaces this value. The same holds for -dGrob_min and the next line.
       want_dGroebner = 1000000;
       want_dGroebner_min = 99999;
     }},
    {"-mingbasis", 0, [](char**) { want_mingbasis_only = TRUE; }},
    {"-noreduc", 0, [](char**) { want_reduct = FALSE; }},
    {"-nocheck", 0, [](char**) { want_check_basis = FALSE; }},
    {"-pretend", 0, [](char**) { want_pretend_gbasis = TRUE; }},
    {"-usehist", 0, [](char**) { want_use_hist = TRUE; }},
    {"-savehist", 0, [](char**) { want_save_hist = TRUE; }},
    {"-sol", 0, [](char**) { want_compute_nb_sol = TRUE; }},
    {"-nosol", 0, [](char**) { want_compute_nb_sol = FALSE; }},
    {"-hilbert", 0, [](char**) { want_hilbert = want_hilbert_poly = TRUE; }},
    {"-no-hilbert", 0, [](char**) { want_hilbert = want_compute_nb_sol = FALSE; }},
    {"-hilbert-include", 0, [](char**) { want_hilbert = want_hilbert_include = TRUE; }},
    {"-intersect", 0, [](char**) { want_intersect = want_elim = TRUE; }},
    {"-quotient", 0, [](char**) { quotient(); }},
    {"-quotient-display", 0, [](char**) {
       quotient();
       want_quotient_display = TRUE;
     }},
    {"-quotient-modulo", 0, [](char**) {
       quotient();
       want_quotient_strict = TRUE;
     }},
    {"-quotient-strict", 0, [](char**) {
       quotient();
       want_quotient_strict = TRUE;
     }},
    {"-sqfr", 0, [](char**) { want_squarefreeform = TRUE; }},
    {"-sqfr-decomp", 0, [](char**) { want_squarefreeform = want_squarefreedecompform = TRUE; }},
    {"-radical", 0, [](char**) { want_radical = TRUE; }},
    {"-map", 0, [](char**) { want_map_normalForm = TRUE; }},
    {"-mapnf", 0, [](char**) { mapnf(); }},
    {"-NF", 1, [](char** a) {
       mapnf();
       poly_are_on_command_line = a[1];
     }},
    {"-gbasis-NF", 1, [](char** a) { poly_are_on_command_line = a[1]; }},
    {"-byproduct", 0, [](char**) { want_map_normalForm = want_by_product = TRUE; }},
    {"-exquo", 0, [](char**) { exquo(); }},
    {"-EXQUO", 1, [](char** a) {
       exquo();
       poly_are_on_command_line = a[1];
     }},
    {"-map-fglm", 0, [](char**) { want_map_fglm = TRUE; }},
    {"-map-compact", 0, [](char**) { want_map_compact = TRUE; }},
    {"-map-canonic", 0, [](char**) { want_map_canonic = TRUE; }},
    {"-map-orbit", 0, [](char**) { want_map_orbit = TRUE; }},

    // Change of ordering.
    {"-change", 0, [](char**) { want_compute_change = TRUE; }},
    {"-fglm", 0, [](char**) { want_compute_change = TRUE; }},
    {"-nochange", 0, [](char**) { want_compute_change = FALSE; }},
    {"-fglm-matrix", 0, [](char**) { want_compute_change = want_fglm_matrix = TRUE; }},
    {"-fglm-ntl", 0, [](char**) { want_compute_change = want_fglm_ntl = TRUE; }},
    {"-fglm-minpoly", 0, [](char**) {
       want_compute_change = TRUE;
       want_fglm_compute_minpol = -2;
     }},
    {"-fglm3", 0, [](char**) { fglm3(); }},
    {"-fglm3-ntl", 0, [](char**) {
       fglm3();
       want_fglm_prepare_ntl = TRUE;
     }},
    {"-fglm-minpoly-xi", 1, [](char** a) {
       want_compute_change = TRUE;
       // The user counts from 1 and the setting from 0: "-fglm-minpoly-xi 1" stores 0. An argument
       // of 0 is refused, as it would give -1.
       want_fglm_compute_minpol = static_cast<int>(number(a, 1, 1, INT_MAX)) - 1;
     }},
    {"-staircase", 0, [](char**) { want_compute_change = want_staircase = TRUE; }},

    // Decomposition.
    {"-lextri", 0, [](char**) { want_decomp_step1 = TRUE; }},
    {"-decomp", 0, [](char**) { want_decomp_step1 = TRUE; }},
    {"-nodecomp_step1", 0, [](char**) { want_decomp_step1 = FALSE; }},
    {"-decomp-full", 0, [](char**) { decomp_full(); }},
    {"-decomp-full-real", 0, [](char**) {
       decomp_full();
       want_ntl_factor_uspensky = TRUE;
     }},
    {"-split", 0, [](char**) { split_variables(); }},
    {"-split-save", 0, [](char**) {
       split_variables();
       want_decomp_immediate_save = TRUE;
     }},
    {"-split-simple", 0, [](char**) {
       split_variables();
       want_decomposition_first_level = TRUE;
     }},
    {"-split-one", 0, [](char**) {
       split_variables();
       want_split_one = TRUE;
     }},
    {"-avoid-first-gbasis", 0, [](char**) { want_avoid_first_gbasis = TRUE; }},
    {"-avoid-first-split", 0, [](char**) { want_avoid_first_split = TRUE; }},
    {"-mini", 0, [](char**) { want_minimal = TRUE; }},
    {"-rr", 0, [](char**) { want_rr = TRUE; }},
    // The pattern is kept as text; it is never used as a format.
    {"-cut", 1, [](char** a) {
       want_cut = a[1];
       // Each -cut starts the index again at 1.
       global_index_cut = 1;
     }},
    {"-graph", 2, [](char** a) {
       want_graph = a[1];
       graph_cmd = a[2];
     }},
    {"-prepare-useless", 0, [](char**) { want_prepare_useless = TRUE; }},
    {"-prepare-generic", 1, [](char** a) { want_prepare_generic = a[1]; }},
    {"-prepare-shape", 0, [](char**) { want_prepare_shape = TRUE; }},

    // Research modes and displays.
    {"-display", 0, [](char**) { want_immediate_display = TRUE; }},
    {"-NTL", 0, [](char**) { want_immediate_display = want_ntl_output = TRUE; }},
    {"-stats-coefs", 0, [](char**) { want_stats_coefs = want_immediate_display = TRUE; }},
    {"-tosym", 0, [](char**) { want_immediate_display = want_symmetric = TRUE; }},
    {"-problem", 0, [](char**) { want_immediate_display = want_problem = TRUE; }},
    {"-log", 0, [](char**) { want_log_display = TRUE; }},
    {"-robot", 0, [](char**) { want_robot_display = TRUE; }},
    {"-robot-lazy", 0, [](char**) { want_robot_display = want_nf_lazy = TRUE; }},
    {"-uspensky", 0, [](char**) { want_uspensky = TRUE; }},
    {"-unrr", 0, [](char**) { want_unrr = TRUE; }},
    {"-multZ", 0, [](char**) { want_multZ = TRUE; }},
    {"-nbody", 0, [](char**) { want_nbody = TRUE; }},
    {"-diff", 0, [](char**) { want_differentiate_output = 1; }},
    {"-diffs", 1, [](char** a) { want_differentiate_output = count_arg(a, 1); }},
    {"-stats", 0, [](char**) { want_statistics = TRUE; }},

    // Output.
    {"-quiet", 0, [](char**) { want_quiet = TRUE; }},
    {"-pipe", 0, [](char**) { quiet_pipe(); }},
    {"-pipe2", 0, [](char**) {
       quiet_pipe();
       want_pipe2 = TRUE;
     }},
    {"-fortran", 0, [](char**) { want_fortran = TRUE; }},
    {"-nooutput", 0, [](char**) { want_output = FALSE; }},
    {"-head", 0, [](char**) { want_head = TRUE; }},
    {"-last", 0, [](char**) { want_last_equation = TRUE; }},
    {"-raw", 0, [](char**) { want_raw_output = TRUE; }},
    {"-binary", 0, [](char**) { want_raw_output = want_raw_binary_output = TRUE; }},
    {"-out-rational", 0, [](char**) { want_rational_output = TRUE; }},
    {"-out-float", 1, [](char** a) {
       want_rational_output = TRUE;
       want_float_output = count_arg(a, 1);
     }},
    {"-out-approx", 1, [](char** a) {
       want_rational_output = TRUE;
       want_approx_rat = count_arg(a, 1);
     }},
    {"-out-approx-modp", 2, [](char** a) {
       want_rational_output = TRUE;
       want_approx_rat = count_arg(a, 1);
       // The same setting is written by -out-float-modp, so when both are given the later one
       // decides it.
       want_approx_rat_modp = count_arg(a, 2);
     }},
    {"-out-float-modp", 2, [](char** a) {
       want_rational_output = TRUE;
       want_float_output = count_arg(a, 1);
       want_approx_rat_modp = count_arg(a, 2);
     }},
    {"-vardo", 0, [](char**) { want_immediate_display = want_vardo_output = TRUE; }},
    {"-kronecker", 0, [](char**) { want_immediate_display = want_kronecker_output = TRUE; }},
    {"-check1", 0, [](char**) { want_immediate_display = want_magma1_output = TRUE; }},
    {"-Tablix", 0, [](char**) {
       want_immediate_display = want_tablix_output = TRUE;
       quiet_pipe();
     }},
    {"-tesk-input", 0, [](char**) { want_tesk_input = TRUE; }},
    {"-header", 1, [](char** a) { message_Quarn = copy_text(a[1]); }},
    {"-save", 1, [](char** a) { bin_save_file = new WBUS(a[1]); }},

    // Process roles and settings without effect on this build's computations.
    {"-assist", 0, [](char**) {
       want_assist = TRUE;
       // Reads want_console as it stands now, so -console must come before -assist. In the order
       // "-assist -console" the log has already gone to /dev/null.
       set_log(want_console ? stdout : dev_null());
     }},
    {"-console", 0, [](char**) { want_console = TRUE; }},
    {"-master", 0, [](char**) { want_master = TRUE; }},
    {"-slave", 0, [](char**) {
       want_wait_master = TRUE;
       // Silences the log at once. An -o placed after this option brings a log back, one placed
       // before it is replaced; the other two slave options behave alike.
       set_log(dev_null());
     }},
    {"-FGLM_slave", 0, [](char**) {
       want_wait_FGLM_master = TRUE;
       set_log(dev_null());
     }},
    {"-Distrib_slave", 0, [](char**) {
       want_wait_Distrib_master = TRUE;
       set_log(dev_null());
     }},
    {"-details", 0, [](char**) { want_details = TRUE; }},
    {"-verb", 1, [](char** a) { want_verbose_level = count_arg(a, 1); }},
    {"-expand", 0, [](char**) { want_expand = TRUE; }},
    {"-noexpand", 0, [](char**) { want_expand = FALSE; }},
    {"-useshare", 0, [](char**) { use_share_memory = TRUE; }},
    {"-pseudo", 1, [](char** a) { want_pseudo_prime = a[1]; }},
};

}  // namespace

// Handles one option per call, so the caller repeats it while arguments are left. argc must be at
// least 2, since argv[1] is read for the error message too.
void flags(int& argc, char**& argv) {
  for (const Option& o : OPTIONS) {
    // The count is tested first, so strcmp never meets the null that ends argv. "serveur -random
    // 3" has argc 3, and 3 <= 2 + 1 skips the entry: a missing argument ends in the same error as
    // an unknown name.
    if (argc <= o.nargs + 1 || std::strcmp(argv[1], o.name) != 0) continue;
    o.act(argv + 1);
    // For "serveur -prime 65521 -quiet", argc goes from 4 to 2 and argv moves on by 2. argv[1] is
    // then "-quiet" and argv[0] is "65521", no longer the program's name, which is why messages
    // use name_of_appli.
    argc -= 1 + o.nargs;
    argv += 1 + o.nargs;
    return;
  }
  bad_option(argv[1]);
}

void memory_state(const char*) {}

// Nothing is freed here: the blocks stay taken after the report, so options and work that follow
// run with that much less memory.
void test_memory(int k, unsigned n) {
  constexpr unsigned MAX_BLOCKS = 100000;
  // Widened before the product, since k = 1 << 20 times 4096 is 2^32 and would overflow an int.
  const size_t size = static_cast<size_t>(k) * 4096;
  unsigned held = 0;
  while (held < n) {
    // Tested before each allocation: n = 100000 leaves the loop normally, while n = 100001 ends
    // the program once 100000 blocks are held.
    if (held == MAX_BLOCKS) {
      std::fputs("Pas assez de place pour stocker\n", stderr);
      std::exit(1);
    }
    char* b = static_cast<char*>(Tov_malloc(size));
    // Running out of memory is an expected result here: the report then shows the number of blocks
    // obtained, less than n.
    if (b == nullptr) break;
    tov_keep_block(b);
    // Writes at both ends, so that the allocator's block is really used up to its full size; the
    // pages between are not touched.
    b[0] = 'a';
    b[size - 1] = 'z';
    ++held;
  }
  // ZONE shows k itself, not bytes. With k = 256 a block is 1048576 bytes, so 10 blocks print as
  // 10.00Meg. The product is taken in double, out of reach of integer overflow.
  Output("\n**********************\nZONE=%d Total memory %u --> %.2fMeg\n", k, held,
         static_cast<double>(held) * static_cast<double>(size) / (1024.0 * 1024.0));
  memory_state("-");
}
