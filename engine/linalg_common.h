// Pieces of the reduction of an F4 matrix that do not depend on the width
// of the residues: the order of the rows, the pivot table of the reducers,
// and the progress output.
#ifndef QUARN_LINALG_COMMON_H
#define QUARN_LINALG_COMMON_H

#include "matrix_rows.h"

namespace quarn {
inline namespace QUARN_NS {

// Decreasing first column (the smallest leading monomials first); equal
// first columns by increasing creation number, so that a reducer comes
// before the rows to be reduced that share its column.
void sort_rows_for_elimination(Matrix_Row** M, UI32 r);
// The reducers first, in that order, then the rows to be reduced with the
// largest leading monomials first.  Reduced in this order, the first rows
// to be reduced are the ones most likely to become new pivots (the others
// mostly vanish), which pays when the number of new pivots is known.
void reducers_then_largest_leads(Matrix_Row** M, UI32 r);
// The pivot table (N + 1 entries, -1 where a column has no pivot) with
// every reducer row registered; among reducers sharing a column the one
// earliest in the order wins.
I32* reducer_pivot_table(Matrix_Row** M, UI32 r, UI32 N);

// The progress output of the forward phase, its counters running across
// the steps of the process.
struct ElimProgress {
  UI64 pipe_rows = 0;
  UI64 percent_rows = 0;
  void matrix(UI32 rows, UI32 cols);      // "Mat RxC" on the progress stream
  void row(UI32 done, UI32 to_reduce);    // every 10th / 64th row to reduce
  void forward_done();                    // "ok" on the progress stream
};

}  // namespace QUARN_NS
}  // namespace quarn

#endif
