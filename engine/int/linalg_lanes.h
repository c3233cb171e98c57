// Reducing the rows to be reduced several at a time modulo the first prime
// of the batch (linalg_lanes.cpp), for the one-row reduction (linalg.cpp).
#ifndef QUARN_INT_LINALG_LANES_H
#define QUARN_INT_LINALG_LANES_H

#include "linalg_kernels.h"

namespace quarn {
inline namespace QUARN_NS {

// What the sweep of a group leaves for one of its rows.
struct LaneRow {
  UI32 lead;     // its leading column, 0 when it vanished
  bool stopped;  // the stop flag was seen during the sweep
};

// A new matrix of N columns: no group of rows pending.
void lanes_begin(UI32 N);
// Row i of the r rows of M, for the first prime: true when it belongs to a
// group already swept or to a new one starting at i (its outcome in *out;
// the group's rows have their pivot columns registered in P).  False when
// the one-row reduction must take it.  With `consult`, the rows the trace
// says vanish are left out of the groups (they become no pivot).
bool lanes_take(I32* P, Matrix_Row** M, UI32 r, I32 i, bool consult, LaneRow* out);
// The residues of the row just taken, from its leading column, onto the
// line (w entries).
void lanes_copy_row(Acc* line, UI32 w);

// Interleaved accumulators kept for the process, as the prime-field build's
// are: in the step's zone a wide matrix would take the oversized-allocation
// path.  Grown to n accumulators, zero, when it has fewer.
struct LaneBuffer {
  Acc* data = nullptr;
  std::size_t size = 0;
  void room(std::size_t n);
};

// The most and the fewest rows a group takes (tests change them): a lone
// row is faster through the one-row reduction; lane_rows 0 turns the
// groups off.
extern UI32 lane_rows;
extern UI32 lane_min_rows;

}  // namespace QUARN_NS
}  // namespace quarn

#endif
