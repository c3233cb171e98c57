// Reducing up to kLanes (64) consecutive rows to be reduced in one sweep
// over the columns.  Their 32-bit accumulators are interleaved, kLanes per
// column, so every pivot row met is decoded and read once for the group and
// added to all its rows, eight or sixteen rows per vector; in the matrices
// of the later steps most rows to be reduced need most of the same pivots
// (and most of them vanish).
//
// Each row ends exactly as the one-row reduction leaves it.  The fully
// reduced form of a row against a triangular set of pivots (zero in every
// pivot's leading column but its own) is unique, whatever the order of the
// eliminations and whether a pivot is itself fully reduced yet.  A row of
// the group that finds its leading column becomes a pivot there for the
// rows of the group after it, as it would for the rows after it one by one.
#include "linalg_lanes.h"

#include <algorithm>
#include <cstring>

#include "api.h"
#include "column_stream.h"
#include "linalg_width.h"
#include "messages.h"
#include "residues.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

namespace {

struct Group {
  Matrix_Row** M = nullptr;
  UI32 n = 0;     // rows in the group
  UI32 next = 0;  // results handed out so far
  I32 index[kLanes];
  Matrix_Row* result[kLanes];
};

Group group;
UI32* lanes = nullptr;  // kLanes accumulators per column (see lane_add)
UI32 wrap = 0;          // 2^32 mod p
LaneModulus modulus;    // the current prime, for the columns of the sweep

// A row can share a sweep unless the pivot of its leading column is a
// reducer later in the order, which only the rows after that reducer may
// use (and which the row would replace as the pivot of its column).
bool may_join(const I32* P, Matrix_Row** M, I32 i) { return P[M[i]->first_col] < i; }

// The rows from i on that sweep together: row i and the next rows to be
// reduced that may join, skipping the reducers between them.
void gather(const I32* P, Matrix_Row** M, UI32 r, I32 i) {
  group.M = M;
  group.n = 0;
  group.next = 0;
  for (UI32 j = (UI32)i; j < r && group.n < kLanes; j++) {
    if (!M[j]->origin_flag) continue;
    if (!may_join(P, M, (I32)j)) break;
    group.index[group.n++] = (I32)j;
  }
}

// The group's rows spread over the lanes, each from its own first column;
// the sweep starts at base, the smallest of them.
void expand(Matrix_Row** M, UI32 base, UI32 width) {
  std::memset(lanes, 0, sizeof(UI32) * kLanes * width);
  for (UI32 l = 0; l < group.n; l++) {
    Matrix_Row* row = M[group.index[l]];
    UI32* a = lanes + (std::size_t)kLanes * (row->first_col - base) + l;
    const Dom* r = row_coefs(row)[0];
    a[0] = r[0];
    walk_stream(row->stream, row->ncodes, [&](UI32 off, UI32 t) { a[(std::size_t)kLanes * off] = r[t]; });
  }
}

// Row b0 has just become the pivot of column j (value v0): the later rows
// of the group that hold that column are reduced by it, with b0's columns
// after j first reduced so that the products fit.
void eliminate_by_lane(UI32 b0, UI32 v0, const UI32* v, UI32 j, UI32 width) {
  UI32 p = current_prime();
  UI32 m[kLanes] = {};
  bool any = false;
  UI32 inv = 0;
  for (UI32 l = b0 + 1; l < group.n; l++) {
    if (!v[l]) continue;
    if (!any) inv = inv_Dom(v0, p);
    any = true;
    m[l] = (UI32)(((UI64)(p - v[l]) * inv) % p);
    lanes[(std::size_t)kLanes * j + l] = 0;
  }
  if (any) lanes_add_lane(lanes, b0, m, wrap, j + 1, width, modulus);
}

// One column of the sweep, at offset j from base: its entries reduced, then
// eliminated by the column's pivot, or the first row of the group still
// without a leading column that holds it becomes its pivot.
void sweep_column(I32* P, Matrix_Row** M, UI32 base, UI32 j, UI32 width, UI32* lead) {
  UI32* a = lanes + (std::size_t)kLanes * j;
  if (!lanes_residues(a, modulus)) return;
  UI32 col = base + j;
  I32 k = P[col];
  if (k >= 0) {
    UI32 p = modulus.p;
    UI32 m[kLanes];
    for (UI32 l = 0; l < kLanes; l++) {
      m[l] = a[l] ? p - a[l] : 0;
      a[l] = 0;
    }
    Matrix_Row* pivot = M[k];
    stream_axpy16_lanes(a, m, wrap, pivot->stream, row_coefs(pivot)[0], pivot->ncodes);
    return;
  }
  UI32 v[kLanes];
  std::memcpy(v, a, sizeof v);
  for (UI32 b0 = 0; b0 < group.n; b0++) {
    if (!v[b0] || lead[b0]) continue;
    lead[b0] = col;
    P[col] = group.index[b0];
    eliminate_by_lane(b0, v[b0], v, j, width);
    return;
  }
}

// Each row of the group as the one-row reduction leaves it: compacted from
// its leading column, or vanished.
void finish(Matrix_Row** M, UI32 base, const UI32* lead, UI64* line) {
  UI32 N = global_dim_M;
  for (UI32 l = 0; l < group.n; l++) {
    Matrix_Row* row = M[group.index[l]];
    mark_useless();
    if (!lead[l]) {
      vanish(row);
      group.result[l] = nullptr;
      continue;
    }
    row->first_col = lead[l];
    row->width = N - lead[l] + 1;
    const UI32* a = lanes + (std::size_t)kLanes * (lead[l] - base) + l;
    for (UI32 t = 0; t < row->width; t++) line[t] = a[(std::size_t)kLanes * t];
    group.result[l] = compact_result1(line, M, group.index[l], N);
  }
}

void reduce_group(I32* P, Matrix_Row** M, UI64* line) {
  UI32 base = M[group.index[0]]->first_col;
  for (UI32 l = 1; l < group.n; l++) base = std::min(base, M[group.index[l]]->first_col);
  UI32 width = global_dim_M - base + 1;
  wrap = (UI32)((UI64(1) << 32) % current_prime());
  modulus.set(current_prime());
  expand(M, base, width);
  UI32 lead[kLanes] = {};
  for (UI32 j = 0; j < width; j++) {
    if ((j & 255) == 0 && QUARN(stop_immediately)) break;
    sweep_column(P, M, base, j, width, lead);
  }
  if (QUARN(stop_immediately)) {
    for (UI32 l = 0; l < group.n; l++) {
      vanish(M[group.index[l]]);
      group.result[l] = nullptr;
    }
    return;
  }
  finish(M, base, lead, line);
}

// The backward pass on list[s..e), the rows from e on being done: their
// accumulators interleaved from base = list[s]'s first column, every
// leading column after base met in increasing order (those of list, which
// is in increasing first column) and eliminated from the rows before its
// own, which lie in the lanes before it.  A row of the block is added from
// its lane, a row after it along its stream.  False when the stop flag is
// seen (the rows of the block are then left as they were).
bool backward_block(Matrix_Row** list, UI32 s, UI32 e, UI32 count, UI32 ncols) {
  UI32 p = current_prime();
  UI32 base = list[s]->first_col, width = ncols - base + 1, n = e - s;
  std::memset(lanes, 0, sizeof(UI32) * kLanes * width);
  for (UI32 l = 0; l < n; l++) {
    Matrix_Row* row = list[s + l];
    if (row->kind != CODE_LZW) QUARN(Fatal)("code <> CODE_LZW");
    UI32* a = lanes + (std::size_t)kLanes * (row->first_col - base) + l;
    const Dom* r = row_coefs(row)[0];
    a[0] = r[0];
    walk_stream(row->stream, row->ncodes, [&](UI32 off, UI32 t) { a[(std::size_t)kLanes * off] = r[t]; });
  }
  for (UI32 j = s + 1; j < count; j++) {
    if ((j & 63) == 0 && QUARN(stop_immediately)) return false;
    Matrix_Row* S = list[j];
    UI32 pos = S->first_col - base;
    UI32* a = lanes + (std::size_t)kLanes * pos;
    if (!lanes_residues(a, modulus)) continue;
    UI32 m[kLanes] = {};
    if (j < e) {
      UI32 b = j - s;
      UI32 inv = a[b] == 1 ? 1 : inv_Dom(a[b], p);
      bool any = false;
      for (UI32 l = 0; l < b; l++) {
        if (!a[l]) continue;
        m[l] = (UI32)(((UI64)(p - a[l]) * inv) % p);
        a[l] = 0;
        any = true;
      }
      if (any) lanes_add_lane(lanes, b, m, wrap, pos + 1, width, modulus);
    } else {
      for (UI32 l = 0; l < kLanes; l++) {
        m[l] = a[l] ? p - a[l] : 0;
        a[l] = 0;
      }
      stream_axpy16_lanes(a, m, wrap, S->stream, row_coefs(S)[0], S->ncodes);
    }
  }
  if (QUARN(stop_immediately)) return false;
  // Each row from its lane: the residues, counted, then placed.
  UI32 nz[kLanes] = {};
  for (UI32 t = 0; t < width; t++) {
    const UI32* a = lanes + (std::size_t)kLanes * t;
    if (!lanes_residues(lanes + (std::size_t)kLanes * t, modulus)) continue;
    for (UI32 l = 0; l < n; l++) nz[l] += a[l] != 0;
  }
  std::size_t total = 0;
  for (UI32 l = 0; l < n; l++) total += nz[l];
  UI32* cols[kLanes];
  Dom* res[kLanes];
  UI32* scratch = column_scratch((UI32)(total ? total : 1));
  for (UI32 l = 0, at = 0; l < n; at += nz[l], l++) {
    cols[l] = scratch + at;
    res[l] = zalloc<Dom>(nz[l] ? nz[l] : 1);
  }
  UI32 k[kLanes] = {};
  for (UI32 t = 0; t < width; t++) {
    const UI32* a = lanes + (std::size_t)kLanes * t;
    for (UI32 l = 0; l < n; l++) {
      if (!a[l]) continue;
      res[l][k[l]] = (Dom)a[l];
      cols[l][k[l]++] = t - (list[s + l]->first_col - base);
    }
  }
  for (UI32 l = 0; l < n; l++) set_compacted(list[s + l], res[l], cols[l], nz[l], ncols);
  return true;
}

}  // namespace

void lanes_backward(Matrix_Row** list, UI32 count, UI32 ncols) {
  if (count < 2) return;
  wrap = (UI32)((UI64(1) << 32) % current_prime());
  modulus.set(current_prime());
  // The last row has nothing after it; the blocks cover list[0..count-1)
  // from the end, the first block reaching list[0] whatever count is.
  for (UI32 e = count - 1; e > 0;) {
    UI32 s = e > kLanes ? e - kLanes : 0;
    if (!backward_block(list, s, e, count, ncols)) return;
    e = s;
  }
}

void lanes_begin(UI32 N) {
  group = Group();
  lanes = lane_scratch((std::size_t)kLanes * (N ? N : 1));
}

bool lanes_reduce(I32* P, Matrix_Row** M, UI32 r, I32 i, UI64* line, Matrix_Row** result) {
  if (group.M == M && group.next < group.n && group.index[group.next] == i) {
    *result = group.result[group.next++];
    return true;
  }
  if (!may_join(P, M, i)) return false;
  gather(P, M, r, i);
  if (group.n < 2) {
    group.n = 0;
    return false;
  }
  reduce_group(P, M, line);
  *result = group.result[group.next++];
  return true;
}

}  // namespace QUARN_NS
}  // namespace quarn
