// Scalar types and the naming of this engine build.
#ifndef QUARN_TYPES_H
#define QUARN_TYPES_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "quarn_width.h"

#define QUARN_EXPORT extern "C" __attribute__((visibility("default")))

namespace quarn {
inline namespace QUARN_NS {

using I32 = std::int32_t;
using UI32 = std::uint32_t;
using UI16 = std::uint16_t;
using UI8 = std::uint8_t;
using UI64 = std::uint64_t;
using Boolean = int;

}  // namespace QUARN_NS
}  // namespace quarn

#endif
