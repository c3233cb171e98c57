/*
 * Holds the defaults of the elimination settings and drops the progress stream once it fails.
 */
#include "linalg_settings.h"

#include <cstdio>

namespace quarn {
inline namespace QUARN_NS {

int want_state_percent = 1;
int want_aggressive = 0;
int want_aggressive2 = 500000;
int want_ignore_cste = 0;
FILE* QUARN(xwindow_bus) = nullptr;

bool progress_stream_open() {
  if (!QUARN(xwindow_bus)) return false;
  if (std::feof(QUARN(xwindow_bus)) || std::ferror(QUARN(xwindow_bus))) {
    pclose(QUARN(xwindow_bus));
    // Later calls then return at the null test above.
    QUARN(xwindow_bus) = nullptr;
    return false;
  }
  return true;
}

}  // namespace QUARN_NS
}  // namespace quarn
