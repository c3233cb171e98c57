// Fixed-width scalar types of the server library.
#pragma once

#include <cstdint>

// The library's truth value: a 32-bit enumeration, so that it has the same
// size in every structure and on the word channel.
enum Boolean : std::int32_t { FALSE = 0, TRUE = 1 };

using I32 = std::int32_t;
using UI16 = std::uint16_t;
using UI32 = std::uint32_t;
// A word wide enough for a residue or for a pointer-sized count.
using UI32_or_64 = std::uint64_t;

using To_char = char*;
using Cste_String = const char*;
// Extended precision for the numeric settings (epsilon).
using Scalaire = long double;
