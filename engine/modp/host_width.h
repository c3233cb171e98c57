// What the prime-field build's host entries do in their own way, for the
// shared entries in host_entries.cpp (their hooks are declared in
// host_common.h).
#ifndef QUARN_HOST_WIDTH_H
#define QUARN_HOST_WIDTH_H

#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

constexpr int kInitArgs = 5;  // n1, n2, an unused integer, the prime, the record flag

}  // namespace QUARN_NS
}  // namespace quarn

#endif
