// Inversion of a 32-bit residue: the extended Euclidean algorithm keeping
// only the cofactor of a.
#include "messages.h"
#include "residues.h"

namespace quarn {
inline namespace QUARN_NS {

UI32 inv_Dom(UI32 a, UI32 p) {
  a %= p;
  if (a == 0) QUARN(Fatal)("non inversible pour p=%lu!\n", (unsigned long)p);
  if (p % a == 0) return 1;
  UI32 r0 = p, r1 = a, r2 = p % a;
  UI32 t0 = 0, t1 = 1;
  for (;;) {
    UI32 q = r0 / r1;
    UI32 qt = (UI32)(((UI64)q * t1) % p);
    UI32 t2 = t0 >= qt ? t0 - qt : (UI32)((UI64)t0 + p - qt);
    UI32 r3 = r1 % r2;
    if (r3 == 0) return t2;
    r0 = r1;
    r1 = r2;
    r2 = r3;
    t0 = t1;
    t1 = t2;
  }
}

}  // namespace QUARN_NS
}  // namespace quarn
