// The host entries of a plug-in library: the functions the host calls by
// name.  Those that take the kernel handle and an argument sequence raise
// host errors for bad arguments; the others report failure by their result.
#ifndef QUARN_HOST_ENTRIES_H
#define QUARN_HOST_ENTRIES_H

#include "tesk/teskc.h"

#define QUARN_ENTRY extern "C" __attribute__((visibility("default")))

// Forgets the previous computation and sets up a new one: the numbers of
// variables of the two blocks, then what the build needs (see below).
QUARN_ENTRY TeskObj quarn_gbasis_init(TeskKernel k, TeskObj args);
// Computes with the polynomials sent since the init; they are replaced by
// the results.  Returns the largest term count, or -2 after an interrupt.
QUARN_ENTRY TeskObj quarn_gbasis_compute(TeskKernel k, TeskObj args);
QUARN_ENTRY TeskObj quarn_hilbert_compute(TeskKernel k, TeskObj args);
// Sets the debug level (nonzero records every later computation); returns
// the previous one.
QUARN_ENTRY TeskObj quarn_debug(TeskKernel k, TeskObj args);
QUARN_ENTRY TeskObj quarn_scheduler(TeskKernel k, TeskObj args);
QUARN_ENTRY TeskObj quarn_internal_version(TeskKernel k, TeskObj args);
QUARN_ENTRY TeskObj quarn_receive_monom(TeskKernel k, TeskObj args);
// Runs until interrupted; for testing the host's interrupt.
QUARN_ENTRY TeskObj quarn_tst(TeskKernel k, TeskObj args);

// The build's own entries: how polynomials are sent and received.
#include "host_entries_width.h"

#endif
