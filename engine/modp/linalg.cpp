// Reduction of an F4 matrix modulo the one 16-bit prime of the prime-field
// build.  Products of two residues fit in 32 bits, so rows are accumulated
// in 64-bit entries and a column is reduced only when it is reached.  Every
// new row is compacted back into the column stream as soon as it is reduced
// and made monic; a backward pass on the compacted rows then makes the new
// rows fully inter-reduced.
#include <algorithm>
#include <cstring>

#include "api.h"
#include "column_stream.h"
#include "linalg_common.h"
#include "linalg_kernels16.h"
#include "linalg_lanes.h"
#include "linalg_settings.h"
#include "linear_solve.h"
#include "matrix_rows.h"
#include "messages.h"
#include "residues.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

int want_no_renorm_cste = 0;
UI32 global_dim_M = 0;

namespace {

UI32 prime = 0;
Reducer16 reducer;
UI32 context_vectorize = 0;

inline UI32 red(UI64 v) { return reducer(v); }

}  // namespace

UI32 current_prime() { return prime; }

void context(UI32 i) {
  prime = QUARN(Primes)[i];
  reducer.set(prime);
  context_vectorize = i;
}

// Clears the row's width and writes its residues at the positions its
// stream gives, the first at entry 0.
void decompress_lzw(UI64* acc, Matrix_Row* row) {
  std::memset(acc, 0, sizeof(UI64) * row->width);
  const Dom* r = row_coefs(row)[0];
  acc[0] = r[0];
  walk_stream(row->stream, row->ncodes, [&](UI32 off, UI32 i) { acc[off] = r[i]; });
}

// Adds m * r for every term after the first, along the stream from acc.
void QUARN(lzw_basic_step_lin_d_2)(UI64* acc, UI32 m, const UI8* stream, const Dom* residues, UI32 ncodes) {
  stream_axpy16(acc, m, stream, residues, ncodes);
}

void basic_lin(UI64* acc, UI32 m, const Dom* residues, UI32 k) {
  for (UI32 j = k + 1; j-- > 0;) acc[j] += (UI64)(m * (UI32)residues[j]);
}

UI32 distrib_basic_step_d_1(UI64* acc, UI32 width, UI32 p) {
  if (width < 2) return 0;
  acc[0] = 0;
  for (UI32 t = 1; t < width; t++) {
    if (!acc[t]) continue;
    acc[t] = p == prime ? red(acc[t]) : acc[t] % p;
    if (acc[t]) return t;
  }
  return 0;
}

namespace {

inline void add_row(UI64* acc, UI32 m, Matrix_Row* pivot) {
  if (!m) return;
  if (pivot->dense)
    basic_lin(acc + 1, m, row_coefs(pivot)[0] + 1, pivot->width - 2);
  else
    QUARN(lzw_basic_step_lin_d_2)(acc, m, pivot->stream, row_coefs(pivot)[0], pivot->ncodes);
}

}  // namespace

void vanish(Matrix_Row* row) {
  row->first_col = 0;
  row->width = 0;
  row_coefs(row)[0] = nullptr;
}

UI64* reduction(I32* pivots, Matrix_Row* row, Matrix_Row** rows, I32 index, UI64* acc) {
  decompress_lzw(acc, row);
  for (;;) {
    I32 k = pivots[row->first_col];
    if (k < 0 || k >= index) break;
    if (QUARN(stop_immediately)) {
      vanish(row);
      return nullptr;
    }
    UI32 c = red(acc[0]);
    add_row(acc, c ? prime - c : 0, rows[k]);
    UI32 d = distrib_basic_step_d_1(acc, row->width, prime);
    if (d == 0) {
      vanish(row);
      return nullptr;
    }
    row->first_col += d;
    row->width -= d;
    acc += d;
  }
  pivots[row->first_col] = index;
  UI32 w = row->width;
  for (UI32 j = 1; j < w && !QUARN(stop_immediately); j++) {
    if (!acc[j]) continue;
    UI32 c = red(acc[j]);
    acc[j] = c;
    if (!c) continue;
    I32 k = pivots[row->first_col + j];
    if (k < 0 || k >= index) continue;
    acc[j] = 0;
    add_row(acc + j, prime - c, rows[k]);
  }
  if (QUARN(stop_immediately)) {
    vanish(row);
    return nullptr;
  }
  return acc;
}

// The nonzero entries of acc[0..width): their residues (a new array) and
// their positions.  With reduce, each entry is first reduced modulo p.
UI32 size_compact_row(Dom** residues, UI32* cols, UI64* acc, UI32 width, bool reduce) {
  UI32 nz = 0;
  for (UI32 t = 0; t < width; t++) {
    UI64 v = reduce ? red(acc[t]) : acc[t];
    if ((Dom)v) cols[nz++] = t;
  }
  Dom* r = zalloc<Dom>(nz ? nz : 1);
  for (UI32 i = 0; i < nz; i++) r[i] = (Dom)(reduce ? red(acc[cols[i]]) : acc[cols[i]]);
  *residues = r;
  return nz;
}

UI32 size_compact_row_long_Dom(Dom** residues, UI32* cols, UI64* acc, UI32 width) {
  return size_compact_row(residues, cols, acc, width, true);
}

void monic_d(Dom* residues, UI32 nz) {
  if (!nz || residues[0] == 1) return;
  UI32 inv = inv_Dom(residues[0], prime);
  for (UI32 i = 0; i < nz; i++) residues[i] = (Dom)((residues[i] * inv) % prime);
}

UI8* compress_lzw(const UI32* cols, UI32 nz, UI32* ncodes, UI32* nbytes) {
  UI32 cap = nz > 1 ? 5 * (nz - 1) : 1;
  UI8* s = static_cast<UI8*>(QUARN(alloc)(cap));
  *ncodes = encode_gaps(cols, nz, s, cap, nbytes);
  QUARN(realloca)(s, *nbytes ? *nbytes : 1, cap);
  return s;
}

void set_compacted(Matrix_Row* row, Dom* residues, const UI32* cols, UI32 nz, UI32 ncols) {
  UI32 ncodes, nbytes;
  row->stream = compress_lzw(cols, nz, &ncodes, &nbytes);
  row->ncodes = ncodes;
  row->nterms = nz;
  row->offsets = nullptr;
  row_coefs(row)[0] = residues;
  row->width = ncols - row->first_col + 1;
  row->dense = 0;
  row->kind = CODE_LZW;
}

// Re-encodes the row from the nonzero entries of acc over its width, made
// monic.
Matrix_Row* compact_result1(UI64* acc, Matrix_Row** rows, I32 index, UI32 ncols) {
  Matrix_Row* row = rows[index];
  UI32* cols = column_scratch(row->width ? row->width : 1);
  Dom* r;
  UI32 nz = size_compact_row(&r, cols, acc, row->width, false);
  if (!(nz == 1 && want_no_renorm_cste)) monic_d(r, nz);
  set_compacted(row, r, cols, nz, ncols);
  return row;
}

Dpol clone_lzw_ALGO_Dpol(Matrix_Row* row, const HashTable* T, UI32 k) {
  UI32 nt = row->nterms;
  Dpol p = new_Dpol_raw(nt);
  p->w[kNumber] = row->number;
  p->w[kNewMark] = row->mark;
  p->w[kOriginFlag] = row->origin_flag;
  p->w[kInputMark] = row->second_origin;
  const Dom* r = row_coefs(row)[0];
  if (nt) {
    p->monos[0] = T->s[T->slot_of_code[k]].mono - 1;
    coefs(p)[0][0] = r[0];
  }
  walk_stream(row->stream, row->ncodes, [&](UI32 off, UI32 i) {
    p->monos[i] = T->s[T->slot_of_code[k - off]].mono - 1;
    coefs(p)[0][i] = r[i];
  });
  return p;
}

void on_first_solve() {}

UI64* new_line(UI32 N) {
  global_dim_M = N;
  lanes_begin(N);
  return static_cast<UI64*>(QUARN(alloc64)(sizeof(UI64) * (N ? N : 1)));
}

Matrix_Row* reduce_new_row(I32* P, Matrix_Row** M, I32 i, UI64* line) {
  Matrix_Row* fresh;
  if (lanes_reduce(P, M, solve_rows, i, line, &fresh)) return fresh;
  UI64* a = reduction(P, M[i], M, i, line);
  mark_useless();
  return a ? compact_result1(a, M, i, global_dim_M) : nullptr;
}

// Largest leading monomials first; each row is reduced by the rows after it,
// kLanes rows at a time.
void backward_phase(Matrix_Row** list, UI32 count, UI32 ncols, UI64* /*acc*/) {
  if (!count) return;
  std::stable_sort(list, list + count, [](const Matrix_Row* a, const Matrix_Row* b) {
    if (a->first_col != b->first_col) return a->first_col < b->first_col;
    return a->number > b->number;
  });
  context(0);
  lanes_backward(list, count, ncols);
}

Dpol row_polynomial(Matrix_Row* row, const HashTable* T, UI32 k) { return clone_lzw_ALGO_Dpol(row, T, k); }

}  // namespace QUARN_NS
}  // namespace quarn
