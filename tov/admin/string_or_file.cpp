/*
 * Gives the parsers one character source over either an open stream or a text in memory. _tag
 * picks the branch in the reading methods, and a source built from null is void and reads as ended
 * input. A move hands over the stream and the position and leaves the other object void, so that
 * one object is left to close the stream.
 */
#include "admin/string_or_file.h"

#include <utility>

#include "admin/report.h"
#include "platform/child_pipe.h"

String_or_File::String_or_File(const char* text)
    : _text(text != nullptr ? text : ""), _tag(text != nullptr ? TAG_STRING : TAG_VOID) {}

String_or_File::String_or_File(FILE* stream)
    : _file(stream), _tag(stream != nullptr ? TAG_FILE : TAG_VOID) {}

String_or_File::String_or_File() = default;

String_or_File::String_or_File(String_or_File&& other) noexcept
    : _file(std::exchange(other._file, nullptr)),
      _text(std::move(other._text)),
      _current(std::exchange(other._current, 0)),
      _past_end(std::exchange(other._past_end, false)),
      _tag(std::exchange(other._tag, TAG_VOID)),
      _line(std::exchange(other._line, 1)) {}

String_or_File& String_or_File::operator=(String_or_File&& other) noexcept {
  if (this != &other) {
    // A stream held here before is not closed by the assignment; call close() first.
    _file = std::exchange(other._file, nullptr);
    _text = std::move(other._text);
    _current = std::exchange(other._current, 0);
    _past_end = std::exchange(other._past_end, false);
    _tag = std::exchange(other._tag, TAG_VOID);
    _line = std::exchange(other._line, 1);
  }
  return *this;
}

int String_or_File::get_char() {
  switch (_tag) {
    case TAG_FILE:
      return std::getc(_file);
    case TAG_STRING:
      if (_current >= _text.size()) {
        // The end does not advance _current, so unget_char must know not to step back: after "a"
        // and the end have been read, one unget leaves _current at 1 and the next read gives -1
        // again.
        _past_end = true;
        return -1;
      }
      _past_end = false;
      // Bytes from 0x80 up come out negative: 0xE9 reads as -23 here, but as 233 from a file.
      return static_cast<signed char>(_text[_current++]);
    case TAG_VOID:
      break;
  }
  return -1;
}

void String_or_File::unget_char(int c) {
  switch (_tag) {
    case TAG_FILE:
      std::ungetc(c, _file);
      break;
    case TAG_STRING:
      // Putting back the end of the text leaves the position where it is.
      if (_past_end)
        _past_end = false;
      else if (_current > 0)
        --_current;
      break;
    case TAG_VOID:
      break;
  }
}

int String_or_File::scan(unsigned& v) { return scan("%u", &v); }

int String_or_File::read(UI32* words, int n) {
  switch (_tag) {
    case TAG_FILE:
      // A negative n would become a huge count in the cast to size_t.
      if (n <= 0) return 0;
      return static_cast<int>(std::fread(words, sizeof(UI32), static_cast<size_t>(n), _file));
    case TAG_STRING:
      Stderr("NYA read in String_or_File for String\n");
      Fatal("NYA read in String_or_File for String\n");
    case TAG_VOID:
      break;
  }
  return -1;
}

void String_or_File::close() {
  if (_tag == TAG_FILE && _file != nullptr) close_stream(_file);
  // Tag and pointer are reset, so a second close does nothing; _line stays for later messages.
  _file = nullptr;
  _text.clear();
  _current = 0;
  _past_end = false;
  _tag = TAG_VOID;
}
