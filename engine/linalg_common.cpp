/*
 * Puts the rows of an F4 matrix in elimination order, registers its reducers as pivots and reports
 * progress. The pivot table stores positions in M, so the sort and the optional regrouping must
 * come before it, and the rows must not move afterwards.
 */
#include "linalg_common.h"

#include <algorithm>
#include <cstdio>

#include "linalg_settings.h"
#include "messages.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

void sort_rows_for_elimination(Matrix_Row** M, UI32 r) {
  std::stable_sort(M, M + r, [](const Matrix_Row* a, const Matrix_Row* b) {
    if (a->first_col != b->first_col) return a->first_col > b->first_col;
    return a->number < b->number;
  });
}

// Sorted leads 9R 7R 7n 4n 2n (R a reducer, n a row to reduce) become 9R 7R 2n 4n 7n.
void reducers_then_largest_leads(Matrix_Row** M, UI32 r) {
  Matrix_Row** rest = std::stable_partition(M, M + r, [](const Matrix_Row* a) { return !a->origin_flag; });
  std::reverse(rest, M + r);
}

I32* reducer_pivot_table(Matrix_Row** M, UI32 r, UI32 N) {
  I32* P = zalloc<I32>(N + 1);
  for (UI32 c = 0; c <= N; c++) P[c] = -1;
  // Going from the last row to the first lets the earliest reducer of a column overwrite later
  // ones.
  for (UI32 i = r; i-- > 0;)
    if (!M[i]->origin_flag) P[M[i]->first_col] = (I32)i;
  return P;
}

void ElimProgress::matrix(UI32 rows, UI32 cols) {
  if (!progress_stream_open()) return;
  std::fprintf(QUARN(xwindow_bus), "Mat %ux%u\n", rows, cols);
  std::fflush(QUARN(xwindow_bus));
}

void ElimProgress::row(UI32 done, UI32 to_reduce) {
  double percent = to_reduce ? 100.0 * done / to_reduce : 100.0;
  // The short-circuit keeps pipe_rows from advancing while the stream is closed.
  if (progress_stream_open() && (++pipe_rows % 10) == 0) {
    std::fprintf(QUARN(xwindow_bus), "%.3f\n", percent);
    std::fflush(QUARN(xwindow_bus));
  }
  if (want_state_percent && (++percent_rows % 64) == 0) QUARN(Stderr)("%.1f%%/", percent);
}

void ElimProgress::forward_done() {
  if (!progress_stream_open()) return;
  std::fputs("ok\n", QUARN(xwindow_bus));
  std::fflush(QUARN(xwindow_bus));
}

}  // namespace QUARN_NS
}  // namespace quarn
