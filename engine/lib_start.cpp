// Both builds' libraries offer Tov_urgent_init under the same name; each
// engine build links its own.
#include "lib_start.h"

#include "messages.h"

#include "admin/report.h"

void Tov_urgent_init();

namespace quarn {
inline namespace QUARN_NS {

int fait = 0;

namespace {
void library_fatal(const char* text) { QUARN(Fatal)("%s", text); }
}  // namespace

void lib_init() {
  if (fait) return;
  Tov_set_fatal_handler(&library_fatal);
  Tov_urgent_init();
  fait = 1;
}

}  // namespace QUARN_NS
}  // namespace quarn
