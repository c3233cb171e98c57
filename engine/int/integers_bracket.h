// The bracket that routes GMP's memory management into the engine zones.
#ifndef QUARN_INTEGERS_BRACKET_H
#define QUARN_INTEGERS_BRACKET_H

#include <cstddef>

#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

extern int flag_memo_set;
void memo_mp_set_memory_functions(void* (*alloc)(std::size_t), void* (*realloc)(void*, std::size_t, std::size_t),
                                  void (*free)(void*, std::size_t));
void memo_reset_mp_set_memory_functions();

}  // namespace QUARN_NS
}  // namespace quarn

#endif
