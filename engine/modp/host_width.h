// What the prime-field build's host entries do in their own way, for the
// shared entries in host_entries.cpp.
#ifndef QUARN_HOST_WIDTH_H
#define QUARN_HOST_WIDTH_H

#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

constexpr int kInitArgs = 5;  // n1, n2, an unused integer, the prime, the record flag

// The prime must be one the 16-bit residues can hold.
void check_init_arguments(const I32* v);
// Installs the prime.
void install_coefficients(const I32* v);
// This build computes the basis, whatever the mode.
I32 compute_kind(const char* mode);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
