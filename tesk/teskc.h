/*
 * A small stand-in for the host's external-call library.
 *
 * The plug-in libraries are loaded by a host computer-algebra system and
 * reach it only through the operations declared here: argument access and
 * conversion, host arrays of 32-bit integers, lists, names and assignment,
 * printing, and host errors.  This file and teskc.cpp implement just those
 * operations, so that the plug-ins can be loaded, driven and tested on a
 * machine without the host.
 *
 * Host values are opaque handles owned by the kernel; they live until the
 * kernel is destroyed or a scope they were made in is released (the
 * stand-in's collector: a host session releases what it no longer refers
 * to).  A raised host error never returns: it unwinds (longjmp) to the
 * innermost TeskCallExternal of the kernel.
 */
#ifndef TESK_TESKC_H
#define TESK_TESKC_H

#include <stddef.h>
#include <stdint.h>
#include <gmp.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TESK_API __attribute__((visibility("default")))

typedef struct TeskKernelRec* TeskKernel;
typedef struct TeskObjRec* TeskObj;

/* The entry signature of the host's external calls. */
typedef TeskObj (*TeskExternalEntry)(TeskKernel kernel, TeskObj args);

/* Data types of host arrays. */
enum { TESK_RTABLE_INTEGER32 = 4, TESK_RTABLE_DAG = 1, TESK_RTABLE_FLOAT64 = 8 };
enum { TESK_RTABLE_MAX_DIMS = 4 };

typedef struct {
  int32_t data_type;
  int32_t num_dims;
  int32_t bounds[2 * TESK_RTABLE_MAX_DIMS]; /* lower, upper per dimension */
  int32_t foreign;                          /* data belongs to the caller */
  int32_t num_indexing_functions;
  int32_t c_order;                          /* row-major */
} TeskRTableSettings;

/* ---- the kernel (our own; the real host has one per session) ---- */
TESK_API TeskKernel TeskNewKernel(void);
TESK_API void TeskFreeKernel(TeskKernel k);
/* Where host printing goes: a callback, or standard error when none. */
TESK_API void TeskSetConsole(TeskKernel k, void (*write)(void* ctx, const char* text), void* ctx);
/* Level for TeskUserInfo messages: those of a level above it are dropped. */
TESK_API void TeskSetInfoLevel(TeskKernel k, int level);
/* A scope of values: TeskReleaseScope frees every value made since the
   TeskOpenScope that returned the mark, protected ones too (the caller
   refers to none of them any more).  Scopes nest. */
TESK_API size_t TeskOpenScope(TeskKernel k);
TESK_API void TeskReleaseScope(TeskKernel k, size_t mark);

/* Calls an external entry as the host does.  Returns 0 and the entry's
   result in *result, or 1 when the entry raised a host error; the error's
   text is then TeskLastError(k). */
TESK_API int TeskCallExternal(TeskKernel k, TeskExternalEntry entry, TeskObj args, TeskObj* result);
TESK_API const char* TeskLastError(TeskKernel k);

/* ---- building values (host side) ---- */
TESK_API TeskObj TeskNewSequence(TeskKernel k, int n);               /* elements 1..n, NULL values */
TESK_API void TeskSequenceSet(TeskKernel k, TeskObj seq, int i, TeskObj v);
TESK_API TeskObj TeskNewName(TeskKernel k, const char* name);        /* unassigned */
TESK_API TeskObj TeskNameValue(TeskKernel k, TeskObj name);          /* NULL pointer when unassigned */
TESK_API TeskObj ToTeskString(TeskKernel k, const char* s);
TESK_API TeskObj ToTeskGMPInteger(TeskKernel k, mpz_srcptr z);
/* Renders a value as text into buf (bounded); returns buf. */
TESK_API const char* TeskValueText(TeskKernel k, TeskObj v, char* buf, size_t size);
TESK_API double TeskToFloat64(TeskKernel k, TeskObj v);

/* ---- the operations the plug-ins use ---- */
TESK_API int TeskNumArgs(TeskObj seq);
TESK_API TeskObj TeskArg(TeskObj seq, int i);                        /* i from 1 */

TESK_API int32_t TeskToInteger32(TeskKernel k, TeskObj v);
TESK_API int IsTeskInteger32(TeskKernel k, TeskObj v);
TESK_API TeskObj ToTeskInteger(TeskKernel k, long v);
TESK_API TeskObj ToTeskFloat(TeskKernel k, double v);
TESK_API TeskObj ToTeskNULL(TeskKernel k);
TESK_API const char* TeskToString(TeskKernel k, TeskObj v);
/* A read-only view of a host integer; valid while the value lives. */
TESK_API mpz_srcptr TeskToGMPInteger(TeskKernel k, TeskObj v);

TESK_API int IsTeskRTable(TeskKernel k, TeskObj v);
TESK_API void RTableGetSettings(TeskKernel k, TeskRTableSettings* s, TeskObj v);
TESK_API void RTableGetDefaults(TeskKernel k, TeskRTableSettings* s);
TESK_API void* RTableDataBlock(TeskKernel k, TeskObj v);
/* data null: the host allocates zeroed storage; otherwise, with foreign set,
   the array is a view of the caller's data.  bounds null: use s->bounds. */
TESK_API TeskObj RTableCreate(TeskKernel k, TeskRTableSettings* s, void* data, const int32_t* bounds);
TESK_API void TeskGcProtect(TeskKernel k, TeskObj v);

TESK_API int IsTeskPointerNULL(TeskKernel k, TeskObj v);
TESK_API int IsTeskUnassignedName(TeskKernel k, TeskObj v);
TESK_API int IsTeskNULL(TeskKernel k, TeskObj v);
TESK_API int IsTeskList(TeskKernel k, TeskObj v);
TESK_API TeskObj TeskListAlloc(TeskKernel k, int n);
TESK_API TeskObj TeskListSelect(TeskKernel k, TeskObj list, int i);  /* i from 1 */
TESK_API void TeskListAssign(TeskKernel k, TeskObj list, int i, TeskObj v);
TESK_API int TeskListLength(TeskKernel k, TeskObj list);

TESK_API TeskObj TeskNumericAdd(TeskKernel k, TeskObj a, TeskObj b);
TESK_API TeskObj TeskNumericMultiply(TeskKernel k, TeskObj a, TeskObj b);
TESK_API TeskObj TeskNumericPower(TeskKernel k, TeskObj a, long e);
TESK_API TeskObj TeskAssign(TeskKernel k, TeskObj name, TeskObj v);

/* Host errors.  "%n" inserts the n-th value; "%-n" inserts it too, as an
   ordinal ("2nd") where the text goes on with " argument".  These do not
   return. */
TESK_API void TeskRaiseError(TeskKernel k, const char* msg) __attribute__((noreturn));
TESK_API void TeskRaiseError1(TeskKernel k, const char* msg, TeskObj a) __attribute__((noreturn));
TESK_API void TeskRaiseError2(TeskKernel k, const char* msg, TeskObj a, TeskObj b) __attribute__((noreturn));

TESK_API void TeskPrintf(TeskKernel k, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
TESK_API void TeskUserInfo(TeskKernel k, int level, const char* tag, const char* msg);

#ifdef __cplusplus
}
#endif

#endif
