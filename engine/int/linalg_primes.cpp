// Reducing one row modulo several primes of the batch in one sweep over its
// columns, once the first prime has reduced it.  The row's accumulators for
// kPrimeLanes primes are interleaved, kPrimeLanes per column, so that each
// pivot met is decoded once and its residues for all those primes added
// together.  The pivots are the same for every prime: the first prime fixed
// the row's shape, and every prime must give it.
//
// Each prime's row ends as the one-prime reduction leaves it.  The columns
// are taken left to right; a column's value is final once every pivot to
// its left has been added, and it is then reduced to its residue and either
// eliminated by the earlier row that pivots it or kept.  The fully reduced
// form of a row against pivots with distinct leading columns is unique,
// whatever the order of the eliminations.
#include "linalg_primes.h"

#include <cstdlib>
#include <cstring>

#include "column_stream.h"
#include "linalg_lanes.h"

namespace quarn {
inline namespace QUARN_NS {

UI32 prime_lanes = kPrimeLanes;

namespace {

struct Sweep {
  UI32 k0 = 0, n = 0;  // the primes k0..k0+n-1 of the batch
  UI32 base = 0;       // the row's first column before its reduction
  UI32 lead = 0;       // its leading column after it
  UI32 p[kPrimeLanes], inv[kPrimeLanes];
  UI64 wrap[kPrimeLanes];
};

Sweep sweep;
LaneBuffer lanes;  // kPrimeLanes accumulators per column, from sweep.base; zero between rows

inline Acc* column(UI32 col) { return lanes.data + (std::size_t)kPrimeLanes * (col - sweep.base); }

// Lanes past the sweep's primes take the first one's context and residue
// arrays, with multiplier 0: they stay zero.
inline UI32 prime_of_lane(UI32 l) { return sweep.k0 + (l < sweep.n ? l : 0); }

void start(UI32 k0, UI32 n, UI32 base, UI32 lead) {
  sweep.k0 = k0;
  sweep.n = n;
  sweep.base = base;
  sweep.lead = lead;
  for (UI32 l = 0; l < kPrimeLanes; l++) {
    PrimeContext c = context_of(prime_of_lane(l));
    sweep.p[l] = c.p;
    sweep.inv[l] = c.inv;
    sweep.wrap[l] = c.wrap;
  }
}

// The row's residues for the sweep's primes onto the accumulators.
void expand(const Matrix_Row& kept, Dom* const* coefs) {
  for (UI32 l = 0; l < sweep.n; l++) {
    const Dom* c = coefs[sweep.k0 + l];
    Acc* a = column(kept.first_col) + l;
    if (kept.dense) {
      for (UI32 t = 0; t < kept.width; t++) a[(std::size_t)kPrimeLanes * t] = c[t];
      continue;
    }
    a[0] = c[0];
    walk_stream(kept.stream, kept.ncodes, [&](UI32 off, UI32 t) { a[(std::size_t)kPrimeLanes * off] = c[t]; });
  }
}

// Adds pivot row R times m[l] to every lane, from its leading column col on.
void add_pivot(UI32 col, const UI64* m, Matrix_Row* R) {
  const Dom* c[kPrimeLanes];
  Dom** rc = row_coefs(R);
  for (UI32 l = 0; l < kPrimeLanes; l++) c[l] = rc[prime_of_lane(l)];
  if (R->dense) {
    if (R->width > 1) prime_lane_axpy(column(col), m, c, nullptr, R->width, sweep.wrap);
  } else {
    prime_lane_axpy(column(col), m, c, row_offsets(R), R->nterms, sweep.wrap);
  }
}

// One column: its entries reduced, then eliminated by its pivot, or kept.
// False when a prime holds a column left of the leading one that no pivot
// clears (its leading column would differ).
bool sweep_column(const I32* P, Matrix_Row** M, I32 i, UI32 col) {
  Acc* a = column(col);
  Acc any = 0;
  for (UI32 l = 0; l < kPrimeLanes; l++) any |= a[l];
  if (!any) return true;
  UI32 v[kPrimeLanes];
  for (UI32 l = 0; l < kPrimeLanes; l++) v[l] = a[l] ? reduce_acc_mod(a[l], sweep.p[l], sweep.inv[l]) : 0;
  I32 j = P[col];
  if (j >= 0 && j < i) {
    UI64 m[kPrimeLanes];
    UI64 used = 0;
    for (UI32 l = 0; l < kPrimeLanes; l++) {
      m[l] = v[l] ? sweep.p[l] - v[l] : 0;
      used |= m[l];
      a[l] = 0;
    }
    if (used) add_pivot(col, m, M[j]);
    return true;
  }
  UI32 held = 0;
  for (UI32 l = 0; l < kPrimeLanes; l++) {
    a[l] = v[l];
    held |= v[l];
  }
  return col >= sweep.lead || !held;
}

}  // namespace

bool primes_sweep(const I32* P, Matrix_Row** M, I32 i, const Matrix_Row& kept, UI32 k0, UI32 n, UI32 first) {
  if (QUARN(stop_immediately) || n < 2 || n > kPrimeLanes) return false;
  UI32 last = kept.first_col + kept.width - 1;
  lanes.room((std::size_t)kPrimeLanes * kept.width);
  start(k0, n, kept.first_col, first);
  expand(kept, row_coefs(M[i]));
  bool ok = true;
  for (UI32 col = sweep.base; col <= last && ok; col++) {
    if (((col - sweep.base) & 255) == 0 && QUARN(stop_immediately)) ok = false;
    if (ok) ok = sweep_column(P, M, i, col);
  }
  for (UI32 l = 0; l < n && ok; l++) ok = column(first)[l] != 0;
  if (!ok) std::memset(column(sweep.base), 0, sizeof(Acc) * kPrimeLanes * kept.width);
  return ok;
}

const Acc* primes_from_lead() { return column(sweep.lead); }

void primes_clear(const UI32* cols, UI32 count) {
  for (UI32 x = 0; x < count; x++) std::memset(column(sweep.lead + (cols ? cols[x] : x)), 0, sizeof(Acc) * kPrimeLanes);
}

}  // namespace QUARN_NS
}  // namespace quarn
