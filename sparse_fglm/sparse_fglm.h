// Sparse FGLM: minimal polynomials and shape-position parametrisations
// computed modulo one word-size prime from the multiplication matrix of the
// main variable on the staircase of a zero-dimensional ideal.
//
// Residues are unsigned 32-bit values in [0, p).  Dense polynomials are
// residue arrays (entry i = coefficient of X^i) with the degree kept apart,
// -1 being the zero polynomial.
//
// Matrix description (see w_fglm):
//  - copy rows: pairs (row r, column c) of int32, ended by a pair whose r is
//    negative; row r of M has a single 1 in column c.
//  - dense rows: pairs (row r, first column) ended the same way, one dense
//    row of the coefficient block per pair, in list order.
//  - coefficient block: each dense row holds n residues followed by zero
//    padding up to a stride of (n & ~3) + 4 words.
#ifndef SPARSE_FGLM_SPARSE_FGLM_H
#define SPARSE_FGLM_SPARSE_FGLM_H

#include <cstdint>

#define SPARSE_FGLM_EXPORT __attribute__((visibility("default")))

extern "C" {

// p - a, and 0 for a = 0.
SPARSE_FGLM_EXPORT uint32_t NEG(uint32_t a, uint32_t p);

// (address & ~15) + 16: the next 16-byte boundary strictly above the address
// rounded down (an aligned address still moves up by 16).
SPARSE_FGLM_EXPORT void* realign_ptr(void* address);

// A := X * A in place; A must hold d + 2 entries.  Returns d + 1.
SPARSE_FGLM_EXPORT int32_t shift_X(uint32_t* A, int32_t d);

// A := A + c * B; returns the new degree of A.
SPARSE_FGLM_EXPORT int32_t combi_lin(uint32_t* A, int32_t dA, const uint32_t* c,
                                     const uint32_t* B, int32_t dB);

// *result := sum of a[i] * b[i] for i < n, modulo the current prime.
SPARSE_FGLM_EXPORT void dot_product_dense(uint32_t* result, const uint32_t* a,
                                          const uint32_t* b, int32_t n);

// Products of the dense rows of a matrix with a vector, modulo the current
// prime.  Only the rows named in the row list are written.
//  dense_matrix:            full rows of n entries, stride n;
//  dense_matrix_UI32:       row k holds its entries from column c on (n - c
//                           of them), rows packed one after the other;
//  dense_matrix_UI32_align: full rows, stride (n & ~3) + 4.
SPARSE_FGLM_EXPORT void dense_matrix(uint32_t* out, const uint32_t* in, int32_t n,
                                     const int32_t* rows, const uint32_t* cfs);
SPARSE_FGLM_EXPORT void dense_matrix_UI32(uint32_t* out, const uint32_t* in, int32_t n,
                                          const int32_t* rows, const uint32_t* cfs);
SPARSE_FGLM_EXPORT void dense_matrix_UI32_align(uint32_t* out, const uint32_t* in,
                                                int32_t n, const int32_t* rows,
                                                const uint32_t* cfs);

// *result := sum of the diagonal entries of the dense rows (aligned layout).
SPARSE_FGLM_EXPORT void dense_trace_UI32_align(uint32_t* result, int32_t n,
                                               const int32_t* rows, const uint32_t* cfs);

// out := M * in for the matrix installed by the last w_fglm / w_minpoly2 call.
SPARSE_FGLM_EXPORT void apply2(uint32_t* out, const uint32_t* in, int32_t n);
// The same with the older copy-row layout: single row numbers r meaning
// (M v)[r] = v[r + 1].
SPARSE_FGLM_EXPORT void apply(uint32_t* out, const uint32_t* in, int32_t n);
// *result := trace of the installed matrix.
SPARSE_FGLM_EXPORT void compute_trace2(uint32_t* result, int32_t n);

// The sparse FGLM entry.  Returns 0 on success, -1 on failure (a message is
// then written on standard error).
//   n            matrix dimension (number of staircase monomials)
//   copy_rows    copy-row pairs
//   dense_rows   dense-row pairs
//   nvars        number of variables; the last one is the main variable
//   index        nvars entries: position of x_i in the staircase or -1;
//                entry nvars - 1 is the position read for the main sequence
//   cfs          coefficient block; in store mode it receives the result
//                slots (stride n)
//   version      interface version, must be 1
//   output       nvars entries: degrees of the stored polynomials
//   prime        pointer to the prime
//   verbose      nonzero: progress and timing on standard error
//   print        nonzero: print the result on standard output
//   names        nvars variable names (may be null in store mode)
//   sqfree       nonzero: replace the minimal polynomial by its square-free part
//   minpoly_only nonzero: compute the minimal polynomial alone
SPARSE_FGLM_EXPORT int32_t w_fglm(int32_t n, const int32_t* copy_rows,
                                  const int32_t* dense_rows, int32_t nvars,
                                  const int32_t* index, uint32_t* cfs, int32_t version,
                                  int32_t* output, const uint32_t* prime, int32_t verbose,
                                  int32_t print, const char* const* names, int32_t sqfree,
                                  int32_t minpoly_only);

// Minimal polynomial of the matrix by a Krylov sequence and Berlekamp-Massey.
// When block is not null it receives the reversal of the connection
// polynomial (for a plain result: the minimal polynomial, constant first).
// Returns the degree, or -1 for invalid arguments.
SPARSE_FGLM_EXPORT int32_t w_minpoly2(const uint32_t* prime, int32_t n,
                                      const int32_t* copy_rows, const int32_t* dense_rows,
                                      uint32_t* block, int32_t sqfree);

// Kept for the interface; does nothing and returns 0.
SPARSE_FGLM_EXPORT int32_t w_minpoly(void);

}  // extern "C"

#endif
