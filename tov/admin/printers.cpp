/*
 * Prints values as plain text, TeX, Lisp or a three-line layout with raised and lowered
 * characters, mostly through stream-like operators. The operators defined here take and return
 * printers by value: a TeX copy carries its stream pointer, Lisp output goes to the global
 * lisp_file, and the three-line printer keeps its text in ligne1 to ligne3 and cur_loc, so copies
 * continue the same line. The linear printers hand text to their stream at once and drop it when
 * the stream is null. Three-line text waits until a line breaks or flush_pretty is called.
 */
#include "admin/printers.h"

#include <cstdarg>
#include <cstring>

#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"
#include "admin/written_files.h"
#include "platform/child_pipe.h"

// Built at load time in this order; Fortran and Vardo are attached to the
// result stream by the start-up code, Lib by the command loop.
Flush_All FLUSH;
Basic_Print Pretty;
Fortran_Print Fortran;
Vardo_Print Vardo;
Tex_Print Tex;
Lib_Print Lib;
Lisp_Print Lisp;
Dralo_Print Dralo;

// ---------------------------------------------------------------------------
// Linear printers.

Fortran_Print::Fortran_Print() : _file(axiom_output) {}
// The file takes its name only when kill closes it through close_written.
Fortran_Print::Fortran_Print(const char* path) : _file(create_result_file(path)) {}
Vardo_Print::Vardo_Print() : Fortran_Print(axiom_output) {}

void Fortran_Print::kill() {
  if (_file != nullptr) close_written(_file);
  // Clearing the pointer makes a second kill or a later flush do nothing.
  _file = nullptr;
}

void Fortran_Print::flush() {
  if (_file != nullptr) std::fflush(_file);
}

void tov_print::put(FILE* f, const char* s) {
  if (f != nullptr && s != nullptr) std::fputs(s, f);
}

void tov_print::format(FILE* f, const char* fmt, ...) {
  if (f == nullptr) return;
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(f, fmt, ap);
  va_end(ap);
}

void tov_print::raw_word(FILE* f, unsigned v) {
  // Writes the bytes of v as they lie in memory, so the result depends on the machine's byte
  // order.
  if (f != nullptr) std::fwrite(&v, sizeof v, 1, f);
}

const char* tov_print::fortran_special(Special_Char c) {
  switch (c) {
    case SYMB_MATH:
      return "";
    case SYMB_ASSIGN:
      return " <- ";
    case SYMB_VSKIP:
      return "\n\n ";
    case SYMB_TIMES:
      return "*";
    case SYMB_SMALL:
      return " ";
  }
  // Reached by a value outside the cases above, which prints nothing.
  return "";
}

// ---------------------------------------------------------------------------
// TeX.

Tex_Print::Tex_Print() : output_tex(stdout) {}
void Tex_Print::flush() {
  if (output_tex != nullptr) std::fflush(output_tex);
}

Tex_Print operator<<(Tex_Print p, char c) {
  if (c == '\n') {
    // Writes a space, two backslashes and a newline: a line break in TeX as well as in the source.
    tov_print::put(p.output_tex, " \\\\\n");
  } else {
    const char s[2] = {c, '\0'};
    tov_print::put(p.output_tex, s);
  }
  return p;
}
Tex_Print operator<<(Tex_Print p, double v) {
  // Rounding to float first leaves about seven significant digits: 123456789.0 prints as
  // 123456792.000000.
  tov_print::format(p.output_tex, "%f", static_cast<double>(static_cast<float>(v)));
  return p;
}
Tex_Print operator<<(Tex_Print p, long double v) {
  tov_print::format(p.output_tex, "%f", static_cast<double>(static_cast<float>(v)));
  return p;
}
Tex_Print operator<<(Tex_Print p, Special_Char c) {
  switch (c) {
    case SYMB_MATH:
      // The same sign opens and closes math mode, so this symbol must be sent in pairs.
      // SYMB_ASSIGN and var_index bring their own signs and belong outside such a pair.
      tov_print::put(p.output_tex, "$");
      break;
    case SYMB_ASSIGN:
      tov_print::put(p.output_tex, " $\\leftarrow$ ");
      break;
    case SYMB_VSKIP:
      tov_print::put(p.output_tex, "\n\n\\vspace*{5mm}\n\n\\noindent \\,");
      break;
    case SYMB_TIMES:
    case SYMB_SMALL:
      tov_print::put(p.output_tex, "\\,");
      break;
  }
  return p;
}
Tex_Print var_index(Tex_Print p, const char* name, int i) {
  // "x" and 3 give " $x_{3}$ ".
  tov_print::format(p.output_tex, " $%s_{%d}$ ", name, i);
  return p;
}

// ---------------------------------------------------------------------------
// Lisp.

void Lisp_Print::flush() {
  if (lisp_file != nullptr) std::fflush(lisp_file);
}

Lisp_Print operator<<(Lisp_Print p, float v) {
  tov_print::format(lisp_file, "%f", static_cast<double>(v));
  return p;
}
Lisp_Print operator<<(Lisp_Print p, long double v) {
  tov_print::format(lisp_file, "%f", static_cast<double>(static_cast<float>(v)));
  return p;
}
void lisp_print(const char* s) { Lisp << s; }
void lisp_long(long v) { Lisp << v; }
void lisp_Boolean(Boolean b) { Lisp << (b == TRUE ? "true" : "false"); }

// ---------------------------------------------------------------------------
// Library results.

void Lib_Print::flush() {
  if (_file != nullptr) std::fflush(_file);
}

// ---------------------------------------------------------------------------
// Three-line printer.

char ligne1[PRETTY_WIDTH + 1];
char ligne2[PRETTY_WIDTH + 1];
char ligne3[PRETTY_WIDTH + 1];
// The next free column, common to the three lines. It may reach PRETTY_WIDTH, where the extra
// array element takes the closing zero.
int cur_loc = 0;

namespace {

enum Pretty_Line { SUP, MAIN, INF };

void put_char(Pretty_Line line, char c) {
  // A full line is printed before the character is stored, so the index below stays under
  // PRETTY_WIDTH.
  if (cur_loc > PRETTY_WIDTH - 1) flush_pretty();
  // Long lines break before a separator or a sign, which starts the next.
  if (cur_loc > 59 && c != '\0' && std::strchr(",[]+-", c) != nullptr) flush_pretty();
  // On an empty line this prints nothing, so repeated newlines leave no blank lines.
  if (c == '\n') {
    flush_pretty();
    return;
  }
  // One character fills a column in all three lines, with blanks in the other two. "x" followed by
  // a raised "2" puts x in column 0 of ligne2 and 2 in column 1 of ligne1.
  ligne1[cur_loc] = line == SUP ? c : ' ';
  ligne2[cur_loc] = line == MAIN ? c : ' ';
  ligne3[cur_loc] = line == INF ? c : ' ';
  ++cur_loc;
}

void put_text(Pretty_Line line, const char* s) {
  if (s == nullptr) return;
  for (; *s != '\0'; ++s) put_char(line, *s);
}

void put_format(Pretty_Line line, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void put_format(Pretty_Line line, const char* fmt, ...) {
  char buffer[64];
  va_list ap;
  va_start(ap, fmt);
  // Longer text is cut to 63 characters. The formats used here fit: a 64-bit integer needs at most
  // 20.
  std::vsnprintf(buffer, sizeof buffer, fmt, ap);
  va_end(ap);
  put_text(line, buffer);
}

}  // namespace

void flush_pretty() {
  // With nothing pending no lines are printed; otherwise all three are, even when the upper and
  // lower ones are blank.
  if (cur_loc <= 0) return;
  ligne1[cur_loc] = ligne2[cur_loc] = ligne3[cur_loc] = '\0';
  Output("%s\n%s\n%s\n", ligne1, ligne2, ligne3);
  cur_loc = 0;
}

void Basic_Print::flush() { flush_pretty(); }

void init_pretty() {
  // Resetting the column first drops pending characters instead of printing them.
  cur_loc = 0;
  flush_pretty();
}

Basic_Print operator<<(Basic_Print p, const char* s) {
  put_text(MAIN, s);
  return p;
}
Basic_Print operator<<(Basic_Print p, char c) {
  put_char(MAIN, c);
  return p;
}
Basic_Print operator<<(Basic_Print p, int v) {
  put_format(MAIN, "%d", v);
  return p;
}
Basic_Print operator<<(Basic_Print p, unsigned int v) {
  put_format(MAIN, "%u", v);
  return p;
}
Basic_Print operator<<(Basic_Print p, long v) {
  put_format(MAIN, "%ld", v);
  return p;
}
Basic_Print operator<<(Basic_Print p, unsigned long v) {
  put_format(MAIN, "%lu", v);
  return p;
}
Basic_Print operator<<(Basic_Print p, Boolean b) {
  put_text(MAIN, b != FALSE ? "true" : "false");
  return p;
}
Basic_Print operator<<(Basic_Print p, long double v) {
  // The cast to float also bounds the length: the largest finite float prints with 39 digits
  // before the point, 47 characters with sign and decimals, which fits the buffer of put_format. A
  // wide long double could be cut.
  put_format(MAIN, "%f", static_cast<double>(static_cast<float>(v)));
  return p;
}
Basic_Print operator<<(Basic_Print p, Stack s) {
  // The three characters share one column, so put_char cannot be used and the test for a full line
  // is repeated. Separators cause no early break here.
  if (cur_loc > PRETTY_WIDTH - 1) flush_pretty();
  ligne1[cur_loc] = s.sup;
  ligne2[cur_loc] = s.mid;
  ligne3[cur_loc] = s.inf;
  ++cur_loc;
  return p;
}
// + raises and - lowers the text. Both bind tighter than <<, so a chain needs parentheses, as in
// (Pretty << "x") + 2; without them "x" + 2 would be pointer arithmetic.
Basic_Print operator+(Basic_Print p, const char* s) {
  put_text(SUP, s);
  return p;
}
Basic_Print operator+(Basic_Print p, int v) {
  put_format(SUP, "%d", v);
  return p;
}
Basic_Print operator-(Basic_Print p, const char* s) {
  put_text(INF, s);
  return p;
}
Basic_Print operator-(Basic_Print p, int v) {
  put_format(INF, "%d", v);
  return p;
}

void pretty_print(const char* s) { Pretty << s; }
void pretty_sup_print(const char* s) { Pretty + s; }
void pretty_inf_print(const char* s) { Pretty - s; }
void pretty_exp(int e) {
  // An exponent of 1 is left out and a blank in the main line takes its place; 0 and negative
  // exponents are printed.
  if (e != 1)
    Pretty + e;
  else
    Pretty << " ";
}
void pretty_long(long v) { Pretty << v; }
void pretty_Boolean(Boolean b) { Pretty << (b == TRUE ? "true" : "false"); }
