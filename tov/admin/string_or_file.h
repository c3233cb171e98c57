// A character source over a text in memory or an open stream, with a line
// counter for error messages.  Every parser of the library reads through it.
#pragma once

#include <cstdio>
#include <string>

#include "admin/tov_types.h"

enum Tag_String_or_File { TAG_FILE = 0, TAG_STRING = 1, TAG_VOID = 2 };

class String_or_File {
 public:
  // A string source reads its own copy of the text.
  explicit String_or_File(const char* text);
  // A file source owns the stream and closes it.
  explicit String_or_File(FILE* stream);
  String_or_File();

  String_or_File(const String_or_File&) = delete;
  String_or_File& operator=(const String_or_File&) = delete;
  String_or_File(String_or_File&& other) noexcept;
  String_or_File& operator=(String_or_File&& other) noexcept;
  ~String_or_File() = default;  // the parser closes the source it opened

  void new_line() { ++_line; }
  UI32 current_line() const { return _line; }
  Tag_String_or_File tag() const { return _tag; }

  // The next character, or -1 at the end (a string byte 0xFF also reads as
  // -1, as the parsers expect).
  int get_char();
  void unget_char(int c);

  // Reads an unsigned decimal: the number of items converted, -1 at the end
  // of the input.
  int scan(unsigned& v);
  // The same with any format holding one conversion.
  template <class T>
  int scan(const char* format, T* p) {
    switch (_tag) {
      case TAG_FILE:
        return std::fscanf(_file, format, p);
      case TAG_STRING: {
        // The format with "%n" behind it tells how far the conversion read.
        int consumed = 0;
        int result = std::sscanf(_text.c_str() + _current, with_count(format).c_str(), p, &consumed);
        if (result > 0) _current += static_cast<size_t>(consumed);
        return result;
      }
      case TAG_VOID:
        break;
    }
    return -1;
  }

  // Reads up to n 32-bit words in machine order from a file source; -1 for
  // an empty source.  A string source cannot do it (fatal error).
  int read(UI32* words, int n);

  void close();

 private:
  static std::string with_count(const char* format) { return std::string(format) + "%n"; }

  FILE* _file = nullptr;
  std::string _text;       // a string source's text: its start is what _ori pointed to
  size_t _current = 0;     // the next character, as an index into _text
  bool _past_end = false;  // the last read of a string source found its end
  Tag_String_or_File _tag = TAG_VOID;
  UI32 _line = 1;
};
