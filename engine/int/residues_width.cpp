// Inversion of a residue; a residue without inverse is fatal.
#include "messages.h"
#include "platform/word_inverse.h"
#include "residues.h"

namespace quarn {
inline namespace QUARN_NS {

UI32 inv_Dom(UI32 a, UI32 p) {
  UI32 inv = word_inverse(a, p);
  if (inv == 0) QUARN(Fatal)("non inversible pour p=%lu!\n", (unsigned long)p);
  return inv;
}

}  // namespace QUARN_NS
}  // namespace quarn
