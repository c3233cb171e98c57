// Writing the column code stream.
#include "column_stream.h"

#include "messages.h"

namespace quarn {
// Turns the increasing columns of a matrix row into gap codes, and counts the terms of such a
// stream by walking it.
inline namespace QUARN_NS {

UI32 encode_gaps(const UI32* c, UI32 n, UI8* out, UI32 cap, UI32* bytes) {
  UI32 len = 0, codes = 0;
  auto put = [&](UI8 b) {
    if (len >= cap) QUARN(Fatal)("bug dans Quarn(compact)\n");
    out[len++] = b;
  };
  for (UI32 j = 1; j < n;) {
    UI32 gap = c[j] - c[j - 1];
    if (c[j] <= c[j - 1]) QUARN(Fatal)("Column code stream: columns not strictly increasing (%u after %u)\n", c[j], c[j - 1]);
    // A run code needs two gaps of 1 or more, and k stops at 126 because 0xFF is the escape.
    // Columns 5, 6, 7, 10 give 0x82 then 0x03: two codes, two bytes.
    if (gap == 1 && j + 1 < n && c[j + 1] - c[j] == 1) {
      UI32 k = 0;
      while (j + k < n && c[j + k] - c[j + k - 1] == 1 && k < 126) k++;
      put((UI8)(0x80 + k));
      j += k;
    } else {
      if (gap <= 125) {
        put((UI8)gap);
      } else if (gap <= 65279) {
        // 65279 is 0xFEFF, so the high byte never reaches 0xFF, which would announce the longer
        // form.
        put(0xFF);
        put((UI8)(gap >> 8));
        put((UI8)gap);
      } else if (gap <= kLongestGap) {
        put(0xFF);
        put(0xFF);
        put((UI8)(gap >> 16));
        put((UI8)(gap >> 8));
        put((UI8)gap);
      } else {
        QUARN(Fatal)("Very long jump not implemented [MSG2] !\n");
      }
      j++;
    }
    codes++;
  }
  *bytes = len;
  return codes;
}

UI32 stream_terms(const UI8* s, UI32 ncodes) {
  UI32 n = 1;
  walk_stream(s, ncodes, [&](UI32, UI32) { n++; });
  return n;
}

}  // namespace QUARN_NS
}  // namespace quarn
