// Decimal text to a residue domain without big integers: leading blanks and
// '-' signs (any '-' makes the value negative), then the digits in chunks of
// six from the right, v := v + w * chunk and w := w * 10^6, all in the
// domain.  The text is not changed.
#pragma once

#include <cctype>
#include <cstddef>

template <class C, class From_Long>
C decimal_by_chunks(const char* s, size_t len, const C& modulo6, From_Long from_long) {
  size_t i = 0;
  bool negative = false;
  while (i < len && (s[i] == ' ' || s[i] == '\t' || s[i] == '-')) {  // remove_blank
    if (s[i] == '-') negative = true;
    ++i;
  }
  size_t end = i;
  while (end < len && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
  C v = from_long(0);
  C w = from_long(1);
  while (end > i) {
    const size_t start = end - i > 6 ? end - 6 : i;
    long chunk = 0;
    for (size_t k = start; k < end; ++k) chunk = chunk * 10 + (s[k] - '0');
    lin_d(v, w, from_long(chunk));
    mult_d(w, modulo6);
    end = start;
  }
  if (negative) neg_d(v);
  return v;
}
