// The computation kinds of the engine entry, their names, and the lines the
// replay recorder writes for a call of the entry.
#ifndef QUARN_GROEBNER_CALL_H
#define QUARN_GROEBNER_CALL_H

#include "comp_desc.h"
#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

enum ComputeKind : I32 {
  QUARN_COMPUTE_GBASIS = 1,
  QUARN_COMPUTE_RRFORM = 2,
  QUARN_COMPUTE_RRFORM_SQFR = 3,
  QUARN_COMPUTE_MINPOLY = 4,
  QUARN_COMPUTE_MINPOLY_SQFR = 5,
  QUARN_COMPUTE_GBASIS_NF = 6,
  QUARN_COMPUTE_GBASIS_NF_RECOMPUTE = 7,
  QUARN_COMPUTE_RADICAL_STRATEG1 = 8,
  QUARN_COMPUTE_RADICAL_STRATEG2 = 9,
  QUARN_COMPUTE_NOP = 10,
};

// "QUARN_???" for a kind outside the table.
const char* compute_kind_name(I32 kind);

// The record block of a call of the engine entry: the descriptor, the call
// with its arguments, and the display of the results.
void record_groebner_call(QUARN_Comp_Desc D, unsigned n, int strong, unsigned e, int restrict_);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
