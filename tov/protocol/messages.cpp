#include "protocol/messages.h"

#include <cstddef>

const char* const all_messages_tov[] = {
#define TOV_MSG(n, s) "MSG_TOV_" #s,
#define TOV_MSG_BLANK(n, s) " MSG_TOV_" #s,
#define TOV_MSG_NONAME(n, s)
#define ZQ_MSG(n, s)
#include "protocol/messages.def"
    nullptr};

const char* const all_messages_zq[] = {
#define TOV_MSG(n, s)
#define ZQ_MSG(n, s) "MSG_ZQ_" #s,
#include "protocol/messages.def"
    nullptr};

namespace {

// The numbering is part of the wire format: check at compile time that the
// list is contiguous in both ranges and that the codes without a debug text
// all come after the last one that has one.
struct Code_Entry {
  std::int32_t code;
  bool named;
  bool zq;
};

constexpr Code_Entry all_codes[] = {
#define TOV_MSG(n, s) {n, true, false},
#define TOV_MSG_NONAME(n, s) {n, false, false},
#define ZQ_MSG(n, s) {n, true, true},
#include "protocol/messages.def"
};

constexpr bool codes_are_contiguous() {
  std::int32_t next_tov = 1, next_zq = 100000;
  bool unnamed_seen = false;
  for (const Code_Entry& e : all_codes) {
    if (e.zq) {
      if (e.code != next_zq++) return false;
    } else {
      if (e.code != next_tov++) return false;
      if (e.named && unnamed_seen) return false;
      if (!e.named) unnamed_seen = true;
    }
  }
  return true;
}
static_assert(codes_are_contiguous(), "message codes must be contiguous");

constexpr std::int32_t count_texts(const char* const* table) {
  std::int32_t n = 0;
  while (table[n] != nullptr) ++n;
  return n;
}

}  // namespace

const char* C__debugMessages(std::int32_t code) {
  // Counted once; the tables are constant.
  static const std::int32_t lim_tov = count_texts(all_messages_tov);
  static const std::int32_t lim_zq = 100000 + count_texts(all_messages_zq);
  if (code < 1 || code >= lim_zq) return "??? ext";
  if (code > lim_tov && code < 100000) return "??? in";
  if (code >= 100000) return all_messages_zq[code - 100000];
  return all_messages_tov[code - 1];
}

const char* Messages_to_String(std::int32_t code) {
  switch (code) {
    case MSG_TOV_NIL:
      return "MSG_TOV_NIL";
    case MSG_TOV_UNKNOWN:
      return "MSG_TOV_UNKNOWN";
    case MSG_TOV_NOT_NIL:
      return "MSG_TOV_NOT_NIL";
    case MSG_TOV_Constante:
      return "MSG_TOV_Constante";
    default:
      return "MSG ?";
  }
}
