// The reduction of an F4 matrix, as both builds run it: sort the rows,
// register the reducers as pivots, reduce every row to be reduced by the
// pivots before it (forward phase), inter-reduce the new rows (backward
// phase), and turn them into polynomials.  How a row is reduced and kept,
// how the new rows are inter-reduced and what a line of accumulators is
// belong to each build (linalg_width.h).
#include "lead_bound.h"
#include "linalg_common.h"
#include "linalg_settings.h"
#include "linear_solve.h"
#include "messages.h"
#include "symbolic.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

UI32 solve_rows = 0;

namespace {

bool first_solve = true;
ElimProgress progress;

// The forward phase: each row to be reduced, in order, reduced by the
// pivots before it; the rows that do not vanish are kept in `kept`, and
// after most_new of them the others are taken as vanished.  With
// want_aggressive, a run of more than want_aggressive2 vanishing rows stops
// the phase.  Returns false when the stop flag is seen.
bool forward_phase(I32* P, Matrix_Row** M, UI32 r, UI32 t, LineEntry* line, Matrix_Row** kept, UI32* count,
                   UI32 most_new) {
  UI32 done = 0;
  I32 zero_run = 0;
  for (UI32 i = 0; i < r; i++) {
    Matrix_Row* row = M[i];
    if (!row->origin_flag) continue;
    progress.row(done++, t);
    Matrix_Row* fresh = *count < most_new ? reduce_new_row(P, M, (I32)i, line) : nullptr;
    if (fresh) {
      zero_run = 0;
      kept[(*count)++] = fresh;
    } else if (want_aggressive) {
      if (zero_run >= want_aggressive2) {
        QUARN(Stderr)("!/%d/", (int)i);
        return !QUARN(stop_immediately);
      }
      zero_run++;
    }
    if (QUARN(stop_immediately)) return false;
  }
  return true;
}

}  // namespace

UI32 linear_solve(Matrix_Row** M, UI32 r, UI32 N, UI32 t, Dpol* out, const HashTable* T,
                  const GC_State* outputs_at, UI32 most_new) {
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  sort_rows_for_elimination(M, r);
  // With a bound on the new pivots, the rows left when it is reached are
  // not reduced: the order that reaches it soonest.
  if (most_new != kNoLeadBound) reducers_then_largest_leads(M, r);
  solve_rows = r;
  if (first_solve) {
    first_solve = false;
    on_first_solve();
    QUARN(Stderr)("COMPACT_NEW_LINES=%d BACKWARD=%d\n", kCompactNewLines, 1);
  }
  I32* P = reducer_pivot_table(M, r, N);
  Matrix_Row** rows = zalloc<Matrix_Row*>(t ? t : 1);
  UI32 count = 0;
  LineEntry* line = new_line(N);
  progress.matrix(r, N);
  context(0);
  if (QUARN(stop_immediately) || !forward_phase(P, M, r, t, line, rows, &count, most_new)) {
    QUARN(restore_GC_state)(&mark);
    return 0;
  }
  progress.forward_done();
  backward_phase(rows, count, N, line);
  // The polynomials are made in zone 2: they outlive the step's memory.
  QUARN(swap_zone)();
  if (outputs_at) QUARN(restore_GC_state)(outputs_at);
  for (UI32 i = 0; i < count; i++) out[i] = row_polynomial(rows[i], T, N - rows[i]->first_col);
  QUARN(swap_zone)();
  if (want_state_percent) QUARN(Stderr)("100%%/");
  QUARN(restore_GC_state)(&mark);
  return count;
}

}  // namespace QUARN_NS
}  // namespace quarn

QUARN_EXPORT quarn::UI32 QUARN(LINEAR_solve)(quarn::Matrix_Row** M, quarn::UI32 r, quarn::UI32 N, quarn::UI32 t,
                                             quarn::Dpol* out, const quarn::HashTable* T) {
  return quarn::linear_solve(M, r, N, t, out, T);
}
