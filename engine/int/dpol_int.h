// The integer form of engine polynomials: inputs and lifted results.
#ifndef QUARN_DPOL_INT_H
#define QUARN_DPOL_INT_H

#include "dpol.h"
#include "integers.h"

namespace quarn {
inline namespace QUARN_NS {

// Header, then one INT cell per term (rounded up to an even count), then
// the monomial array.  Word 4 of the header is the lift state of a result.
struct sDpol_INT : DpolHead {
  INT* pending;  // a result's combined values while its lift awaits confirmation
};
using Dpol_INT = sDpol_INT*;

inline INT* cells(Dpol_INT p) {
  return reinterpret_cast<INT*>(reinterpret_cast<char*>(p) + ((sizeof(sDpol_INT) + 15) & ~std::size_t(15)));
}

Dpol_INT new_Dpol_INT(UI32 n);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
