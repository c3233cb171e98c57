// Message codes of the word channel and their debug names.
//
// Every value and every command on the channel starts with one of these
// codes, sent as one 32-bit word.  The library's own codes are 1 to 193
// (MSG_TOV_...), those of the sibling real-root solver 100000 to 100047
// (MSG_ZQ_...).  Both the enumeration and the debug tables come from the
// single list in messages.def.
#pragma once

#include <cstdint>

enum Messages : std::int32_t {
#define TOV_MSG(n, s) MSG_TOV_##s = n,
#define ZQ_MSG(n, s) MSG_ZQ_##s = n,
#include "protocol/messages.def"
};

// Debug names, each table ending with a null pointer: the names of codes 1
// to 188 (some with one leading blank, as the command loop's traces show
// them) and of codes 100000 to 100047.
extern const char* const all_messages_tov[];
extern const char* const all_messages_zq[];

// The debug text of any 32-bit code: "??? ext" outside both ranges,
// "??? in" for a code of the library's range that has no text.
const char* C__debugMessages(std::int32_t code);

// The name of the few codes that stand for values in traces, "MSG ?" for
// every other code.
const char* Messages_to_String(std::int32_t code);
