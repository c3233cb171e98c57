// The prime-field data readers, on the server's scanner and readers.
#include <cstring>
#include <string>
#include <vector>

#include "admin/files.h"
#include "admin/report.h"
#include "src/modp/server/header.h"
#include "src/server/reader_impl.h"

namespace modp_server {

namespace {

// Null until set_read_replay is called; gfc_token tests it before any reader can call it.
List_DMP__DRLDRL__GFC (*read_replay)() = nullptr;

// Scans one data token and sets x only for coefficients. A raw residue is reported as
// TOKEN_NUMBER, so the generic readers need no case for it.
int gfc_token(String_or_File& sof, unsigned& ind, unsigned& ex, GFC& x) {
  static std::vector<unsigned long> tab(MAX_PRIME_LIST);
  Coefficient_Text coef;
  const int t = scan_token(sof, ind, ex, FALSE, 0, tab.data(), coef);
  // For TOKEN_INVERSE, x is the residue of the digits themselves; the unchanged token leaves the
  // inversion to the caller.
  if (t == TOKEN_NUMBER || t == TOKEN_INVERSE) x = String_to_GFC(coef.digits.c_str());
  if (t == TOKEN_READ && read_replay == nullptr)
    Fatal("#read replays a command file, which needs the prime-field command loop (line %u)\n",
          sof.current_line());
  if (t != TOKEN_RAW_NUMBER) return t;
  parse_raw_GFC(sof, x, coef.raw);
  close_raw_coefficient(sof, coef.raw, 1);
  return TOKEN_NUMBER;
}

}  // namespace

void set_read_replay(List_DMP__DRLDRL__GFC (*replay)()) { read_replay = replay; }

DMP__DRLDRL__GFC parse_DMP__DRLDRL__GFC(String_or_File& sof) {
  int stop = 0;
  DMP__DRLDRL__GFC p = reader_detail::read_polynomial<DMP__DRLDRL__GFC_Ops>(sof, stop, cGFC(1), gfc_token);
  // The list reader sees the closing bracket again.
  if (p != nullptr && stop == ']') sof.unget_char(']');
  return p;
}

// Skips tokens until an opening bracket, a #read or the end of the input, which gives the empty
// list. The replay is called without a null test because gfc_token has already stopped on a
// missing one.
List_DMP__DRLDRL__GFC parse_List_DMP__DRLDRL__GFC(String_or_File& sof) {
  unsigned ind = 0, ex = 0;
  GFC x;
  for (;;) {
    const int t = gfc_token(sof, ind, ex, x);
    if (t == TOKEN_END) return nullptr;
    if (t == TOKEN_READ) return read_replay();
    if (t == '[') return reader_detail::read_bracketed_list<DMP__DRLDRL__GFC_Ops>(sof, cGFC(1), gfc_token);
  }
}

List_DMP__DRLDRL__GFC import_List_DMP__DRLDRL__GFC(const char* s) {
  if (s[0] == '{') {
    // The name ends at the first closing brace, and text after it is ignored.
    const char* end = std::strchr(s + 1, '}');
    if (end == nullptr) Fatal("The file name in %s has no closing }\n", s);
    const std::string name(s + 1, end);
    String_or_File sof(ouvrir(name.c_str(), "r"));
    List_DMP__DRLDRL__GFC l = parse_List_DMP__DRLDRL__GFC(sof);
    sof.close();
    return l;
  }
  // Bare text gets its brackets here: "p, q" becomes "[p, q]", and an empty string becomes "[]".
  // The named string keeps the characters alive until parsing ends.
  const std::string text = s[0] == '[' ? std::string(s) : std::string("[") + s + "]";
  String_or_File sof(text.c_str());
  return parse_List_DMP__DRLDRL__GFC(sof);
}

}  // namespace modp_server
