// Rows of the F4 matrix: a polynomial times a cofactor, its columns kept as
// a column code stream and its coefficients shared with the polynomial.
#ifndef QUARN_MATRIX_ROWS_H
#define QUARN_MATRIX_ROWS_H

#include "symbolic.h"

namespace quarn {
inline namespace QUARN_NS {

// The only row kind: the expanded kind 6 that the setting no_expand would
// give is not built (nothing sets it).
constexpr UI32 CODE_LZW = 3;

struct Matrix_Row {
  UI8* stream;         // the column code stream
  UI32 second_origin;  // word 3 of the origin record
  UI32 mark;           // 1: to be reduced, 0: reducer
  UI32 first_col;      // column of the leading term (1 = the largest monomial)
  UI32 width;          // columns from the first column to the last
  UI32 number;         // creation number passed on to the polynomial
  UI32 origin_flag;    // 0: a reducer for the linear algebra
  UI32 dense;          // 1 once the coefficients are dense residue arrays
  UI32 ncodes;         // codes in the stream
  UI32 kind;           // CODE_LZW
  UI32 nterms;         // terms of the row while it is in stream form
  UI32* offsets;       // the stream decoded (offset of each term), once the row serves as a pivot;
                       // for a new row kept sparse, the offsets of its residues
};

// After the record: one coefficient-array address per prime of the batch.
inline Dom** row_coefs(Matrix_Row* r) { return reinterpret_cast<Dom**>(r + 1); }

void construire_Matrix(Matrix_Row** M, Dpol* origins, Dpol* sources, Expos* cofactors, const UI32* hashes, UI32 r,
                       UI32 N, UI32 to_reduce, const HashTable* T);
Dpol clone_dense_row(Matrix_Row* row, const HashTable* T, UI32 s);
// The same for a row kept as offsets (its terms' columns from the leading
// one) and one residue array per prime over those offsets.
Dpol clone_sparse_row(Matrix_Row* row, const HashTable* T, UI32 s);

// No bound on the new pivots of a step (lead_bound.h).
constexpr UI32 kNoLeadBound = 0xFFFFFFFFu;

// The linear algebra of the build: reduces the matrix and returns the new
// polynomials in out (room for t of them), made in zone 2 (from the mark
// outputs_at on when it is given: see symbolic_reduction).  Once most_new
// rows have become new pivots, the rows still to be reduced are known to
// vanish and are not reduced (lead_bound.h).
UI32 linear_solve(Matrix_Row** M, UI32 r, UI32 N, UI32 t, Dpol* out, const HashTable* T,
                  const GC_State* outputs_at = nullptr, UI32 most_new = kNoLeadBound);

}  // namespace QUARN_NS
}  // namespace quarn

// Quarn_int_clone_ALGO_Dpol
QUARN_EXPORT quarn::Dpol QUARN(clone_ALGO_Dpol)(quarn::Matrix_Row* row, const quarn::HashTable* T, quarn::UI32 s);

// Quarn_int_LINEAR_solve, Quarn_LINEAR_solve
QUARN_EXPORT quarn::UI32 QUARN(LINEAR_solve)(quarn::Matrix_Row** M, quarn::UI32 r, quarn::UI32 N, quarn::UI32 t,
                                             quarn::Dpol* out, const quarn::HashTable* T);

#endif
