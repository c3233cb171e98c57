// The hooks of the matrix reduction both builds share (linear_solve.cpp);
// each build defines them with its own accumulator line (LineEntry, from
// linalg_width.h).
#ifndef QUARN_LINEAR_SOLVE_H
#define QUARN_LINEAR_SOLVE_H

#include "linalg_width.h"
#include "symbolic.h"

namespace quarn {
inline namespace QUARN_NS {

// The number of rows of the matrix being reduced (for a build that looks
// ahead to the rows after the one it is asked for).
extern UI32 solve_rows;

// Called once, before the first reduction of the process.
void on_first_solve();
// The accumulator line of a matrix of N columns, ready for the first row.
LineEntry* new_line(UI32 N);
// Row i reduced by the pivots before it and kept in the build's form, or
// null when it vanishes.
Matrix_Row* reduce_new_row(I32* P, Matrix_Row** M, I32 i, LineEntry* line);
// Each new row reduced by the new rows to its right.
void backward_phase(Matrix_Row** rows, UI32 count, UI32 N, LineEntry* line);
// The polynomial of a kept row (k = N - its first column).
Dpol row_polynomial(Matrix_Row* row, const HashTable* T, UI32 k);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
