// Host entry points of the prime-field build.  The polynomial transfers are
// plain functions over integer arrays: they raise no host errors and report
// failure by their result.
#include <cstdlib>

#include "api.h"
#include "host_common.h"
#include "messages.h"
#include "platform/interrupt.h"
#include "symbolic.h"

#include "comp_desc.h"

using namespace quarn;

QUARN_EXPORT void QUARN(reset_coeffs)(unsigned n, const UI32* primes);
QUARN_EXPORT Dpol QUARN(creat_poly)(unsigned n);
QUARN_EXPORT void QUARN(full_sort_poly2)(Dpol p);
QUARN_EXPORT unsigned QUARN(hilbert)(Dpol* inputs, unsigned n, Dpol* results, int a3, int a4, double* time);
QUARN_EXPORT unsigned QUARN(groebner)(Dpol* F, unsigned n, Dpol* results, int a3, unsigned elim_block, double* time,
                                      int bk, int pas, int force_restriction, sQUARN_Comp_Desc* desc);

namespace {

Dpol* work_inputs = nullptr;

bool is_prime(I32 p) {
  if (p < 2) return false;
  for (I32 d = 2; d * d <= p; d++)
    if (p % d == 0) return false;
  return true;
}

void install_interrupt() { install_interrupt_flag(&QUARN(stop_immediately), "Interrupt !\n"); }

}  // namespace

QUARN_ENTRY TeskObj quarn_gbasis_init(TeskKernel k, TeskObj args) {
  Tesk_kernel = k;
  QUARN(reset_memory)();
  expect_args(args, 5);
  I32 v[5];
  for (int i = 1; i <= 5; i++) v[i - 1] = integer_arg(args, i);
  I32 n1 = v[0], n2 = v[1], p = v[3], rec = current_debug ? 1 : v[4];
  if (n1 < 0 || n2 < 0 || (long long)n1 + n2 >= (long long)kMaxVariables)
    host_error2("invalid numbers of variables %1 and %2", ToTeskInteger(k, n1), ToTeskInteger(k, n2));
  // The prime must be one the 16-bit residues can hold: 0 would divide by
  // zero, a composite would make inverses meaningless.
  if (p < 2 || p > 65535 || !is_prime(p))
    host_error1("the modulus must be a prime between 2 and 65535, got %1", ToTeskInteger(k, p));
  log_output = nullptr;
  QUARN(stop_immediately) = 0;
  install_interrupt();
  QUARN(init_urgent)(2, 1, "DRLDRL", kMaxiBase, rec);
  QUARN(init)(1, 1, 0, log_output);
  const char* const* names = variable_names((UI32)(n1 + n2));
  UI32 prime = (UI32)p;
  QUARN(reset_coeffs)(1, &prime);
  QUARN(reset_expos)((unsigned)n1, (unsigned)n2, names);
  global_nb = 0;
  return ToTeskInteger(k, 1);
}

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
        QUARN(Stderr)("You should recompile with BIGNNI=1 (degree =%u)\n"
                      "This build takes exponents up to %u; this input has an exponent %u.\n",
                      (UI32)e, kMaxExponent, (UI32)e);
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
    QUARN(Stderr)("You should recompile with BIGNNI=1 (degree =%u)\n"
                  "This build computes up to degree %u; this input has degree %u.\n",
                  D, kMaxDegree, D);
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

QUARN_ENTRY TeskObj quarn_gbasis_compute(TeskKernel k, TeskObj args) {
  install_interrupt();
  Tesk_kernel = k;
  if (TeskNumArgs(args) != 11) host_error("Incorrect number of arguments ! (C code)");
  I32 dbg = TeskToInteger32(k, TeskArg(args, 4));
  verb_info = TeskToInteger32(k, TeskArg(args, 5));
  I32 pas = TeskToInteger32(k, TeskArg(args, 6));
  I32 bk = TeskToInteger32(k, TeskArg(args, 7));
  I32 restrict_ = TeskToInteger32(k, TeskArg(args, 8));
  TeskToString(k, TeskArg(args, 9));  // read, and ignored: this build computes the basis
  I32 nbnf = TeskToInteger32(k, TeskArg(args, 10));
  I32 elim = TeskToInteger32(k, TeskArg(args, 11));
  if (!work_inputs) work_inputs = static_cast<Dpol*>(std::malloc(sizeof(Dpol) * kMaxiBase));
  UI32 n = global_nb > 0 ? (UI32)global_nb : 0;
  for (UI32 i = 0; i < n; i++) work_inputs[i] = static_cast<Dpol>(base[i]);
  global_nb = 0;
  if (dbg) attendre();
  sQUARN_Comp_Desc desc{1, nbnf, elim};
  double time = 0;
  UI32 count = QUARN(groebner)(work_inputs, n, reinterpret_cast<Dpol*>(base), 1, 0, &time, bk, pas, restrict_, &desc);
  return finish_compute(k, args, time, count);
}

QUARN_ENTRY TeskObj quarn_hilbert_compute(TeskKernel k, TeskObj args) {
  Tesk_kernel = k;
  if (TeskNumArgs(args) != 11) host_error("Incorrect number of arguments ! (C code - Hilbert)");
  if (TeskToInteger32(k, TeskArg(args, 4))) attendre();
  verb_info = TeskToInteger32(k, TeskArg(args, 5));
  if (!work_inputs) work_inputs = static_cast<Dpol*>(std::malloc(sizeof(Dpol) * kMaxiBase));
  UI32 n = global_nb > 0 ? (UI32)global_nb : 0;
  for (UI32 i = 0; i < n; i++) work_inputs[i] = static_cast<Dpol>(base[i]);
  global_nb = 0;
  double time = 0;
  UI32 count = QUARN(hilbert)(work_inputs, n, reinterpret_cast<Dpol*>(base), 1, 0, &time);
  return finish_compute(k, args, time, count);
}

QUARN_ENTRY int quarn_receive_poly(int i, int n, int nt, int* exps, int* coefs, int* next) {
  if (i < 0 || i >= global_nb) return -1;
  if (n < 0 || (UI32)n > nb_of_affine_variables || nt < 0) return -1;
  int code = QUARN(export_poly)((unsigned)n, (unsigned)nt, exps, coefs, static_cast<Dpol>(base[i]));
  if (code > 0 && i < global_nb - 1 && next) *next = (int)base[i + 1]->nb_terms;
  return code;
}
