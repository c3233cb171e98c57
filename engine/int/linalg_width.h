// What the integer build's matrix reduction does in its own way, for the
// shared reduction in linear_solve.cpp: rows are reduced modulo the first
// prime of the batch and, when they survive, repeated for the others; new
// rows are dense and inter-reduced on the accumulator line.
#ifndef QUARN_LINALG_WIDTH_H
#define QUARN_LINALG_WIDTH_H

#include "linalg_kernels.h"
#include "symbolic.h"

namespace quarn {
inline namespace QUARN_NS {

using LineEntry = Acc;
constexpr int kCompactNewLines = 0;  // new rows stay dense

// The first reduction of the process selects prime 0 and rewinds the trace.
void on_first_solve();
// The accumulator line of a matrix of N columns, cleared.
LineEntry* new_line(UI32 N);
// Row i reduced for every prime of the batch and made monic, or null when
// it vanishes.
Matrix_Row* reduce_new_row(I32* P, Matrix_Row** M, I32 i, LineEntry* line);
// Each new row reduced by the new rows to its right, prime by prime.
void backward_phase(Matrix_Row** rows, UI32 count, UI32 N, LineEntry* line);
Dpol row_polynomial(Matrix_Row* row, const HashTable* T, UI32 k);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
