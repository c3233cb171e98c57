// Scalar types of the server library: the shared fixed-width types and the
// library's own string and precision names.
#pragma once

#include "platform/scalar_types.h"

using To_char = char*;
using Cste_String = const char*;
// Extended precision for the numeric settings (epsilon).
using Scalaire = long double;
