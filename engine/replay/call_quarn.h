/*
 * The engine API as replay records call it, for C programs.
 *
 * A replay record (written when recording is on, see the README) is a C
 * program that repeats the API calls of one computation.  It defines
 * LIBMODE before it includes this header: 2 for a record of the integer
 * build, whose API carries the prefix Quarn_int_, and 1 for one of the
 * prime-field build, prefix Quarn_.  QUARN(name) names the API function
 * `name` of that build (QUARN_API(name) here).  The record is compiled
 * against this header and linked with the plug-in library it came from
 * (libquarn_int or libquarn_modp).
 *
 * Polynomials are opaque: a record only creates them, fills them, hands
 * them to the engine entry and displays the results.  The engine entry and
 * the Hilbert series are called through the wrappers below, which leave
 * the results in the record's input table as well, as a host's table holds
 * them: a computation that follows without a new initialisation (the
 * Hilbert series of a basis) starts from them, as it did in the host.  The
 * whole program runs as one engine call: the integer build's GMP integers
 * are kept in the engine's zones from the start, as inside a host call.
 */
#ifndef CALL_QUARN_H
#define CALL_QUARN_H

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#ifndef LIBMODE
#define LIBMODE 2
#endif

#if LIBMODE == 1
#define QUARN_API(name) Quarn_##name
#else
#define QUARN_API(name) Quarn_int_##name
#endif

/* The names a record calls. */
#define QUARN(name) QUARN_REPLAY_##name
#define QUARN_REPLAY_init_urgent QUARN_API(init_urgent)
#define QUARN_REPLAY_init QUARN_API(init)
#define QUARN_REPLAY_reset_memory QUARN_API(reset_memory)
#define QUARN_REPLAY_reset_expos QUARN_API(reset_expos)
#define QUARN_REPLAY_reset_coeffs QUARN_API(reset_coeffs)
#define QUARN_REPLAY_creat_poly QUARN_API(creat_poly)
#define QUARN_REPLAY_set_expos2 QUARN_API(set_expos2)
#define QUARN_REPLAY_set_coeff_I32 QUARN_API(set_coeff_I32)
#define QUARN_REPLAY_set_coeff_raw QUARN_API(set_coeff_raw)
#define QUARN_REPLAY_set_coeff_gmp_str QUARN_API(set_coeff_gmp_str)
#define QUARN_REPLAY_full_sort_poly2 QUARN_API(full_sort_poly2)
#define QUARN_REPLAY_groebner quarn_replay_groebner
#define QUARN_REPLAY_hilbert quarn_replay_hilbert

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t I32;
typedef uint32_t UI32;
typedef uint16_t UI16;

/* An engine polynomial; the integer build's inputs and results are the same
   handles. */
typedef struct Quarn_Replay_Poly* Dpol;
typedef Dpol Dpol_INT;

/* The computation kinds of the engine entry. */
enum {
  QUARN_COMPUTE_GBASIS = 1,
  QUARN_COMPUTE_RRFORM = 2,
  QUARN_COMPUTE_RRFORM_SQFR = 3,
  QUARN_COMPUTE_MINPOLY = 4,
  QUARN_COMPUTE_MINPOLY_SQFR = 5,
  QUARN_COMPUTE_GBASIS_NF = 6,
  QUARN_COMPUTE_GBASIS_NF_RECOMPUTE = 7,
  QUARN_COMPUTE_RADICAL_STRATEG1 = 8,
  QUARN_COMPUTE_RADICAL_STRATEG2 = 9,
  QUARN_COMPUTE_NOP = 10
};

/* The computation descriptor: the kind, a count and the elimination flag. */
struct sQUARN_Comp_Desc {
  I32 _compute;
  I32 _nb;
  I32 _force_elim;
};
typedef struct sQUARN_Comp_Desc* QUARN_Comp_Desc;

/* The library's log stream (standard output), handed to the engine as its
   output stream. */
extern FILE* log_output;

/* Set-up. */
void QUARN_API(init_urgent)(unsigned coef_bytes, unsigned expo_bytes, const char* order, unsigned maxi, int rec);
void QUARN_API(init)(int quiet, int pipe, int chinese_only, FILE* stream);
void QUARN_API(reset_memory)(void);
void QUARN_API(reset_expos)(unsigned n1, unsigned n2, char** names);
#if LIBMODE == 1
void QUARN_API(reset_coeffs)(unsigned n, const UI32* primes);
#else
void QUARN_API(reset_coeffs)(unsigned k);
#endif

/* Polynomials in. */
Dpol QUARN_API(creat_poly)(unsigned n);
void QUARN_API(set_expos2)(Dpol p, unsigned i, const I32* e, unsigned k);
void QUARN_API(set_coeff_I32)(Dpol p, unsigned i, I32 v);
void QUARN_API(full_sort_poly2)(Dpol p);
#if LIBMODE != 1
void QUARN_API(set_coeff_raw)(Dpol_INT p, unsigned i, const I32* u, unsigned cs);
/* A coefficient given in decimal, with a leading "-" when negative. */
void QUARN_API(set_coeff_gmp_str)(Dpol_INT p, unsigned i, const char* decimal);
#endif

/* The engine entry, and the Hilbert series. */
unsigned QUARN_API(groebner)(Dpol* inputs, unsigned n, Dpol* results, int strong, unsigned elim_block, double* time,
                             int bk, int pas, int restrict_, QUARN_Comp_Desc desc);
#if LIBMODE == 1
unsigned QUARN_API(hilbert)(Dpol* inputs, unsigned n, Dpol* results, int a3, int a4, double* time);
#else
unsigned QUARN_API(hilbert)(Dpol* inputs, unsigned n, Dpol* results, int a4, int a5, double* time, int bk, int pas,
                            int a9);
#endif

/* The display of a result (on standard error outside a host). */
void see_Dpol(Dpol p);
#if LIBMODE != 1
void see_Dpol_INT(Dpol_INT p);
#endif

/* The bracket of an engine call (empty in the prime-field build). */
void QUARN_API(enter)(void);
void QUARN_API(exit)(void);

#ifdef __cplusplus
}
#endif

/* The entry points as a record calls them: the results are also the
   inputs of what follows. */
static inline unsigned quarn_replay_groebner(Dpol* inputs, unsigned n, Dpol* results, int strong, unsigned elim_block,
                                             double* time, int bk, int pas, int restrict_, QUARN_Comp_Desc desc) {
  unsigned nb = QUARN_API(groebner)(inputs, n, results, strong, elim_block, time, bk, pas, restrict_, desc);
  for (unsigned i = 0; i < nb; i++) inputs[i] = results[i];
  return nb;
}
#if LIBMODE == 1
static inline unsigned quarn_replay_hilbert(Dpol* inputs, unsigned n, Dpol* results, int a3, int a4, double* time) {
  unsigned nb = QUARN_API(hilbert)(inputs, n, results, a3, a4, time);
  for (unsigned i = 0; i < nb; i++) inputs[i] = results[i];
  return nb;
}
#else
static inline unsigned quarn_replay_hilbert(Dpol* inputs, unsigned n, Dpol* results, int a4, int a5, double* time,
                                            int bk, int pas, int a9) {
  unsigned nb = QUARN_API(hilbert)(inputs, n, results, a4, a5, time, bk, pas, a9);
  for (unsigned i = 0; i < nb; i++) inputs[i] = results[i];
  return nb;
}
#endif

/* The record's main runs inside the bracket. */
#if defined(__GNUC__)
__attribute__((constructor)) static void quarn_replay_enter(void) { QUARN_API(enter)(); }
#endif

#endif
