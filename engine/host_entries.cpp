// The host entries both builds share: the init and the compute entry, with
// what differs between the builds behind the hooks of
// host_width.h.
#include "host_entries.h"

#include <cstdlib>

#include "api.h"
#include "groebner_call.h"
#include "host_common.h"
#include "host_width.h"
#include "messages.h"
#include "symbolic.h"
#include "zones.h"

using namespace quarn;

namespace {

InputPoly* work_inputs = nullptr;

void install_interrupt() { internal_quarn_tst(); }

}  // namespace

namespace quarn {
inline namespace QUARN_NS {

ComputeArgs read_compute_args(TeskKernel k, TeskObj args) {
  ComputeArgs a;
  a.dbg = TeskToInteger32(k, TeskArg(args, 4));
  verb_info = TeskToInteger32(k, TeskArg(args, 5));
  a.pas = TeskToInteger32(k, TeskArg(args, 6));
  a.bk = TeskToInteger32(k, TeskArg(args, 7));
  a.restrict_ = TeskToInteger32(k, TeskArg(args, 8));
  a.mode = TeskToString(k, TeskArg(args, 9));
  return a;
}

InputPoly* take_inputs(UI32* n) {
  if (!work_inputs) work_inputs = static_cast<InputPoly*>(std::malloc(sizeof(InputPoly) * kMaxiBase));
  if (!work_inputs) host_error("cannot allocate the input table");
  *n = global_nb > 0 ? (UI32)global_nb : 0;
  for (UI32 i = 0; i < *n; i++) work_inputs[i] = static_cast<InputPoly>(base[i]);
  global_nb = 0;
  return work_inputs;
}

}  // namespace QUARN_NS
}  // namespace quarn

QUARN_ENTRY TeskObj quarn_gbasis_init(TeskKernel k, TeskObj args) {
  Tesk_kernel = k;
  QUARN(reset_memory)();
  expect_args(args, kInitArgs);
  I32 v[kInitArgs];
  for (int i = 1; i <= kInitArgs; i++) v[i - 1] = integer_arg(args, i);
  I32 n1 = v[0], n2 = v[1], rec = current_debug ? 1 : v[kInitArgs - 1];
  if (n1 < 0 || n2 < 0 || (long long)n1 + n2 >= (long long)kMaxVariables)
    host_error2("invalid numbers of variables %1 and %2", ToTeskInteger(k, n1), ToTeskInteger(k, n2));
  check_init_arguments(v);
  log_output = nullptr;
  QUARN(stop_immediately) = 0;
  install_interrupt();
  // The integers of the first batch live in the zones, as every engine
  // integer does.
  QUARN(enter)();
  QUARN(init_urgent)(kDomBytes, kExposBytes, "DRLDRL", kMaxiBase, rec);
  QUARN(init)(1, 1, 0, log_output);
  const char* const* names = variable_names((UI32)(n1 + n2));
  install_coefficients(v);
  QUARN(reset_expos)((unsigned)n1, (unsigned)n2, names);
  global_nb = 0;
  QUARN(exit)();
  return ToTeskInteger(k, 1);
}

QUARN_ENTRY TeskObj quarn_gbasis_compute(TeskKernel k, TeskObj args) {
  install_interrupt();
  Tesk_kernel = k;
  if (TeskNumArgs(args) != 11) host_error("Incorrect number of arguments ! (C code)");
  ComputeArgs a = read_compute_args(k, args);
  I32 nbnf = TeskToInteger32(k, TeskArg(args, 10));
  I32 elim = TeskToInteger32(k, TeskArg(args, 11));
  UI32 n;
  InputPoly* inputs = take_inputs(&n);
  if (a.dbg) attendre();
  QUARN(enter)();
  sQUARN_Comp_Desc desc{compute_kind(a.mode), nbnf, elim};
  double time = 0;
  UI32 count = QUARN(groebner)(inputs, n, reinterpret_cast<InputPoly*>(base), 1, 0, &time, a.bk, a.pas,
                               a.restrict_, &desc);
  // What the computation worked in is dead now: only the results are read
  // until the next initialisation, so the host's own work on them does not
  // add to the memory of the computation.
  zone_give_back_unused();
  QUARN(exit)();
  return finish_compute(k, args, time, count, true);
}

QUARN_ENTRY TeskObj quarn_hilbert_compute(TeskKernel k, TeskObj args) {
  Tesk_kernel = k;
  if (TeskNumArgs(args) != 11) host_error("Incorrect number of arguments ! (C code - Hilbert)");
  ComputeArgs a = read_compute_args(k, args);
  UI32 n;
  InputPoly* inputs = take_inputs(&n);
  if (a.dbg) attendre();
  QUARN(enter)();
  double time = 0;
  UI32 count = compute_hilbert(inputs, n, reinterpret_cast<InputPoly*>(base), &time, a);
  zone_give_back_unused();
  QUARN(exit)();
  // The Hilbert series is not interrupted: the stop flag is left as it is.
  return finish_compute(k, args, time, count, false);
}
