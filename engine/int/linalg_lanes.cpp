// Reducing up to kLaneRows consecutive rows to be reduced, modulo the first
// prime of the batch, in one sweep over the columns.  Their accumulators are
// interleaved, kLaneRows per column, so that every pivot met is read once
// for the group and added to all its rows; in the later matrices most rows
// to be reduced need most of the same pivots, and most of them vanish.
//
// Each row ends as the one-row reduction leaves it.  The fully reduced form
// of a row against a set of pivots with distinct leading columns (zero in
// every one of those columns) is unique, whatever the order of the
// eliminations.  A row of the group that finds its leading column becomes
// the pivot there for the rows of the group after it, as it would for the
// rows after it one by one.  The rows are sorted by leading column, largest
// first, so every pivot at a column a row holds precedes it, except a
// reducer at the row's own leading column; such a row stays out of groups.
#include "linalg_lanes.h"

#include <cstdlib>
#include <cstring>

#include "column_stream.h"
#include "linalg_common.h"
#include "linalg_settings.h"
#include "messages.h"
#include "residues.h"
#include "trace.h"

namespace quarn {
inline namespace QUARN_NS {

UI32 lane_rows = kLaneRows;
UI32 lane_min_rows = 2;

namespace {

struct Group {
  Matrix_Row** M = nullptr;
  UI32 n = 0;     // rows in the group
  UI32 next = 0;  // rows handed out so far
  UI32 base = 0;  // the first column of the sweep
  bool stopped = false;
  I32 index[kLaneRows];
  UI32 lead[kLaneRows];
};

Group group;
LaneBuffer lanes;  // kLaneRows accumulators per column, from group.base

inline Acc* column(UI32 col) { return lanes.data + (std::size_t)kLaneRows * (col - group.base); }

// Row i can share a sweep unless its leading column belongs to a reducer
// later in the order, or its leading residue is 0 with no pivot there (the
// one-row reduction then keeps that column as its leading one).
bool may_join(const I32* P, Matrix_Row** M, I32 i) {
  Matrix_Row* row = M[i];
  I32 j = P[row->first_col];
  if (j >= i) return false;
  return j >= 0 || row_coefs(row)[0][0] != 0;
}

// The rows from i on that sweep together: row i and the next rows to be
// reduced that may join, past the reducers and the rows the trace says
// vanish.  The trace is read ahead and put back where it was.
void gather(const I32* P, Matrix_Row** M, UI32 r, I32 i, bool consult) {
  std::size_t mark = simul_string_index;
  group.M = M;
  group.n = 0;
  group.next = 0;
  UI32 most = lane_rows < kLaneRows ? lane_rows : kLaneRows;
  for (UI32 j = (UI32)i; j < r && group.n < most; j++) {
    if (!M[j]->origin_flag) continue;
    if (consult && next_syz_non_zero(0) == 0) continue;
    if (!may_join(P, M, (I32)j)) break;
    group.index[group.n++] = (I32)j;
  }
  simul_string_index = mark;
}

void expand(Matrix_Row** M, const I32* idx, UI32 n, UI32 width) {
  std::memset(lanes.data, 0, sizeof(Acc) * kLaneRows * width);
  for (UI32 l = 0; l < n; l++) {
    Matrix_Row* row = M[idx[l]];
    Acc* a = column(row->first_col) + l;
    const Dom* c = row_coefs(row)[0];
    if (row->dense) {
      for (UI32 t = 0; t < row->width; t++) a[(std::size_t)kLaneRows * t] = c[t];
      continue;
    }
    a[0] = c[0];
    walk_stream(row->stream, row->ncodes, [&](UI32 off, UI32 t) { a[(std::size_t)kLaneRows * off] = c[t]; });
  }
}

// Adds pivot row R times m[l] to every lane, from its leading column col.
void add_pivot_lanes(UI32 col, const UI64* m, Matrix_Row* R) {
  const Dom* c = row_coefs(R)[0];
  if (R->dense)
    lane_axpy(column(col), m, c, nullptr, R->width, ctx.wrap);
  else
    lane_axpy(column(col), m, c, row_offsets(R), R->nterms, ctx.wrap);
}

// Lane b0 has just become the pivot of column col (residue v0): the later
// lanes holding that column are reduced by it, with b0's later columns
// reduced first so that the products fit.
void eliminate_by_lane(UI32 b0, UI32 v0, const UI32* v, UI32 n, UI32 col, UI32 last) {
  UI64 m[kLaneRows] = {};
  bool any = false;
  UI32 inv = 0;
  Acc* a = column(col);
  for (UI32 l = b0 + 1; l < n; l++) {
    if (!v[l]) continue;
    if (!any) inv = inv_Dom(v0, ctx.p);
    any = true;
    m[l] = (UI64)(ctx.p - v[l]) * inv % ctx.p;
    a[l] = 0;
  }
  if (!any) return;
  for (UI32 t = col + 1; t <= last; t++) {
    Acc* b = column(t);
    if (!b[b0]) continue;
    UI64 y = reduce_acc(b[b0]);
    b[b0] = y;
    for (UI32 l = b0 + 1; l < n; l++) acc_add(b[l], m[l] * y);
  }
}

// One column: its entries reduced, then eliminated by the column's pivot,
// or the first lane without a leading column that holds it takes it.
void sweep_column(I32* P, Matrix_Row** M, const I32* idx, UI32 n, UI32 col, UI32 last, UI32* lead) {
  Acc* a = column(col);
  Acc any = 0;
  for (UI32 l = 0; l < n; l++) any |= a[l];
  if (!any) return;
  UI32 v[kLaneRows];
  for (UI32 l = 0; l < n; l++) v[l] = a[l] ? reduce_acc(a[l]) : 0;
  I32 k = P[col];
  if (k >= 0) {
    UI64 m[kLaneRows] = {};
    UI64 used = 0;
    for (UI32 l = 0; l < n; l++) {
      m[l] = v[l] ? ctx.p - v[l] : 0;
      used |= m[l];
      a[l] = 0;
    }
    if (used) add_pivot_lanes(col, m, M[k]);
    return;
  }
  for (UI32 l = 0; l < n; l++) a[l] = v[l];
  for (UI32 b0 = 0; b0 < n; b0++) {
    if (!v[b0] || lead[b0]) continue;
    lead[b0] = col;
    P[col] = idx[b0];
    eliminate_by_lane(b0, v[b0], v, n, col, last);
    return;
  }
}

}  // namespace

namespace {

// The rows idx[0..n) of M, in order, reduced together by the pivots of P
// and by each other; lead[l] their leading columns (0: vanished).  False
// when the stop flag ended it.
bool lanes_sweep(I32* P, Matrix_Row** M, const I32* idx, UI32 n, UI32* lead) {
  UI32 last = M[idx[0]]->first_col + M[idx[0]]->width - 1;
  group.base = M[idx[n - 1]]->first_col;
  UI32 width = last - group.base + 1;
  lanes.room((std::size_t)kLaneRows * width);
  expand(M, idx, n, width);
  for (UI32 l = 0; l < n; l++) lead[l] = 0;
  for (UI32 col = group.base; col <= last; col++) {
    if (((col - group.base) & 255) == 0 && QUARN(stop_immediately)) return false;
    sweep_column(P, M, idx, n, col, last, lead);
  }
  return true;
}

}  // namespace

void LaneBuffer::room(std::size_t n) {
  if (n <= size) return;
  std::free(data);
  std::size_t bytes = (sizeof(Acc) * n + 63) & ~std::size_t(63);
  data = static_cast<Acc*>(std::aligned_alloc(64, bytes));
  if (!data) QUARN(Fatal)("pas assez de memoire\n");
  std::memset(data, 0, bytes);
  size = n;
}

void lanes_begin(UI32 /*N*/) { group = Group(); }

bool lanes_take(I32* P, Matrix_Row** M, UI32 r, I32 i, bool consult, LaneRow* out) {
  if (group.M == M && group.next < group.n) {
    if (group.index[group.next] != i) return false;  // a row the trace says vanishes
    UI32 l = group.next++;
    *out = {group.lead[l], group.stopped};
    return true;
  }
  if (!lane_rows || want_aggressive || !may_join(P, M, i)) return false;
  gather(P, M, r, i, consult);
  if (group.n < lane_min_rows || group.n == 0) {
    group.n = 0;
    return false;
  }
  group.stopped = !lanes_sweep(P, M, group.index, group.n, group.lead);
  if (group.stopped)
    for (UI32 l = 0; l < group.n; l++) group.lead[l] = 0;
  if (group.index[0] != i) return false;  // row i vanishes by the trace; the group starts after it
  UI32 l = group.next++;
  *out = {group.lead[l], group.stopped};
  return true;
}

void lanes_copy_row(Acc* line, UI32 w) {
  UI32 l = group.next - 1;
  const Acc* a = column(group.lead[l]) + l;
  for (UI32 t = 0; t < w; t++) line[t] = a[(std::size_t)kLaneRows * t];
}

}  // namespace QUARN_NS
}  // namespace quarn
