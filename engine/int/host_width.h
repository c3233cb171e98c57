// What the integer build's host entries do in their own way, for the
// shared entries in host_entries.cpp.
#ifndef QUARN_HOST_WIDTH_H
#define QUARN_HOST_WIDTH_H

#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

constexpr int kInitArgs = 4;  // n1, n2, an unused integer, the record flag

// The init's arguments past the variable counts (nothing to check here).
void check_init_arguments(const I32* v);
// The first batch: one prime.
void install_coefficients(const I32* v);
// The computation kind of a mode name; unknown names compute the basis.
I32 compute_kind(const char* mode);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
