// The engine entry of the prime-field build: the F4 loop for the one prime,
// with no batches of primes and no lifting.
#include <cstdlib>

#include "api.h"
#include "crit.h"
#include "f4.h"
#include "groebner_call.h"
#include "host_common.h"
#include "messages.h"
#include "symbolic.h"
#include "zones.h"

#include "comp_desc.h"

namespace quarn {
inline namespace QUARN_NS {

UI32 modulo6 = 0, modulo32 = 0;

// Hooks of the integer build that have nothing to do here.
void reset_simulation() {}
void Pprime() {}
void init_urgent_implement_Dom() {}
void info_count_lzw() {}

namespace {
UI32 prime_table[1];
}  // namespace

}  // namespace QUARN_NS
}  // namespace quarn

using namespace quarn;

QUARN_EXPORT void QUARN(reset_coeffs)(unsigned n, const UI32* primes) {
  QUARN(vectorize) = QUARN(maxi_vectorize) = 1;
  swap_zone3();
  if (libmode_record) {
    record("  {\n    UI32 pr[]={(UI32)(%u)};\n", primes[0]);
    record("    QUARN(reset_coeffs)(%u,pr);\n  }\n", n);
  }
  prime_table[0] = primes[0];
  QUARN(Primes) = prime_table;
  UI32 p = primes[0];
  modulo6 = (UI32)(((UI64)(1000 % p) * (1000 % p)) % p);
  modulo32 = (UI32)(((UI64)(65536 % p) * (65536 % p)) % p);
  swap_zone3();
}

QUARN_EXPORT unsigned QUARN(groebner)(Dpol* F, unsigned n, Dpol* results, int a3, unsigned elim_block, double* time,
                                      int /*bk*/, int /*pas*/, int force_restriction, QUARN_Comp_Desc desc) {
  restore_memory_obj();
  if (libmode_record) record_groebner_call(desc, n, a3, elim_block, force_restriction);
  want_mingbasis_strong = 1;
  want_mingbasis = 0;
  nb_of_renormed = 0;
  want_automatique = 0;
  double t0 = QUARN(cpu)();
  if (n == 0) {
    *time = 0;
    return 0;
  }
  // The results live in zone 2 (the F4 steps put their new polynomials
  // there); the loop's work memory in zone 1 goes with the call.
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  double t;
  // The descriptor's elimination flag restricts the basis to the second
  // block, as in the integer build.
  want_eliminated = desc->_force_elim != 0;
  UI32 count = gbasis(F, n, results, &t);
  want_eliminated = 0;
  QUARN(restore_GC_state)(&mark);
  *time = QUARN(cpu)() - t0;
  info_count_lzw();
  if (QUARN(stop_immediately)) return 0;
  if (elim_block) {
    UI32 keep = var_second_block;
    var_second_block = elim_block;
    count = restriction(results, count);
    var_second_block = keep;
  }
  if (force_restriction) count = restriction(results, count);
  return count;
}

QUARN_EXPORT void QUARN(see_FRAC_INT_float)(void) { QUARN(Fatal)("Pas fait Quarn_see_FRAC_INT_float\n"); }

// Entry points of the integer build's API that this build keeps, empty.
QUARN_EXPORT void QUARN(enter)(void) {}
QUARN_EXPORT void QUARN(exit)(void) {}
QUARN_EXPORT void QUARN(init_INT)(void) {}
QUARN_EXPORT void QUARN(estime_log_INT)(void) {}
QUARN_EXPORT void QUARN(is_one_INT)(void) {}
QUARN_EXPORT void QUARN(is_neg_one_INT)(void) {}
QUARN_EXPORT void QUARN(lift_row_INT)(void) {}
QUARN_EXPORT void QUARN(invalid)(void) {}
QUARN_EXPORT void QUARN(re_init_Chineese_INT)(void) {}
QUARN_EXPORT void QUARN(see_INT)(void) {}
QUARN_EXPORT void QUARN(GetSign_Int)(void) {}
QUARN_EXPORT void QUARN(maxi_INT)(void) {}
QUARN_EXPORT void QUARN(ucompare_INT)(void) {}
QUARN_EXPORT void QUARN(compare_INT)(void) {}
QUARN_EXPORT void QUARN(gcd_INT)(void) {}
QUARN_EXPORT void QUARN(SetSign_Int)(void) {}
QUARN_EXPORT void QUARN(exquo_INT)(void) {}
QUARN_EXPORT void QUARN(internal_sendINT)(void) {}
QUARN_EXPORT void QUARN(recursive_init_Chinese)(void) {}
QUARN_EXPORT void QUARN(recursive_lift_row_INT)(void) {}
