// Inversion of a 16-bit residue by the recursion
// inv(1) = 1, inv(a) = (p - p/a) * inv(p mod a) mod p.
#include "messages.h"
#include "residues.h"

namespace quarn {
inline namespace QUARN_NS {

UI32 inv_Dom(UI32 a, UI32 p) {
  a %= p;
  if (a == 0) QUARN(Fatal)("non inversible !%s", NL);
  UI32 r = 1;
  // Iterative form of the recursion: the factors multiply up.
  while (a != 1) {
    r = (UI32)(((UI64)(p - p / a) * r) % p);
    a = p % a;
  }
  return r;
}

}  // namespace QUARN_NS
}  // namespace quarn
