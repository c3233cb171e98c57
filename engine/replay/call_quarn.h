/*
 * The engine API as replay records call it, for C programs.
 *
 * A replay record (written when recording is on, see the README) is a C
 * program that repeats the API calls of one computation.  It defines
 * LIBMODE before it includes this header: 2 for a record of the integer
 * build, whose API carries the prefix Quarn_int_, and 1 for one of the
 * prime-field build, prefix Quarn_.  QUARN(name) names an API function of
 * that build.  The record is compiled against this header and linked with
 * the plug-in library it came from (libquarn_int or libquarn_modp).
 *
 * Polynomials are opaque: a record only creates them, fills them, hands
 * them to the engine entry and displays the results.  The whole program
 * runs as one engine call: the integer build's GMP integers are kept in the
 * engine's zones from the start, as inside a host call.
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
#define QUARN(name) Quarn_##name
#else
#define QUARN(name) Quarn_int_##name
#endif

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
void QUARN(init_urgent)(unsigned coef_bytes, unsigned expo_bytes, const char* order, unsigned maxi, int rec);
void QUARN(init)(int quiet, int pipe, int chinese_only, FILE* stream);
void QUARN(reset_memory)(void);
void QUARN(reset_expos)(unsigned n1, unsigned n2, char** names);
#if LIBMODE == 1
void QUARN(reset_coeffs)(unsigned n, const UI32* primes);
#else
void QUARN(reset_coeffs)(unsigned k);
#endif

/* Polynomials in. */
Dpol QUARN(creat_poly)(unsigned n);
void QUARN(set_expos2)(Dpol p, unsigned i, const I32* e, unsigned k);
void QUARN(set_coeff_I32)(Dpol p, unsigned i, I32 v);
void QUARN(full_sort_poly2)(Dpol p);
#if LIBMODE != 1
void QUARN(set_coeff_raw)(Dpol_INT p, unsigned i, const I32* u, unsigned cs);
/* A coefficient given in decimal, with a leading "-" when negative. */
void QUARN(set_coeff_gmp_str)(Dpol_INT p, unsigned i, const char* decimal);
#endif

/* The engine entry, and the Hilbert series. */
unsigned QUARN(groebner)(Dpol* inputs, unsigned n, Dpol* results, int strong, unsigned elim_block, double* time, int bk,
                         int pas, int restrict_, QUARN_Comp_Desc desc);
#if LIBMODE == 1
unsigned QUARN(hilbert)(Dpol* inputs, unsigned n, Dpol* results, int a3, int a4, double* time);
#else
unsigned QUARN(hilbert)(Dpol* inputs, unsigned n, Dpol* results, int a4, int a5, double* time, int bk, int pas, int a9);
#endif

/* The display of a result (on standard error outside a host). */
void see_Dpol(Dpol p);
#if LIBMODE != 1
void see_Dpol_INT(Dpol_INT p);
#endif

/* The bracket of an engine call (empty in the prime-field build). */
void QUARN(enter)(void);
void QUARN(exit)(void);

#ifdef __cplusplus
}
#endif

/* The record's main runs inside the bracket. */
#if defined(__GNUC__)
__attribute__((constructor)) static void quarn_replay_enter(void) { QUARN(enter)(); }
#endif

#endif
