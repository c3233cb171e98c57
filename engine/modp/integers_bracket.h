// The prime-field build has no big integers: nothing to bracket.
#ifndef QUARN_INTEGERS_BRACKET_H
#define QUARN_INTEGERS_BRACKET_H

#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

inline void memo_reset_mp_set_memory_functions() {}

}  // namespace QUARN_NS
}  // namespace quarn

#endif
