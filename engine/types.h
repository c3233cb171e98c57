// Scalar types and the naming of this engine build.
#ifndef QUARN_TYPES_H
#define QUARN_TYPES_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/scalar_types.h"
#include "quarn_width.h"

#define QUARN_EXPORT extern "C" __attribute__((visibility("default")))

namespace quarn {
inline namespace QUARN_NS {

// The shared scalar types, also reachable under the engine's namespace.
using ::Boolean;
using ::I32;
using ::UI16;
using ::UI32;
using ::UI64;
using ::UI8;

}  // namespace QUARN_NS
}  // namespace quarn

#endif
