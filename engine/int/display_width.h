// Display forms of the integer build: integer polynomials, lifted
// coefficients, and the size estimate of what has been shown.
#ifndef QUARN_DISPLAY_WIDTH_H
#define QUARN_DISPLAY_WIDTH_H

#include "display.h"
#include "dpol_int.h"
#include "tesk/teskc.h"

// Largest size estimate of the coefficients shown (and of the steps a
// parametrisation needed).
QUARN_EXPORT double QUARN(taille_maxi);  // Quarn_int_taille_maxi
// Prints the coefficient that m residues stand for: as residues in raw
// mode, otherwise the number they lift to.
QUARN_EXPORT void QUARN(display_tab_Dom)(const quarn::UI32* v, unsigned m);  // Quarn_int_display_tab_Dom

namespace quarn {
inline namespace QUARN_NS {

extern double local_taille_maxi;

// Raises the size maxima to the size estimate of a.
void enregistre(const INT& a);
// Prints an integer polynomial.  Exported under its plain name: replay
// records call it.
QUARN_EXPORT void see_Dpol_INT(Dpol_INT p);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
