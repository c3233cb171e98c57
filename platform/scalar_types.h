// Fixed-width scalar types shared by the engine and the server library.
#pragma once

#include <cstdint>

// The truth value: a 32-bit enumeration, so that it has the same size in
// every structure and on the word channel.
enum Boolean : std::int32_t { FALSE = 0, TRUE = 1 };

using I32 = std::int32_t;
using UI8 = std::uint8_t;
using UI16 = std::uint16_t;
using UI32 = std::uint32_t;
using UI64 = std::uint64_t;
// A word wide enough for a residue or for a pointer-sized count.
using UI32_or_64 = std::uint64_t;
