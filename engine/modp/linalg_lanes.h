// Reducing the rows to be reduced kLanes at a time (linalg_lanes.cpp), and
// what it takes from the one-row reduction (linalg.cpp).
#ifndef QUARN_LINALG_LANES_H
#define QUARN_LINALG_LANES_H

#include "linalg_kernels16.h"
#include "matrix_rows.h"

namespace quarn {
inline namespace QUARN_NS {

// From linalg.cpp: the current prime, and a vanished row's fields.
UI32 current_prime();
void vanish(Matrix_Row* row);

// From linalg.cpp: a row given its nonzero residues and their positions from
// its first column, in column-stream form.
void set_compacted(Matrix_Row* row, Dom* residues, const UI32* cols, UI32 nz, UI32 ncols);

// A new matrix of N columns: room for the interleaved accumulators, and no
// group of rows pending.
void lanes_begin(UI32 N);
// Row i of the r rows of M (one to be reduced) reduced by the pivots before
// it and compacted, or null when it vanishes: taken from the group already
// reduced when it belongs to it, else from a new group starting at i.
// Returns false when row i cannot start a group (it is then reduced alone).
bool lanes_reduce(I32* P, Matrix_Row** M, UI32 r, I32 i, UI64* line, Matrix_Row** result);
// The backward pass on the new rows list[0..count) of a matrix of ncols
// columns, in increasing first column: each row reduced by the rows after
// it, kLanes rows at a time.  A set stop flag leaves the rows not yet done
// as they were.
void lanes_backward(Matrix_Row** list, UI32 count, UI32 ncols);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
