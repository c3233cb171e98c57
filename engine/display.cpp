// Text display of engine polynomials.
#include "api.h"
#include "messages.h"

namespace quarn {
inline namespace QUARN_NS {

void see_Expos2(const UI32* e, int header) {
  if (!e) {
    QUARN(Output)("1");
    return;
  }
  if (header) e++;
  bool any = false;
  for (UI32 j = 0; j <= nb_of_affine_variables; j++) {
    UI32 x = extraire_Expos(e, j);
    if (!x) continue;
    const char* name = Liste_variables[j] ? Liste_variables[j] : "?";
    if (any) QUARN(Output)("*");
    if (x == 1)
      QUARN(Output)("%s", name);
    else
      QUARN(Output)("%s^%u", name, x);
    any = true;
  }
  if (!any) QUARN(Output)("1");
}

void see_Dpol(Dpol p) {
  QUARN(Output)("f%d = ", (int)p->w[kNumber]);
  for (UI32 i = 0; i < p->nb_terms; i++) {
    QUARN(Output)(i ? " + %u*" : "%u*", (unsigned)coefs(p)[0][i]);
    see_Expos2(p->monos[i], 1);
  }
  if (!p->nb_terms) QUARN(Output)("0");
}

}  // namespace QUARN_NS
}  // namespace quarn
