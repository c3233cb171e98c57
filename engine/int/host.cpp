// Host entry points of the integer build.
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "api.h"
#include "bridge.h"
#include "driver.h"
#include "dpol_int.h"
#include "host_common.h"
#include "host_entries.h"
#include "host_width.h"
#include "messages.h"
#include "symbolic.h"
#include "zones.h"

using namespace quarn;

namespace {

// Size in bytes, not words: the export is given room for 4000000 / 4 = 1000000 words of 32 bits.
constexpr std::size_t kReceiveBytes = 4000000;
// Null until the first receive call allocates it; later calls reuse the same block.
I32* receive_buffer = nullptr;

// Run before a polynomial is built, because both senders append at base[global_nb]. A negative
// count means the table has not been initialised, and the last index accepted is kMaxiBase - 1.
void check_table_room() {
  if (global_nb < 0) host_error("quarn_gbasis_init must be called before polynomials are sent");
  if (global_nb > (I32)kMaxiBase - 1) host_error("Incorrect index");
}

// n exponents per term for the declared variables, nt terms.
void check_shape(I32 n, I32 nt) {
  // Fewer exponents than declared variables are accepted: with 5 variables, n = 3 passes and n = 6
  // fails. The test for negative n comes first, since the cast would turn it into a huge unsigned
  // value.
  if (n < 0 || (UI32)n > nb_of_affine_variables) {
    char msg[120];
    std::snprintf(msg, sizeof msg, "%d exponents per term given for %u variables", n, nb_of_affine_variables);
    host_error1("%1", ToTeskString(Tesk_kernel, msg));
  }
  // Callers multiply nt by n or cs as std::size_t, so a negative count must be stopped here before
  // it becomes an enormous size. Zero terms are allowed.
  if (nt < 0) host_error1("the number of terms must not be negative, got %1", ToTeskInteger(Tesk_kernel, nt));
}

// Checks the whole flat array of nt * n exponents and raises at the first one outside
// 0..kMaxExponent. An empty array passes.
void check_exponents(const I32* E, std::size_t count) {
  for (std::size_t i = 0; i < count; i++)
    if (E[i] < 0 || E[i] > (I32)kMaxExponent)
      host_error2("exponent %1 out of range 0..%2", ToTeskInteger(Tesk_kernel, E[i]),
                  ToTeskInteger(Tesk_kernel, kMaxExponent));
}

}  // namespace

namespace quarn {
inline namespace QUARN_NS {

void check_init_arguments(const I32*) {}

// Ignores its argument and installs a batch of one prime. A Groebner computation selects its own
// batches afterwards, pass by pass.
void install_coefficients(const I32*) { QUARN(reset_coeffs)(1); }

UI32 compute_hilbert(InputPoly* inputs, UI32 n, InputPoly* results, double* time, const ComputeArgs& a) {
  return QUARN(hilbert)(inputs, n, results, 1, 0, time, a.bk, a.pas, a.restrict_);
}

// Matches the mode against the names of kinds 2 to 10. An unknown mode raises no error: it falls
// back to the Groebner basis computation.
I32 compute_kind(const char* mode) {
  for (I32 kind = 2; kind <= 10; kind++)
    if (std::strcmp(mode, compute_kind_name(kind)) == 0) return kind;
  return QUARN_COMPUTE_GBASIS;
}

}  // namespace QUARN_NS
}  // namespace quarn

// Appends one polynomial given as two flat arrays: n exponents and cs coefficient words per term.
// Every argument check that can raise a host error runs before QUARN(enter), so an error cannot
// leave the zone bracket open.
QUARN_ENTRY TeskObj quarn_send_poly(TeskKernel k, TeskObj args) {
  Tesk_kernel = k;
  expect_args(args, 5);
  I32 cs = TeskToInteger32(k, TeskArg(args, 1));
  I32 n = TeskToInteger32(k, TeskArg(args, 2));
  I32 nt = TeskToInteger32(k, TeskArg(args, 3));
  check_table_room();
  check_shape(n, nt);
  if (cs < 1) host_error1("a coefficient needs at least its sign word, got cs=%1", ToTeskInteger(k, cs));
  I32* E = int32_array_arg(args, 4, (std::size_t)nt * (std::size_t)n, "exponents");
  I32* Q = int32_array_arg(args, 5, (std::size_t)nt * (std::size_t)cs, "coefficients");
  check_exponents(E, (std::size_t)nt * (std::size_t)n);
  QUARN(enter)();
  Dpol_INT p = QUARN(creat_poly)((unsigned)nt);
  // Both arrays are stored term after term: with n = 3 and cs = 2, term 2 has its exponents from
  // E[6] and its coefficient words from Q[4].
  for (I32 i = 0; i < nt; i++) {
    QUARN(set_expos2)(p, (unsigned)i, E + (std::size_t)i * n, (unsigned)n);
    QUARN(set_coeff_raw)(p, (unsigned)i, Q + (std::size_t)i * cs, (unsigned)cs);
  }
  QUARN(full_sort_poly2)(p);
  // The count grows only once the polynomial is filled and sorted, so a call rejected by the
  // checks leaves the table unchanged.
  base[global_nb++] = p;
  QUARN(exit)();
  return ToTeskNULL(k);
}

// Same result as quarn_send_poly, but the coefficients come as a host list of integers, so their
// sizes may differ from term to term.
QUARN_ENTRY TeskObj quarn_send_poly_gmp(TeskKernel k, TeskObj args) {
  Tesk_kernel = k;
  expect_args(args, 4);
  I32 n = TeskToInteger32(k, TeskArg(args, 1));
  I32 nt = TeskToInteger32(k, TeskArg(args, 2));
  TeskObj E = TeskArg(args, 3);
  TeskObj L = TeskArg(args, 4);
  if (IsTeskPointerNULL(k, E) || IsTeskUnassignedName(k, E) || !IsTeskRTable(k, E))
    host_error("Incorrect paramaters 3 not an array");
  TeskRTableSettings s;
  RTableGetSettings(k, &s, E);
  // The data block is read directly as consecutive 32-bit integers, so other element types and
  // arrays with indexing functions are refused.
  if (s.data_type != TESK_RTABLE_INTEGER32 || s.num_indexing_functions != 0)
    host_error("array is not of type INTEGER32");
  if (!IsTeskList(k, L)) host_error("Args 3 is not a list !\n");
  check_table_room();
  check_shape(n, nt);
  // Larger arrays and longer lists are accepted; only the first nt * n exponents and the first nt
  // coefficients are read.
  if (rtable_elements(E) < (std::size_t)nt * (std::size_t)n) host_error("the exponent array is too small");
  if (TeskListLength(k, L) < nt) host_error("the coefficient list is shorter than the number of terms");
  // A trial conversion whose result is dropped: an entry that is not an integer should raise here,
  // before the zone bracket opens, rather than in the filling loop below. Entries that fit 32 bits
  // skip it.
  for (I32 i = 0; i < nt; i++)
    if (!IsTeskInteger32(k, TeskListSelect(k, L, i + 1))) TeskToGMPInteger(k, TeskListSelect(k, L, i + 1));
  I32* e = static_cast<I32*>(RTableDataBlock(k, E));
  check_exponents(e, (std::size_t)nt * (std::size_t)n);
  QUARN(enter)();
  Dpol_INT p = QUARN(creat_poly)((unsigned)nt);
  for (I32 i = 0; i < nt; i++) {
    QUARN(set_expos2)(p, (unsigned)i, e + (std::size_t)i * n, (unsigned)n);
    QUARN(set_coeff_gmp)(p, (unsigned)i, TeskToGMPInteger(k, TeskListSelect(k, L, i + 1)));
  }
  QUARN(full_sort_poly2)(p);
  base[global_nb++] = p;
  QUARN(exit)();
  return ToTeskNULL(k);
}

// Exports result i, counted from 0, filling the caller's exponent array and returning the
// coefficients as a table with one row per term. The fifth argument receives the term count of
// result i + 1, if there is one, so the caller can size its next arrays.
QUARN_ENTRY TeskObj quarn_receive_poly(TeskKernel k, TeskObj args) {
  Tesk_kernel = k;
  expect_args(args, 5);
  if (!receive_buffer) receive_buffer = static_cast<I32*>(std::malloc(kReceiveBytes));
  if (!receive_buffer) host_error("cannot allocate the receive buffer");
  I32 i = TeskToInteger32(k, TeskArg(args, 1));
  I32 n = TeskToInteger32(k, TeskArg(args, 2));
  I32 nt = TeskToInteger32(k, TeskArg(args, 3));
  check_shape(n, nt);
  I32* E = int32_array_arg(args, 4, (std::size_t)nt * (std::size_t)n, "exponents");
  if (i < 0 || i >= global_nb)
    host_error2("result index %1 out of range (%2 results)", ToTeskInteger(k, i), ToTeskInteger(k, global_nb));
  QUARN(enter)();
  unsigned L = 0;
  Dpol_INT p = static_cast<Dpol_INT>(base[i]);
  // Receives the end of the buffer as its limit, and sets L, which becomes the row length of the
  // returned table.
  int code = QUARN(export_poly_INT)((unsigned)n, (unsigned)nt, E, receive_buffer,
                                    receive_buffer + kReceiveBytes / sizeof(I32), p, &L);
  // The bracket has to be closed on this path too, before the host error leaves the function.
  if (code < 0) {
    QUARN(exit)();
    host_error1("cannot export poly: code=%-1", ToTeskInteger(k, code));
  }
  QUARN(exit)();
  // Host calls that may raise come after the zone bracket is closed.
  if (i < global_nb - 1) TeskAssign(k, TeskArg(args, 5), ToTeskInteger(k, base[i + 1]->nb_terms));
  TeskRTableSettings s;
  RTableGetDefaults(k, &s);
  s.data_type = TESK_RTABLE_INTEGER32;
  s.num_dims = 2;
  // Bounds are low and high pairs starting at 1: nt = 3 and L = 4 give rows 1..3 and columns 1..4.
  // With c_order set, the L words of a term lie next to each other.
  s.bounds[0] = 1;
  s.bounds[1] = nt;
  s.bounds[2] = 1;
  s.bounds[3] = (int32_t)L;
  s.foreign = 1;
  s.c_order = 1;
  TeskObj r = RTableCreate(k, &s, receive_buffer, nullptr);
  TeskGcProtect(k, r);
  return r;
}

QUARN_ENTRY TeskObj quarn_receive_poly_new(TeskKernel k, TeskObj args) {
  Tesk_kernel = k;
  expect_args(args, 3);
  I32 i = TeskToInteger32(k, TeskArg(args, 1));
  TeskObj vars = TeskArg(args, 2);
  I32 n = TeskToInteger32(k, TeskArg(args, 3));
  std::fprintf(stderr, "In quarn_receive_poly_new n=%d i=%d\n", n, i);
  if (i < 0 || i >= global_nb) host_error1("cannot export poly: code=%-1", ToTeskInteger(k, 3));
  // The list may be longer than n, in which case only its first n names are used.
  if (!IsTeskList(k, vars) || n < 0 || TeskListLength(k, vars) < n || (UI32)n > nb_of_affine_variables)
    host_error("a list of the variables is expected");
  Dpol_INT p = static_cast<Dpol_INT>(base[i]);
  std::fprintf(stderr, "Ok avant loop\n");
  I32 E[kMaxVariables];
  // Both start at zero, so a polynomial without terms returns a list of two zeros.
  TeskObj first = ToTeskInteger(k, 0), sum = ToTeskInteger(k, 0);
  for (UI32 t = 0; t < p->nb_terms; t++) {
    std::fprintf(stderr, "Sub step %d\n", (int)t);
    // The bracket is opened and closed for each term, so that the null check and the host
    // arithmetic below, which may raise, run outside it.
    QUARN(enter)();
    INT* cf = QUARN(export_monom_INT)(t, (unsigned)n, E, p);
    QUARN(exit)();
    if (!cf) host_error1("cannot export poly: code=%-1", ToTeskInteger(k, -1));
    std::fprintf(stderr, "Apres export_monom_INT cf=%p\n", (void*)cf);
    TeskObj mono = ToTeskInteger(k, 1);
    for (I32 j = 0; j < n; j++)
      if (E[j]) mono = TeskNumericMultiply(k, mono, TeskNumericPower(k, TeskListSelect(k, vars, j + 1), E[j] > 10 ? 10 : E[j]));
    if (t == 0) first = mono;
    sum = TeskNumericAdd(k, sum, mono);
    std::fprintf(stderr, "apres pol=%p\n", (void*)sum);
  }
  TeskObj r = TeskListAlloc(k, 2);
  TeskListAssign(k, r, 1, first);
  TeskListAssign(k, r, 2, sum);
  return r;
}
