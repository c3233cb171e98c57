// The host boundary shared by both plug-in libraries: the kernel handle of
// the current call, message routing, host errors and the interrupt flag.
#ifndef QUARN_HOST_COMMON_H
#define QUARN_HOST_COMMON_H

#include "api.h"
#include "dpol.h"
#include "host_entries.h"
#include "tesk/teskc.h"

namespace quarn {
inline namespace QUARN_NS {

extern TeskKernel Tesk_kernel;
extern I32 global_nb;
extern int verb_info;
extern int current_debug;
extern FILE* log_output;
extern DpolHead* base[];  // inputs before a computation, results after it

// The interrupt handler: "Interrupt !" on standard error and the stop flag
// set; internal_quarn_tst installs it for SIGINT.
void catch_sigint(int);
void internal_quarn_tst();
const char* my_time();
double my_cpu();
UI32 QUARN(nb_terms_maxi)(DpolHead* const* polys, UI32 k, UI32* max);  // Quarn_int_nb_terms_maxi

// Argument checks of the entries; the errors unwind to the host.
[[noreturn]] void host_error(const char* msg);
[[noreturn]] void host_error1(const char* msg, TeskObj a);
[[noreturn]] void host_error2(const char* msg, TeskObj a, TeskObj b);
void expect_args(TeskObj args, int n);
I32 integer_arg(TeskObj args, int i);
// A host array of 32-bit integers with room for at least `need` elements.
I32* int32_array_arg(TeskObj args, int i, std::size_t need, const char* what);
std::size_t rtable_elements(TeskObj v);
// The end of a compute entry: the time, the term count of the first result
// and the number of results assigned to the names of arguments 1 to 3, the
// results kept in the table; the largest term count, or, when the entry
// reports interrupts and the stop flag is set, -2 (the flag is cleared).
// Called outside the zone bracket.
TeskObj finish_compute(TeskKernel k, TeskObj args, double time, UI32 count, bool report_interrupt);
// Arguments 4 to 9 of the compute entries: the debug pause, the host's
// verbosity (applied as they are read), the first batch, the block size,
// the restriction flag and the mode name.
struct ComputeArgs {
  I32 dbg, pas, bk, restrict_;
  const char* mode;
};
ComputeArgs read_compute_args(TeskKernel k, TeskObj args);
// Moves the stored polynomials out of the table (n of them): they are the
// inputs of a computation.
InputPoly* take_inputs(UI32* n);
// The Hilbert series of the n inputs into results, inside the zone
// bracket: each build's own computation behind the shared Hilbert entry.
UI32 compute_hilbert(InputPoly* inputs, UI32 n, InputPoly* results, double* time, const ComputeArgs& a);
// Hooks of the entries both builds share (host_entries.cpp): the init's
// arguments past the variable counts checked, then the coefficients they
// give installed; the computation kind of a mode name.
void check_init_arguments(const I32* v);
void install_coefficients(const I32* v);
I32 compute_kind(const char* mode);
// The "x1" .. "xN" variable names, kept for the life of the process.
const char* const* variable_names(UI32 n);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
