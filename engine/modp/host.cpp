// Host entry points of the prime-field build.  The polynomial transfers are
// plain functions over integer arrays: they raise no host errors and report
// failure by their result.
#include <cstdlib>

#include "api.h"
#include "host_common.h"
#include "host_entries.h"
#include "host_width.h"
#include "messages.h"
#include "symbolic.h"

#include "comp_desc.h"
#include "platform/word_prime.h"

using namespace quarn;

namespace quarn {
inline namespace QUARN_NS {

// 0 would divide by zero, a composite would make inverses meaningless.
void check_init_arguments(const I32* v) {
  I32 p = v[3];
  if (p < 2 || p > 65535 || !is_prime32(static_cast<std::uint32_t>(p)))
    host_error1("the modulus must be a prime between 2 and 65535, got %1", ToTeskInteger(Tesk_kernel, p));
}

void install_coefficients(const I32* v) {
  UI32 prime = (UI32)v[3];
  QUARN(reset_coeffs)(1, &prime);
}

I32 compute_kind(const char*) { return 1; }

UI32 compute_hilbert(InputPoly* inputs, UI32 n, InputPoly* results, double* time, const ComputeArgs&) {
  return QUARN(hilbert)(inputs, n, results, 1, 0, time);
}

}  // namespace QUARN_NS
}  // namespace quarn

// n exponents per term, nt terms; coefficients are reduced modulo the
// prime (negative ones too) and terms whose residue is zero are dropped.
QUARN_ENTRY int quarn_send_poly(int n, int nt, const int* exps, const int* coefs) {
  if (global_nb < 0 || global_nb > (I32)kMaxiBase - 1) return -1;
  if (n < 0 || (UI32)n > nb_of_affine_variables || nt < 0 || (nt > 0 && (!exps || !coefs))) return -1;
  UI32 p = QUARN(Primes)[0];
  UI32 D = 0, nonzero = 0;
  for (int i = 0; i < nt; i++) {
    UI32 d = 0;
    for (int j = 0; j < n; j++) {
      int e = exps[(std::size_t)i * n + j];
      if (e < 0) return -1;
      if ((UI32)e > kMaxExponent) {
        QUARN(Stderr)("You should recompile with BIGNNI=1 (degree =%u)\n", (UI32)e);
        return -1;
      }
      d += (UI32)e;
    }
    long long c = coefs[i] % (long long)p;
    if (c != 0) {
      nonzero++;
      if (d > D) D = d;
    }
  }
  if (D > kMaxDegree) {
    QUARN(Stderr)("You should recompile with BIGNNI=1 (degree =%u)\n", D);
    return -1;
  }
  Dpol q = QUARN(creat_poly)(nonzero);
  UI32 t = 0;
  for (int i = 0; i < nt; i++) {
    long long c = coefs[i] % (long long)p;
    if (c == 0) continue;
    if (c < 0) c += p;
    QUARN(set_expos2)(q, t, exps + (std::size_t)i * n, (unsigned)n);
    QUARN(set_coeff_I32)(q, t, (I32)c);
    t++;
  }
  QUARN(full_sort_poly2)(q);
  base[global_nb++] = q;
  return 1;
}

QUARN_ENTRY int quarn_receive_poly(int i, int n, int nt, int* exps, int* coefs, int* next) {
  if (i < 0 || i >= global_nb) return -1;
  if (n < 0 || (UI32)n > nb_of_affine_variables || nt < 0) return -1;
  int code = QUARN(export_poly)((unsigned)n, (unsigned)nt, exps, coefs, static_cast<Dpol>(base[i]));
  if (code > 0 && i < global_nb - 1 && next) *next = (int)base[i + 1]->nb_terms;
  return code;
}
