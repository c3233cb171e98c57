// What the integer build's matrix reduction does in its own way, for the
// shared reduction in linear_solve.cpp: rows are reduced modulo the first
// prime of the batch and, when they survive, repeated for the others; new
// rows are inter-reduced on the accumulator line.
#ifndef QUARN_LINALG_WIDTH_H
#define QUARN_LINALG_WIDTH_H

#include "linalg_kernels.h"

namespace quarn {
inline namespace QUARN_NS {

using LineEntry = Acc;
constexpr int kCompactNewLines = 0;  // new rows are not put back into stream form

}  // namespace QUARN_NS
}  // namespace quarn

#endif
