// Starting the server library from the engine: once per process, with the
// library's fatal errors routed to the engine's fatal path.
#ifndef QUARN_LIB_START_H
#define QUARN_LIB_START_H

#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

extern int fait;  // the library has been started
void lib_init();

}  // namespace QUARN_NS
}  // namespace quarn

#endif
