// Settings of the linear algebra of an F4 step, shared by both builds.
#ifndef QUARN_LINALG_SETTINGS_H
#define QUARN_LINALG_SETTINGS_H

#include <cstdio>

#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

extern int want_state_percent;  // progress percentages
extern int want_aggressive;     // stop a step after a run of zero rows
extern int want_aggressive2;    // the length of that run (set per step)
extern int want_ignore_cste;    // leave a constant row unnormalised
extern FILE* QUARN(xwindow_bus);  // Quarn_int_xwindow_bus, Quarn_xwindow_bus: optional progress stream

// Progress stream: closes and forgets it once its reader has gone.
bool progress_stream_open();

}  // namespace QUARN_NS
}  // namespace quarn

#endif
