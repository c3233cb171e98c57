// The prime-field build's host entries for polynomials: plain functions
// over integer arrays, which raise no host errors and report failure by
// their result (-1).  quarn_gbasis_init takes n1, n2, an unused integer,
// the prime and the record flag.
#ifndef QUARN_HOST_ENTRIES_WIDTH_H
#define QUARN_HOST_ENTRIES_WIDTH_H

QUARN_ENTRY int quarn_send_poly(int n, int nt, const int* exps, const int* coefs);
QUARN_ENTRY int quarn_receive_poly(int i, int n, int nt, int* exps, int* coefs, int* next);

#endif
