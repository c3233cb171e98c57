// The integer build's host entries for polynomials: integer coefficients
// in limb words or as host integers, results in limb words.  quarn_gbasis_init
// takes n1, n2, an unused integer and the record flag.
#ifndef QUARN_HOST_ENTRIES_WIDTH_H
#define QUARN_HOST_ENTRIES_WIDTH_H

#include "tesk/teskc.h"

QUARN_ENTRY TeskObj quarn_send_poly(TeskKernel k, TeskObj args);
QUARN_ENTRY TeskObj quarn_send_poly_gmp(TeskKernel k, TeskObj args);
QUARN_ENTRY TeskObj quarn_receive_poly(TeskKernel k, TeskObj args);
QUARN_ENTRY TeskObj quarn_receive_poly_new(TeskKernel k, TeskObj args);
// Prints the polynomials held for the host (the results after a
// computation), one a line, through the host's console; an optional host
// list of names replaces the variables' names while they are printed.
QUARN_ENTRY TeskObj quarn_display_results(TeskKernel k, TeskObj args);

#endif
