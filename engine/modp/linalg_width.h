// The prime-field build's matrix reduction, for the shared reduction in
// linear_solve.cpp: one 16-bit prime, 64-bit accumulators, every new row
// compacted back into the column stream as soon as it is reduced, and a
// backward pass on the compacted rows.
#ifndef QUARN_LINALG_WIDTH_H
#define QUARN_LINALG_WIDTH_H

#include "matrix_rows.h"
#include "symbolic.h"

namespace quarn {
inline namespace QUARN_NS {

using LineEntry = UI64;
constexpr int kCompactNewLines = 1;  // new rows go back into stream form

extern int want_no_renorm_cste;
extern UI32 global_dim_M;

// The kernels.
void context(UI32 i);
void decompress_lzw(UI64* acc, Matrix_Row* row);
// Quarn_lzw_basic_step_lin_d_2
void QUARN(lzw_basic_step_lin_d_2)(UI64* acc, UI32 m, const UI8* stream, const Dom* residues, UI32 ncodes);
void basic_lin(UI64* acc, UI32 m, const Dom* residues, UI32 k);
UI32 distrib_basic_step_d_1(UI64* acc, UI32 width, UI32 p);
UI64* reduction(I32* pivots, Matrix_Row* row, Matrix_Row** rows, I32 index, UI64* acc);
UI32 size_compact_row(Dom** residues, UI32* cols, UI64* acc, UI32 width, bool reduce = false);
UI32 size_compact_row_long_Dom(Dom** residues, UI32* cols, UI64* acc, UI32 width);
void monic_d(Dom* residues, UI32 nz);
UI8* compress_lzw(const UI32* cols, UI32 nz, UI32* ncodes, UI32* nbytes);
Matrix_Row* compact_result1(UI64* acc, Matrix_Row** rows, I32 index, UI32 ncols);
Dpol clone_lzw_ALGO_Dpol(Matrix_Row* row, const HashTable* T, UI32 k);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
