// The engine API: engine state, set-up, and polynomial transfer.
#ifndef QUARN_API_H
#define QUARN_API_H

#include "dpol.h"
#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

constexpr UI32 kMaxiBase = 100000;    // polynomials in an input or result table
constexpr UI32 kMaxVariables = 10000; // entries of Liste_variables
constexpr I32 kQuarnVersion = 5868;   // also known as quarn_version

extern int libmode_record;
extern int want_pipe;
extern int want_secure;
extern int QUARN(want_small);         // Quarn_int_want_small
extern int QUARN(want_lift);          // Quarn_int_want_lift
extern int QUARN(want_chinese_only);  // Quarn_int_want_chinese_only
extern int QUARN(want_very_quiet);    // Quarn_int_want_very_quiet
extern const char* Liste_variables[kMaxVariables];
extern const char* const* internal_id_vars;
extern UI32 current_id_vars;
extern UI32 extra_nb_vars;
extern I32 want_limit_critpairs;

// Empties the monomial hash table and takes it back to its first size:
// the slots of a larger table go back to the system.
void empty_hash_table();
// Clears the slots the codes in use occupy: the whole table is then empty,
// as every monomial entered it with a code.
void clear_hash_table_used();

// Checks on arguments coming from outside the engine.
void check_term_index(const DpolHead* p, UI32 i, const char* who);
void check_exponent_count(UI32 k, const char* who);

// Closing helpers shared by the builds: the order of the terms of a
// polynomial while it is filled (entries address exponents).
void sort_terms_desc(Expos* monos, UI32 n, void (*swap)(void* ctx, UI32 a, UI32 b), void* ctx);
// The swap of sort_terms_desc for a Dpol (ctx): its residues follow its terms.
void swap_residues(void* ctx, UI32 a, UI32 b);

}  // namespace QUARN_NS
}  // namespace quarn

using quarn::Dpol;

// Quarn_int_init_urgent
QUARN_EXPORT void QUARN(init_urgent)(unsigned cb, unsigned eb, const char* order, unsigned maxi, int rec);
QUARN_EXPORT void QUARN(init)(int quiet, int pipe, int chinese, FILE* stream);             // Quarn_int_init
QUARN_EXPORT void QUARN(reset_memory)(void);                                               // Quarn_int_reset_memory
QUARN_EXPORT void QUARN(reset_expos)(unsigned n1, unsigned n2, const char* const* names);  // Quarn_int_reset_expos
QUARN_EXPORT unsigned QUARN(numberOfPrimes)(void);                                         // Quarn_int_numberOfPrimes
QUARN_EXPORT quarn::UI32* QUARN(listOfPrimes)(void);                                       // Quarn_int_listOfPrimes
QUARN_EXPORT unsigned QUARN(size_memory_coeff)(void);       // Quarn_int_size_memory_coeff
QUARN_EXPORT quarn::I32 QUARN(internal_version)(void);      // Quarn_int_internal_version
QUARN_EXPORT quarn::I32 QUARN(scheduler)(void);             // Quarn_int_scheduler
QUARN_EXPORT void QUARN(log)(FILE* stream);                 // Quarn_int_log
QUARN_EXPORT double QUARN(cpu)(void);                       // Quarn_int_cpu, Quarn_cpu
QUARN_EXPORT int QUARN(recompute)(char* buffer, int size);  // Quarn_int_recompute
QUARN_EXPORT void QUARN(memory_state)(void);                // Quarn_int_memory_state

// Quarn_int_set_expos2, Quarn_set_expos2
QUARN_EXPORT void QUARN(set_expos2)(quarn::DpolHead* p, unsigned i, const quarn::I32* e, unsigned k);
QUARN_EXPORT void QUARN(set_expos)(quarn::DpolHead* p, unsigned i, const quarn::UI16* e);  // Quarn_int_set_expos
QUARN_EXPORT quarn::UI32* QUARN(assign_expos)(const quarn::I32* e, unsigned k);            // Quarn_int_assign_expos
QUARN_EXPORT unsigned QUARN(set_expos_d)(quarn::DpolHead* p, unsigned i, quarn::Expos m);  // Quarn_int_set_expos_d
// Quarn_int_set_coeff_I32, Quarn_set_coeff_I32
QUARN_EXPORT void QUARN(set_coeff_I32)(Dpol p, unsigned i, quarn::I32 v);
QUARN_EXPORT void QUARN(set_coeff)(Dpol p, unsigned i, const quarn::UI32* v);  // Quarn_int_set_coeff
QUARN_EXPORT void QUARN(full_sort_poly)(Dpol p);                               // Quarn_int_full_sort_poly

QUARN_EXPORT unsigned QUARN(nb_terms)(const quarn::DpolHead* p);                             // Quarn_int_nb_terms
QUARN_EXPORT unsigned QUARN(size_poly)(const quarn::DpolHead* p);                            // Quarn_int_size_poly
QUARN_EXPORT quarn::UI32* QUARN(get_coeff)(Dpol p, unsigned i, quarn::UI32* out);            // Quarn_int_get_coeff
QUARN_EXPORT void QUARN(get_expos)(const quarn::DpolHead* p, unsigned i, quarn::UI16* out);  // Quarn_int_get_expos
// Quarn_int_export_poly, Quarn_export_poly
QUARN_EXPORT int QUARN(export_poly)(unsigned n, unsigned nt, quarn::I32* E, quarn::I32* R, Dpol p);

namespace quarn {
inline namespace QUARN_NS {
int want_full_lift();
int limit_crit_pairs(I32 n);
void mark_useless();
int is_useful();
void attendre();
int processSize();
}  // namespace QUARN_NS
}  // namespace quarn

// The build's own part of the API.
#include "api_width.h"

namespace quarn {
inline namespace QUARN_NS {
// Hooks of the transfers both builds share (api.cpp), besides the build's
// new_input_poly: the merge of an input's equal monomials, and the exchange
// of two of its coefficients.
void merge_input_terms(InputPoly p);
void swap_input_coefs(void* p, UI32 a, UI32 b);
}  // namespace QUARN_NS
}  // namespace quarn

#endif
