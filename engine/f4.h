// The F4 main loop: reduced Groebner bases of homogenised inputs, modulo
// every prime of the batch at once, degree by degree.
#ifndef QUARN_F4_H
#define QUARN_F4_H

#include "dpol.h"

namespace quarn {
inline namespace QUARN_NS {

extern int want_eliminated;
extern int want_mingbasis_strong;
extern int want_mingbasis;
extern int want_rr;
extern int want_hilbert;

UI32 gbasis(Dpol* F, UI32 n, Dpol* G, double* t);
void monic_d(Dpol p);

// What the builds do differently around the loop.
void after_step_report(Dpol* G, UI32 n);   // per-step counts of the prime-field build
void final_rr_step(Dpol* G, UI32 n);       // rational-representation step of the integer build

}  // namespace QUARN_NS
}  // namespace quarn

#endif
