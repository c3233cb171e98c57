// The engine API: engine state, set-up and the polynomial transfers shared
// by both builds.
#include "api.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "crit.h"
#include "messages.h"
#include "platform/cpu_clock.h"
#include "platform/stable_sort.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

int libmode_record = 0;
int want_pipe = 0;
int want_pipe2 = 0;
int want_secure = 1;
int QUARN(want_small) = 1;
int QUARN(want_lift) = 1;
int QUARN(want_chinese_only) = 0;
int QUARN(want_very_quiet) = 1;
const char* Liste_variables[kMaxVariables];
const char* const* internal_id_vars = nullptr;
UI32 current_id_vars = 0;
UI32 extra_nb_vars = 0;
// Any negative value means no limit; limit_crit_pairs tests this before it compares.
I32 want_limit_critpairs = -1;

namespace {
// Lets init clear the variable names only on its first call, so that a later init keeps the names
// reset_expos has stored.
bool first_init_done = false;
}

void check_term_index(const DpolHead* p, UI32 i, const char* who) {
  if (!p) QUARN(Fatal)("%s: no polynomial\n", who);
  if (i >= p->nb_terms) QUARN(Fatal)("%s: term index %u out of range (%u terms)\n", who, i, p->nb_terms);
}

// k may be smaller than the number of variables. The homogenising variable sits in the slot after
// the affine ones and is not the caller's to set, so it is not counted here.
void check_exponent_count(UI32 k, const char* who) {
  if (k > nb_of_affine_variables)
    QUARN(Fatal)("%s: %u exponents given for %u variables\n", who, k, nb_of_affine_variables);
}

// Each entry of monos addresses the word before its exponents, hence the + 1 in the comparison. A
// null swap moves the monomials alone. The sort is stable: equal monomials stay in their entry
// order.
void sort_terms_desc(Expos* monos, UI32 n, void (*swap)(void*, UI32, UI32), void* ctx) {
  if (n < 2) return;
  // The order is found on an index array (in the current zone, released
  // before returning), then applied by swaps, so that the caller's
  // coefficients follow their monomials.
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  UI32* order = zalloc<UI32>(n);  // order[k]: the term that goes to place k
  UI32* at = zalloc<UI32>(n);     // at[t]: where term t stands now
  UI32* who = zalloc<UI32>(n);    // who[p]: the term that stands at place p
  for (UI32 i = 0; i < n; i++) order[i] = at[i] = who[i] = i;
  stable_sort_array(order, n, [monos](UI32 a, UI32 b) { return comp5_Expos(monos[a] + 1, monos[b] + 1) > 0; });
  // Places below k are final, so each swap settles one more term. With order = 2 0 1, k = 0 swaps
  // places 0 and 2 (terms now 2 1 0), k = 1 finds term 0 at place 2 and swaps again (2 0 1), and k
  // = 2 has nothing left to do. Both at and who must follow each swap, or the next lookup finds
  // the wrong term.
  for (UI32 k = 0; k < n; k++) {
    UI32 t = order[k], p = at[t];
    if (p == k) continue;
    std::swap(monos[k], monos[p]);
    if (swap) swap(ctx, k, p);
    UI32 u = who[k];
    who[k] = t;
    who[p] = u;
    at[t] = k;
    at[u] = p;
  }
  QUARN(restore_GC_state)(&mark);
}

int want_full_lift() { return QUARN(want_lift); }
// With a limit of 100 this gives 1 for n = 99 and 0 for n = 100.
int limit_crit_pairs(I32 n) { return want_limit_critpairs < 0 || want_limit_critpairs > n; }
void mark_useless() {}
int is_useful() { return 1; }
void attendre() { QUARN(Stderr)("Attendre\n"); }
int processSize() { return 0; }

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

// Compares the caller's coefficient width, exponent width, table size and ordering with those
// compiled in; a mismatch is fatal, since both sides share the same arrays. The flags set here are
// provisional: init sets them again from its arguments.
void QUARN(init_urgent)(unsigned cb, unsigned eb, const char* order, unsigned maxi, int rec) {
  QUARN(stderr) = stderr;
  QUARN(output) = stdout;
  libmode_record = rec != 0;
  if (libmode_record) {
    record("  QUARN(init_urgent)(%u,%u,\"", cb, eb);
    record_c_string(order);
    // The last argument is written as 0, so that replaying the log does not start a recording of
    // its own.
    record("\",%u,0);\n", maxi);
  }
  if (cb != kDomBytes)
    QUARN(Fatal)("Coefficients (Dom): Tov compiled for %d bits and Quarn for %d bits !\n", 8 * cb, kDomBits);
  if (maxi != kMaxiBase) QUARN(Fatal)("MAXI_BASE=%d in Quarn and %d in TOV\n", kMaxiBase, maxi);
  if (eb != kExposBytes)
    QUARN(Fatal)("Exponents: Tesk interface compiled for %d bits and Quarn for %d bits !\n", 8 * eb, kSlotBits);
  if (std::strcmp(order, "DRLDRL") != 0)
    QUARN(Fatal)("Quarn was compiled for a elimination ordering and Tov for %s\n", order);
  QUARN(want_quiet) = 1;
  want_pipe = want_pipe2 = 1;
  QUARN(output) = stdout;
  empty_hash_table();
  zone_allocate_tables();
}

void QUARN(init)(int quiet, int pipe, int chinese, FILE* stream) {
  if (libmode_record) record("  QUARN(init)(%d,%d,%d,log_output);\n", quiet, pipe, chinese);
  want_secure = 0;
  QUARN(want_small) = 1;
  // Either argument silences the engine and sets want_pipe, while want_pipe2 follows pipe alone:
  // quiet = 1, pipe = 0 gives 1, 1 and 0.
  QUARN(want_quiet) = want_pipe = (quiet || pipe) ? 1 : 0;
  want_pipe2 = pipe;
  QUARN(want_lift) = 1;
  QUARN(want_chinese_only) = chinese;
  if (!first_init_done) {
    for (UI32 i = extra_nb_vars; i < kMaxVariables; i++) Liste_variables[i] = nullptr;
    first_init_done = true;
  }
  init_Crit();
  QUARN(output) = stream;
}

void QUARN(reset_memory)(void) {
  if (libmode_record) record("  QUARN(reset_memory)();\n");
  set_new_symb(0);
  if (zone_tables_exist()) {
    zone_rewind_all();
    restore_memory_obj();
    pool_empty(pool_Crit);
    // The end marker z_Crit is itself taken from pool_Crit, so a new one has to be made once the
    // pool is emptied.
    init_Crit();
  }
}

// The name pointers are stored, not copied: the array and its strings must stay alive as long as
// the engine may use them.
void QUARN(reset_expos)(unsigned n1, unsigned n2, const char* const* names) {
  unsigned n = n1 + n2;
  if (libmode_record) {
    record("  {\n    char* vars[%d]={\"", (int)n);
    if (n) record_c_string(names[0]);
    record1("\"");
    for (unsigned i = 1; i < n; i++) {
      record1(",\"");
      record_c_string(names[i]);
      record1("\"");
    }
    record("};\n    QUARN(reset_expos)(%u,%u,vars);\n  }\n", n1, n2);
  }
  // n1 and n2 are also tested singly because their unsigned sum can wrap round to a small n. The
  // bound on n is strict because entry n is written below as well.
  if (n1 > kMaxVariables || n2 > kMaxVariables || n >= kMaxVariables)
    QUARN(Fatal)("Too many variables: %u (at most %u)\n", n, kMaxVariables - 1);
  var_second_block = n1;
  set_Expos(n);
  for (unsigned i = 0; i < n; i++) Liste_variables[i] = names[i];
  internal_id_vars = names;
  current_id_vars = n;
  Liste_variables[n] = "?";
}

unsigned QUARN(numberOfPrimes)(void) { return QUARN(maxi_vectorize); }
UI32* QUARN(listOfPrimes)(void) { return QUARN(Primes); }
unsigned QUARN(size_memory_coeff)(void) { return kDomBytes * QUARN(vectorize); }
I32 QUARN(internal_version)(void) { return kQuarnVersion; }
I32 QUARN(scheduler)(void) { return 0; }
void QUARN(log)(FILE* stream) { QUARN(output) = stream; }

double QUARN(cpu)(void) { return cpu_seconds(); }

// Writes the current local date and time as text. The result is the length written, or 0 when the
// text and its final zero do not fit in size bytes.
int QUARN(recompute)(char* buffer, int size) {
  std::time_t now = std::time(nullptr);
  struct tm tmv;
  localtime_r(&now, &tmv);
  return (int)std::strftime(buffer, (std::size_t)size, "%a %b %e %H:%M:%S", &tmv);
}

void QUARN(memory_state)(void) {}

void QUARN(set_expos2)(DpolHead* p, unsigned i, const I32* e, unsigned k) {
  if (libmode_record) {
    // C has no empty arrays, so for k = 0 the log declares one dummy zero and still passes k as 0.
    record("  {\n    I32 e[%u]={%d", k ? k : 1, k ? e[0] : 0);
    for (unsigned j = 1; j < k; j++) record(",%d", e[j]);
    record("};\n    QUARN(set_expos2)(prev,%u,e,%u);\n  }\n", i, k);
  }
  check_term_index(p, i, "set_expos2");
  check_exponent_count(k, "set_expos2");
  Expos o = new_heap_Expos();
  std::memset(o, 0, sz_Expos);
  // Variables from k on keep the exponent 0 set by the memset. The sign is tested first, so the
  // cast to unsigned only sees values from 0 up.
  for (unsigned j = 0; j < k; j++) {
    if (e[j] < 0 || (UI32)e[j] > kMaxExponent)
      QUARN(Fatal)("Exponent %d of variable %u out of range 0..%u\n", e[j], j, kMaxExponent);
    ranger_Expos(o + 1, (UI32)e[j], j);
  }
  p->monos[i] = o + 1;
}

// No count is passed: e must hold one entry for each affine variable.
void QUARN(set_expos)(DpolHead* p, unsigned i, const UI16* e) {
  check_term_index(p, i, "set_expos");
  Expos x = zero_Expos();
  for (UI32 j = 0; j < nb_of_affine_variables; j++) {
    if (e[j] > kMaxExponent) QUARN(Fatal)("Exponent %u of variable %u out of range 0..%u\n", e[j], j, kMaxExponent);
    ranger_add_Expos(x, e[j], j);
  }
  p->monos[i] = x;
}

UI32* QUARN(assign_expos)(const I32* e, unsigned k) {
  check_exponent_count(k, "assign_expos");
  Expos x = zero_Expos();
  for (unsigned j = 0; j < k; j++) ranger_Expos(x, (UI32)e[j] & kSlotMask, j);
  return x;
}

// Stores the pointer m itself, so several terms may share one exponent vector.
unsigned QUARN(set_expos_d)(DpolHead* p, unsigned i, Expos m) {
  check_term_index(p, i, "set_expos_d");
  p->monos[i] = m;
  return i;
}

// Fills the residue for the first prime only, and converts v without reducing it; set_coeff fills
// the whole batch.
void QUARN(set_coeff_I32)(Dpol p, unsigned i, I32 v) {
  if (libmode_record) record("  QUARN(set_coeff_I32)(prev,%u,%d);\n", i, v);
  check_term_index(p, i, "set_coeff_I32");
  coefs(p)[0][i] = (Dom)v;
}

void QUARN(set_coeff)(Dpol p, unsigned i, const UI32* v) {
  check_term_index(p, i, "set_coeff");
  for (UI32 k = 0; k < QUARN(vectorize); k++) coefs(p)[k][i] = (Dom)v[k];
}

void quarn::swap_residues(void* ctx, UI32 a, UI32 b) {
  Dpol p = static_cast<Dpol>(ctx);
  for (UI32 k = 0; k < QUARN(vectorize); k++) std::swap(coefs(p)[k][a], coefs(p)[k][b]);
}

// Closes a filled polynomial: raises each term to the top degree D with the homogenising variable,
// then sorts. For x^2 + y + 1, D is 2, y gains that variable to the power 1 and the constant to
// the power 2. Equal monomials are not merged here.
void QUARN(full_sort_poly)(Dpol p) {
  UI32 n = p->nb_terms, D = 0;
  for (UI32 i = 0; i < n; i++) D = std::max(D, TotalDegree(p->monos[i]));
  for (UI32 i = 0; i < n; i++) {
    UI32 d = TotalDegree(p->monos[i]);
    if (d < D) {
      // The term gets its own copy, because the vector may be shared with another term through
      // set_expos_d.
      Expos c = Quarn_new_Expos();
      std::memcpy(c, p->monos[i] - 1, sz_Expos);
      ranger_add_Expos(c + 1, D - d, nb_of_affine_variables);
      p->monos[i] = c + 1;
    }
  }
  // While a polynomial is filled its entries address the exponents; once closed they address the
  // word before. get_expos and export_poly rely on the closed form, and closing twice would shift
  // the entries twice.
  for (UI32 i = 0; i < n; i++) p->monos[i] -= 1;
  sort_terms_desc(p->monos, n, swap_residues, p);
}

unsigned QUARN(nb_terms)(const DpolHead* p) { return p->nb_terms; }
unsigned QUARN(size_poly)(const DpolHead* p) { return p->nb_terms; }

UI32* QUARN(get_coeff)(Dpol p, unsigned i, UI32* out) {
  check_term_index(p, i, "get_coeff");
  for (UI32 k = 0; k < QUARN(vectorize); k++) out[k] = coefs(p)[k][i];
  return out;
}

void QUARN(get_expos)(const DpolHead* p, unsigned i, UI16* out) {
  check_term_index(p, i, "get_expos");
  for (UI32 j = 0; j < nb_of_affine_variables; j++) out[j] = (UI16)extraire_Expos(p->monos[i] + 1, j);
}

// E receives nt rows of n exponents, R the residues modulo the first prime. A wrong nt returns -1
// before anything is written, as the caller sized both arrays from it.
int QUARN(export_poly)(unsigned n, unsigned nt, I32* E, I32* R, Dpol p) {
  if (p->nb_terms != nt) return -1;
  check_exponent_count(n, "export_poly");
  for (UI32 i = 0; i < nt; i++) {
    for (UI32 j = 0; j < n; j++) E[(std::size_t)i * n + j] = (I32)extraire_Expos(p->monos[i] + 1, j);
    R[i] = (I32)coefs(p)[0][i];
  }
  return 1;
}

// The transfers of an input polynomial that both builds share: created in
// zone 3 with its monomials unset, then closed (equal monomials merged,
// degrees checked, homogenised, terms sorted).
QUARN_EXPORT InputPoly QUARN(creat_poly)(unsigned n) {
  // The log keeps the newest polynomial in prev, and the recorded setters and full_sort_poly2
  // refer to it by that name. A replay is thus faithful when each input is filled and closed
  // before the next is created.
  if (libmode_record) {
    record("  prev=QUARN(creat_poly)(%u);\n", n);
    record("  base[global_nb++]=prev;\n");
  }
  swap_zone3();
  InputPoly p = new_input_poly(n);
  swap_zone3();
  for (UI32 i = 0; i < n; i++) p->monos[i] = nullptr;
  return p;
}

QUARN_EXPORT void QUARN(full_sort_poly2)(InputPoly p) {
  if (libmode_record) record("  QUARN(full_sort_poly2)(prev);\n");
  // Merging comes first because it can change nb_terms; the count and the top degree must be those
  // of the terms that remain.
  merge_input_terms(p);
  UI32 n = p->nb_terms, D = 0;
  for (UI32 i = 0; i < n; i++) D = std::max(D, TotalDegree(p->monos[i]));
  // Homogenising brings every term up to degree D, so checking D alone covers them all.
  if (D > kMaxDegree)
    QUARN(Fatal)("You should recompile with BIGNNI=1 (degree =%u)\n"
                 "This build computes up to degree %u; this input has degree %u.\n",
                 D, kMaxDegree, D);
  renormalize_input(p->monos, n);
  for (UI32 i = 0; i < n; i++) p->monos[i] -= 1;
  sort_terms_desc(p->monos, n, swap_input_coefs, p);
}
