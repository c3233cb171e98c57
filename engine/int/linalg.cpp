// Reduction of an F4 matrix modulo every prime of the batch.
//
// Rows are eliminated one at a time on a dense line of accumulators, one per
// column; products are added unreduced and a column is reduced only when it
// is examined.  Rows are reduced modulo the first prime first; only the rows
// that survive there are repeated for the other primes, several primes in
// one sweep where they can (linalg_primes.cpp).  The first pass of
// the multi-modular driver records which rows vanish, later passes replay it;
// the pass that checks the record tests the vanished rows all at once, and
// so does the second prime of a batch for the rows that the first prime
// found vanishing as it reduced them.
#include <algorithm>
#include <cstring>

#include "column_stream.h"
#include "linalg_common.h"
#include "linalg_kernels.h"
#include "linalg_lanes.h"
#include "linalg_primes.h"
#include "linear_solve.h"
#include "linalg_settings.h"
#include "matrix_rows.h"
#include "messages.h"
#include "residues.h"
#include "trace.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

PrimeContext ctx;
UI32 sparse_new_row_share = 2;

PrimeContext context_of(UI32 k) {
  PrimeContext c;
  c.p = QUARN(Primes)[k];
  c.inv = (UI32)((((UI64)1 << 32) - c.p) * ((UI64)1 << 32) / c.p);
  c.k = k;
  c.wrap = (~UI64(0) % c.p + 1) % c.p;
  return c;
}

void context(UI32 k) { ctx = context_of(k); }

namespace {

// Places a row's coefficients for the current prime on the accumulators,
// which are zero over the row's width: the line is cleared once per matrix,
// and every row leaves it zero again (a vanishing row reduces each of its
// columns to 0; the values of a new row are cleared as they are copied).
void expand_row(Acc* acc, Matrix_Row* row) {
  const Dom* c = row_coefs(row)[ctx.k];
  if (row->dense) {
    for (UI32 t = 0; t < row->width; t++) acc[t] = c[t];
    return;
  }
  acc[0] = c[0];
  walk_stream(row->stream, row->ncodes, [&](UI32 off, UI32 i) { acc[off] = c[i]; });
}

}  // namespace

// The offsets of a row's terms, decoded from its stream the first time the
// row serves as a pivot (pivots are used many times).
const UI32* row_offsets(Matrix_Row* row) {
  if (!row->offsets) {
    UI32* off = zalloc<UI32>(row->nterms);
    off[0] = 0;
    walk_stream(row->stream, row->ncodes, [&](UI32 o, UI32 i) { off[i] = o; });
    row->offsets = off;
  }
  return row->offsets;
}

namespace {

// Adds m times the pivot row M[j], without its leading term, from acc on.
inline void add_pivot(Acc* acc, UI32 m, Matrix_Row* pivot) {
  if (!m) return;
  const Dom* c = row_coefs(pivot)[ctx.k];
  if (pivot->dense) {
    if (pivot->width > 1) axpy(acc + 1, m, c + 1, pivot->width - 1);
  } else {
    axpy_sparse(acc, m, c, row_offsets(pivot), pivot->nterms);
  }
}

void zero_row(Matrix_Row* row) {
  row->first_col = 0;
  row->width = 0;
  row_coefs(row)[ctx.k] = nullptr;
}

// Checking a recorded trace without reducing the rows it says vanish.  A
// row that vanished in the recording pass only because of an unlucky prime
// is missing from the span of the matrix's other rows modulo a lucky one.
// The rows recorded as vanishing are added up, each times a pseudo-random
// multiplier, on a line of their own, and after the forward phase the sum
// is reduced by every pivot of the matrix (reducers and new rows).  The
// reduction is linear, and it leaves 0 for each row that lies in the span
// of the pivots, so the sum reduces to 0 when every such row does, and
// otherwise only when the multipliers fall on one hyperplane (about one
// chance in p).  When every such row lies in the span, the new rows, the
// reduced echelon form of that span, are those of the full reduction.  One
// reduction per matrix instead of one per vanishing row.
struct VanishCheck {
  Acc* line = nullptr;        // by absolute column, 1..N; null: not checking
  UI32 N = 0;
  bool used = false;          // some row was added
  I32* P = nullptr;           // the matrix's pivot table and rows
  Matrix_Row** M = nullptr;
  UI64 seed = 0x9E3779B97F4A7C15ull;
};
VanishCheck vanish;

// A multiplier in [1, p) (splitmix64).
UI32 next_multiplier() {
  UI64 z = (vanish.seed += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return 1 + (UI32)(z % (ctx.p - 1));
}

// Adds the current prime's residues of a row whose leading column is
// first_col (width columns), times a multiplier, to a line indexed by
// absolute column.
void add_to_line(Acc* line, Matrix_Row* row, UI32 first_col, UI32 width) {
  UI64 m = next_multiplier();
  Acc* a = line + first_col;
  const Dom* c = row_coefs(row)[ctx.k];
  if (row->dense) {
    for (UI32 t = 0; t < width; t++) acc_add(a[t], m * c[t]);
  } else {
    acc_add(a[0], m * c[0]);
    walk_stream(row->stream, row->ncodes, [&](UI32 off, UI32 i) { acc_add(a[off], m * c[i]); });
  }
}

// Reduces such a line by the pivots of the matrix, from the leftmost
// column on: false at a nonzero column that no row pivots.
bool line_reduces_to_zero(Acc* a, UI32 N) {
  for (UI32 col = 1; col <= N; col++) {
    if (!a[col]) continue;
    UI32 r = reduce_acc(a[col]);
    a[col] = 0;
    if (!r) continue;
    I32 j = vanish.P[col];
    if (j < 0) return false;
    add_pivot(a + col, ctx.p - r, vanish.M[j]);
  }
  return true;
}

// Adds a row recorded as vanishing to the check line.
void add_to_vanish_check(Matrix_Row* row) {
  add_to_line(vanish.line, row, row->first_col, row->width);
  vanish.used = true;
}

// A nonzero column left on the check line means that a recorded row did
// not vanish.
void verify_vanished_rows() {
  Acc* a = vanish.line;
  vanish.line = nullptr;
  if (!a || !vanish.used) return;
  context(0);
  if (!line_reduces_to_zero(a, vanish.N)) report_trace_mismatch(ctx.p);
}

// The rows that the first prime reduced itself and found vanishing, as
// they were before: the other primes of the batch never reduce them.  A
// row that vanishes modulo the first prime only leaves the matrix with a
// lower rank there than modulo the others, though the pivots have one
// shape for every prime (the other primes are made to give it).  After
// the forward phase the second prime checks them as the checked trace
// does: the rows, times multipliers, added on one line and reduced by the
// pivots.  A column left that no row pivots shows a higher rank modulo
// that prime, which the rank over the rationals bounds: the first prime
// is unlucky.  (One prime is enough to catch a first prime that is
// unlucky alone; checking with every prime of a large batch would cost
// the first pass a sixth more.)
struct VanishedRow {
  Matrix_Row* row;
  UI32 first_col, width;
};
struct VanishedRows {
  VanishedRow* rows = nullptr;  // null: not kept
  UI32 count = 0;
  Acc* line = nullptr;  // by absolute column, 1..N
  UI32 N = 0;
};
VanishedRows vanished;

void keep_vanished_row(Matrix_Row* row, const Matrix_Row& kept) {
  if (vanished.rows && !QUARN(stop_immediately)) vanished.rows[vanished.count++] = {row, kept.first_col, kept.width};
}

void verify_rows_vanished_for_the_first_prime() {
  if (!vanished.rows || !vanished.count || unlucky_prime || QUARN(stop_immediately)) return;
  context(1);
  for (UI32 x = 0; x < vanished.count; x++) {
    const VanishedRow& v = vanished.rows[x];
    add_to_line(vanished.line, v.row, v.first_col, v.width);
  }
  if (!line_reduces_to_zero(vanished.line, vanished.N))
    note_unlucky_prime(QUARN(Primes)[0], "Mauvais nombre premier p=%u\n", QUARN(Primes)[0]);
  context(0);
}

}  // namespace

void QUARN(lzw_basic_step_lin_d_2)(Acc* acc, UI32 m, const UI8* stream, const Dom* coef, UI32 count) {
  walk_stream(stream, count, [&](UI32 off, UI32 i) { acc_add(acc[off], (UI64)m * coef[i]); });
}

namespace {

bool consult_trace() { return ctx.k == 0 && simul_write != kTraceRecord && !want_ignore_simulin; }

// Compares a row that the first prime reduced with its record (expected:
// the recorded width, 0 for a vanishing row; width 0 when the row
// vanished).  Every prime of the recording batch gave the record, and the
// rank modulo a prime never passes the rank over the rationals: a row that
// vanishes, or leads further right, than recorded shows this prime
// unlucky; one that leads further left, or a row past the end of the
// record, shows the record wrong.
void compare_with_record(UI32 expected, UI32 width) {
  if (trace_exhausted || width > expected)
    report_trace_mismatch(ctx.p);
  else if (width < expected)
    report_lower_row(ctx.p);
}

// Row i as its group's sweep left it, with the trace consulted or written
// as the one-row reduction does: its residues on the line, or null.
Acc* take_from_group(Matrix_Row* row, I32 i, const LaneRow& g, Acc* line, I32* P) {
  bool consult = consult_trace();
  UI32 expected = consult ? next_syz_non_zero(0) : 1;
  if (!g.lead) {
    if (consult && !g.stopped) compare_with_record(expected, 0);
    zero_row(row);
    simul_out("*", 0, ctx.k);
    return nullptr;
  }
  UI32 w = row->width - (g.lead - row->first_col);
  row->first_col = g.lead;
  row->width = w;
  P[g.lead] = i;
  if (consult) compare_with_record(expected, w);
  simul_out("+", w, ctx.k);
  lanes_copy_row(line, w);
  return line;
}

}  // namespace

// One row for the current prime: returns its pivot accumulator, or null when
// it reduces to zero.  The first prime consults the trace: rows known to
// vanish are not computed (in check mode they go to the check of the
// matrix's vanished rows), the others are compared with the trace.
Acc* reduction(I32* P, Matrix_Row* row, Matrix_Row** M, I32 i, Acc* acc) {
  bool consult = consult_trace();
  UI32 expected = 1;
  if (consult) {
    expected = next_syz_non_zero(0);
    if (expected == 0) {
      if (vanish.line) add_to_vanish_check(row);
      zero_row(row);
      return nullptr;
    }
  }
  expand_row(acc, row);
  UI32 c = row->first_col;
  UI32 w = row->width;
  for (;;) {
    I32 j = P[c];
    if (j < 0 || j >= i) break;
    if (QUARN(stop_immediately)) {
      zero_row(row);
      simul_out("*", 0, ctx.k);
      return nullptr;
    }
    UI32 a = reduce_acc(acc[0]);
    add_pivot(acc, a ? ctx.p - a : 0, M[j]);
    UI32 d = distrib_basic_step_d_1(acc, w);
    if (d == 0) {
      if (consult) compare_with_record(expected, 0);
      zero_row(row);
      simul_out("*", 0, ctx.k);
      return nullptr;
    }
    c += d;
    w -= d;
    acc += d;
  }
  row->first_col = c;
  row->width = w;
  P[c] = i;
  if (consult) compare_with_record(expected, w);
  simul_out("+", w, ctx.k);
  for (UI32 t = 1; t < w && !QUARN(stop_immediately); t++) {
    if (!acc[t]) continue;
    UI32 a = reduce_acc(acc[t]);
    acc[t] = a;
    if (!a) continue;
    I32 j = P[c + t];
    if (j < 0 || j >= i) continue;
    acc[t] = 0;
    add_pivot(acc + t, ctx.p - a, M[j]);
  }
  return acc;
}

namespace {

// The columns a new row i can still hold once reduced: its leading column
// and every column that no earlier row pivots.  The reduction leaves the
// others zero modulo every prime.  Offsets from the leading column,
// ascending, in the step's zone; null when they are too many for the sparse
// form to pay (the row then stays dense: adding a dense row is faster).
UI32* surviving_columns(const I32* P, I32 i, UI32 first, UI32 w, UI32* count) {
  UI32* cols = zalloc<UI32>(w);
  UI32 n = 0;
  cols[n++] = 0;
  for (UI32 t = 1; t < w; t++) {
    I32 j = P[first + t];
    if (j < 0 || j >= i) cols[n++] = t;
  }
  if (n > w / sparse_new_row_share) {
    QUARN(realloca)(cols, 0, sizeof(UI32) * w);
    return nullptr;
  }
  QUARN(realloca)(cols, sizeof(UI32) * n, sizeof(UI32) * w);
  *count = n;
  return cols;
}

// Makes one prime's residues of a new row monic.
void make_monic(Dom* c, UI32 n) {
  if (c[0] == 0) QUARN(Fatal)("non inversible pour p=%lu!\n", (unsigned long)ctx.p);
  UI32 inv = inv_Dom(c[0], ctx.p);
  for (UI32 x = 0; x < n; x++)
    if (c[x]) {
      UI64 prod = (UI64)c[x] * inv;
      c[x] = gmp_normal2((UI32)(prod >> 32), (UI32)prod, ctx.p, ctx.inv);
    }
}

// Row i, put back as it was before its reduction, reduced alone for prime
// k: it must give the first prime's shape (leading column first, width w).
// When it does not, one of the two primes is unlucky for the row: over the
// rationals the row reduces to something nonzero whose leading column is
// never further right than modulo a prime.  Prime k is unlucky when the row
// vanishes or leads further right modulo it, the first prime otherwise.
// That prime is noted for the driver, which runs the pass again without
// it, and null is returned: the row keeps the first prime's shape, and
// the pass goes on (its results are dropped).
Acc* reduce_for_prime(I32* P, Matrix_Row** M, I32 i, Acc* line, const Matrix_Row& kept, UI32 k, UI32 first,
                      UI32 w) {
  Matrix_Row* row = M[i];
  row->first_col = kept.first_col;
  row->width = kept.width;
  row->dense = kept.dense;
  row->ncodes = kept.ncodes;
  context(k);
  Acc* a = reduction(P, row, M, i, line);
  if (a && row->width == w && row->first_col == first) return a;
  // (An interrupted reduction is no sign of an unlucky prime.)
  if (!a && !QUARN(stop_immediately)) note_unlucky_prime(ctx.p, "Mauvais nombre premier p=%u\n", ctx.p);
  if (a) {
    note_unlucky_prime(row->first_col > first ? ctx.p : QUARN(Primes)[0], "Cas complique line %d for p[%d]=%u\n",
                       (int)i, (int)k, ctx.p);
    // The line is zero again, and so is the pivot entry this prime took: a
    // row stops only at a column that no earlier row pivots, and no later
    // row starts right of where this one started.
    std::memset(a, 0, sizeof(Acc) * row->width);
    if (row->first_col != first) P[row->first_col] = -1;
  }
  row->first_col = first;
  row->width = w;
  return nullptr;
}

// Prime 0's residues of a row whose reduction modulo prime k was unlucky,
// taken as prime k's (n entries, the leading one nonzero), so that the
// pass goes on with one shape for every prime.
void borrow_residues(Matrix_Row* row, UI32 k, UI32 n) {
  const Dom* from = row_coefs(row)[0];
  Dom* c = zalloc<Dom>((n + 1) & ~UI32(1));
  UI32 p = QUARN(Primes)[k];
  for (UI32 x = 0; x < n; x++) c[x] = (Dom)(from[x] % p);
  if (c[0] == 0) c[0] = 1;
  row_coefs(row)[k] = c;
}

// Prime k's residues of the reduced row (value(x) at offset x from its
// leading column) as a new array, at the surviving columns cols[0..n) or
// over the whole width w, made monic.
template <class Value>
void keep_residues(Matrix_Row* row, UI32 k, const UI32* cols, UI32 n, UI32 w, Value value) {
  Dom* c = zalloc<Dom>((n + 1) & ~UI32(1));
  if (cols)
    for (UI32 x = 0; x < n; x++) c[x] = value(cols[x]);
  else
    for (UI32 x = 0; x < w; x++) c[x] = value(x);
  row_coefs(row)[k] = c;
  context(k);
  if (!(want_ignore_cste && w == 1) && c[0] != 1) make_monic(c, n);
}

// Row i, reduced for prime 0 (its residues on a), taken through the other
// primes of the batch, several at a time where they can share a sweep and
// one at a time otherwise: each must give the same shape.  Its residues
// become one array per prime, made monic: dense over its width, or only at
// its surviving columns (the row then serves as a pivot in the sparse form,
// offsets and residues).  Every accumulator of the reduced row already
// holds a residue, and is cleared once read.
void repeat_for_every_prime(I32* P, Matrix_Row** M, I32 i, Acc* line, Acc* a, const Matrix_Row& kept) {
  Matrix_Row* row = M[i];
  UI32 np = QUARN(vectorize);
  UI32 w = row->width;
  UI32 first = row->first_col;
  UI32 n = w;
  UI32* cols = surviving_columns(P, i, first, w, &n);
  keep_residues(row, 0, cols, n, w, [a](UI32 x) { return (Dom)a[x]; });
  std::memset(a, 0, sizeof(Acc) * w);
  for (UI32 k = 1; k < np;) {
    UI32 take = std::min(std::min(prime_lanes, kPrimeLanes), np - k);
    if (primes_sweep(P, M, i, kept, k, take, first)) {
      const Acc* lanes = primes_from_lead();
      for (UI32 l = 0; l < take; l++)
        keep_residues(row, k + l, cols, n, w, [lanes, l](UI32 x) { return (Dom)lanes[(std::size_t)kPrimeLanes * x + l]; });
      primes_clear(cols, cols ? n : w);
      k += take;
      continue;
    }
    Acc* b = reduce_for_prime(P, M, i, line, kept, k, first, w);
    if (b) {
      keep_residues(row, k, cols, n, w, [b](UI32 x) { return (Dom)b[x]; });
      std::memset(b, 0, sizeof(Acc) * w);
    } else {
      borrow_residues(row, k, n);
    }
    k++;
  }
  row->dense = cols == nullptr;
  if (cols) {
    row->offsets = cols;
    row->nterms = n;
  }
  context(0);
}

}  // namespace

void on_first_solve() {
  context(0);
  simul_string_index = 0;
}

Acc* new_line(UI32 N) {
  Acc* line = static_cast<Acc*>(QUARN(alloc64)(sizeof(Acc) * (N ? N : 1)));
  std::memset(line, 0, sizeof(Acc) * (N ? N : 1));
  vanish.line = nullptr;
  if (simul_write == kTraceCheck && !want_ignore_simulin) {
    vanish.line = static_cast<Acc*>(QUARN(alloc64)(sizeof(Acc) * (N + 1)));
    std::memset(vanish.line, 0, sizeof(Acc) * (N + 1));
    vanish.N = N;
    vanish.used = false;
  }
  vanished = VanishedRows();
  if (QUARN(vectorize) > 1 && (simul_write == kTraceRecord || want_ignore_simulin)) {
    vanished.rows = zalloc<VanishedRow>(solve_rows ? solve_rows : 1);
    vanished.line = static_cast<Acc*>(QUARN(alloc64)(sizeof(Acc) * (N + 1)));
    std::memset(vanished.line, 0, sizeof(Acc) * (N + 1));
    vanished.N = N;
  }
  lanes_begin(N);
  return line;
}

Matrix_Row* reduce_new_row(I32* P, Matrix_Row** M, I32 i, Acc* line) {
  vanish.P = P;
  vanish.M = M;
  Matrix_Row kept = *M[i];
  LaneRow g;
  Acc* a = lanes_take(P, M, solve_rows, i, consult_trace(), &g) ? take_from_group(M[i], i, g, line, P)
                                                                 : reduction(P, M[i], M, i, line);
  if (!a) {
    keep_vanished_row(M[i], kept);
    return nullptr;
  }
  repeat_for_every_prime(P, M, i, line, a, kept);
  return M[i];
}

namespace {

// The line over a new row's width holds its residues for the current prime.
void spread_row(Acc* line, const Matrix_Row* R, const Dom* D) {
  if (R->dense) {
    for (UI32 x = 0; x < R->width; x++) line[x] = D[x];
    return;
  }
  std::memset(line, 0, sizeof(Acc) * R->width);
  for (UI32 x = 0; x < R->nterms; x++) line[R->offsets[x]] = D[x];
}

// The row's residues back from the line.
void gather_row(const Acc* line, const Matrix_Row* R, Dom* D) {
  if (R->dense) {
    for (UI32 x = 0; x < R->width; x++) D[x] = (Dom)reduce_acc(line[x]);
    return;
  }
  for (UI32 x = 0; x < R->nterms; x++) D[x] = (Dom)reduce_acc(line[R->offsets[x]]);
}

}  // namespace

// Inter-reduces the new rows, prime by prime: each row, from the last but
// one up, loses the leading columns of the rows after it.  A row's residues
// are spread over the line; a sparse row's surviving columns hold every
// column a later row can reach (a row made later pivots no fewer columns).
void backward_phase(Matrix_Row** rows, UI32 nrows, UI32 /*N*/, Acc* line) {
  verify_vanished_rows();
  verify_rows_vanished_for_the_first_prime();
  UI32 np = QUARN(vectorize);
  std::stable_sort(rows, rows + nrows,
                   [](const Matrix_Row* a, const Matrix_Row* b) { return a->first_col < b->first_col; });
  for (UI32 k = np; nrows > 1 && k-- > 0 && !QUARN(stop_immediately);) {
    context(k);
    for (UI32 ri = nrows - 1; ri-- > 0 && !QUARN(stop_immediately);) {
      Matrix_Row* R = rows[ri];
      Dom* D = row_coefs(R)[k];
      spread_row(line, R, D);
      bool touched = false;
      for (UI32 si = ri + 1; si < nrows; si++) {
        Matrix_Row* S = rows[si];
        UI32 off = S->first_col - R->first_col;
        UI32 a = reduce_acc(line[off]);
        line[off] = 0;
        if (a) {
          add_pivot(line + off, ctx.p - a, S);
          touched = true;
        }
      }
      if (touched) gather_row(line, R, D);
    }
  }
  context(0);
}

Dpol row_polynomial(Matrix_Row* row, const HashTable* T, UI32 k) {
  return row->dense ? clone_dense_row(row, T, k) : clone_sparse_row(row, T, k);
}

}  // namespace QUARN_NS
}  // namespace quarn
