// The column code stream of a matrix row: the gaps between the columns of
// consecutive terms, one byte for a short gap or for a whole run of
// adjacent columns.
//
//   b, 1 <= b <= 125     one gap of b columns
//   0x80 + k, 2..126     k consecutive gaps of 1
//   0xFF hi lo           one gap of 126 .. 65279 columns
//   0xFF 0xFF b2 b1 b0   one gap of 65280 .. 16777215 columns
#ifndef QUARN_COLUMN_STREAM_H
#define QUARN_COLUMN_STREAM_H

#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

constexpr UI32 kLongestGap = 16777215;

// Encodes the gaps between the n increasing values c[0..n-1] into out (room
// for cap bytes); returns the number of codes and stores the bytes written.
// A gap of 0 or beyond kLongestGap, or a full buffer, is a fatal error.
UI32 encode_gaps(const UI32* c, UI32 n, UI8* out, UI32 cap, UI32* bytes);

// Walks a stream of ncodes codes: calls f(offset, i) for the i-th term
// after the leading one (i from 1), offset counted from the leading column.
template <class F>
inline void walk_stream(const UI8* s, UI32 ncodes, F&& f) {
  UI32 off = 0, i = 1;
  for (UI32 c = 0; c < ncodes; c++) {
    UI32 b = *s++;
    if (b <= 0x7F) {
      off += b;
      f(off, i++);
    } else if (b != 0xFF) {
      for (UI32 k = b - 0x80; k > 0; k--) f(++off, i++);
    } else if (s[0] == 0xFF) {
      off += ((UI32)s[1] << 16) | ((UI32)s[2] << 8) | s[3];
      s += 4;
      f(off, i++);
    } else {
      off += ((UI32)s[0] << 8) | s[1];
      s += 2;
      f(off, i++);
    }
  }
}

// Number of terms a stream of ncodes codes describes, the leading one included.
UI32 stream_terms(const UI8* s, UI32 ncodes);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
