// The printers: one small value type per output syntax.
//
// A printer is passed and returned by value; every output operator returns
// the printer it was given with its own type, so that a chain such as
// `pr << "x" << value` keeps choosing the operators of that printer, also
// for a printer type derived from another (Vardo_Print from Fortran_Print).
// The generic output code of the coefficients, orders, polynomials and
// lists adds its own operators per printer type beside these.
#pragma once

#include <concepts>
#include <cstdio>

#include "admin/options.h"
#include "admin/tov_types.h"

enum Special_Char { SYMB_MATH = 0, SYMB_ASSIGN = 1, SYMB_VSKIP = 2, SYMB_TIMES = 3, SYMB_SMALL = 4 };

// One column of the three-line printer: superscript, main and subscript
// characters; Stack(c) is c on all three lines.
struct Stack {
  char sup;
  char mid;
  char inf;
  Stack(char c1, char c2, char c3) : sup(c1), mid(c2), inf(c3) {}
  explicit Stack(char c) : Stack(c, c, c) {}
};

class Flush_All {};

// The three-line pretty printer: text collects in three global lines
// (superscript, main, subscript) that are written to the log stream when a
// line is full or ended.
class Basic_Print {
 public:
  int dumy = 0;
  void flush();
};

// Linear text on a stream.  A printer without a stream writes nothing.
class Fortran_Print {
 public:
  FILE* _file;
  Fortran_Print();  // on axiom_output
  explicit Fortran_Print(const char* path);
  explicit Fortran_Print(FILE* stream) : _file(stream) {}
  void attach(FILE* stream) { _file = stream; }
  // Closes the stream if set.  This copy forgets it; copies made before
  // still refer to it and must not be used for output any more.
  void kill();
  void flush();
};

// The Vardo text form: the stream and scalar output of Fortran_Print, with
// its own operators for the algebraic types.
class Vardo_Print : public Fortran_Print {
 public:
  Vardo_Print();  // on axiom_output
  explicit Vardo_Print(FILE* stream) : Fortran_Print(stream) {}
};

class Tex_Print {
 public:
  FILE* output_tex;
  Tex_Print();  // on standard output
  void flush();
};

// Lisp syntax on the global stream lisp_file.
class Lisp_Print {
 public:
  void flush();
};

// Text results of the command loop.
class Lib_Print {
 public:
  FILE* _file;
  explicit Lib_Print(FILE* stream = nullptr) : _file(stream) {}
  void flush();
};

class Dralo_Print {};

// Printers that write linear text on their `_file`.
template <class P>
concept Linear_Printer = std::derived_from<P, Fortran_Print>;

extern Flush_All FLUSH;
extern Basic_Print Pretty;
extern Fortran_Print Fortran;
extern Vardo_Print Vardo;
extern Tex_Print Tex;
extern Lib_Print Lib;
extern Lisp_Print Lisp;
extern Dralo_Print Dralo;

// ---------------------------------------------------------------------------
// Three-line printer.

constexpr int PRETTY_WIDTH = 1000;
extern char ligne1[PRETTY_WIDTH + 1];  // superscript line
extern char ligne2[PRETTY_WIDTH + 1];  // main line
extern char ligne3[PRETTY_WIDTH + 1];  // subscript line
extern int cur_loc;                    // next column

Basic_Print operator<<(Basic_Print p, const char* s);
Basic_Print operator<<(Basic_Print p, char c);
Basic_Print operator<<(Basic_Print p, int v);
Basic_Print operator<<(Basic_Print p, unsigned int v);
Basic_Print operator<<(Basic_Print p, long v);
Basic_Print operator<<(Basic_Print p, unsigned long v);
Basic_Print operator<<(Basic_Print p, Boolean b);
Basic_Print operator<<(Basic_Print p, long double v);
Basic_Print operator<<(Basic_Print p, Stack s);
Basic_Print operator+(Basic_Print p, const char* s);  // superscript line
Basic_Print operator+(Basic_Print p, int v);
Basic_Print operator-(Basic_Print p, const char* s);  // subscript line
Basic_Print operator-(Basic_Print p, int v);

void pretty_print(const char* s);
void pretty_sup_print(const char* s);
void pretty_inf_print(const char* s);
void pretty_exp(int e);
void pretty_long(long v);
void pretty_Boolean(Boolean b);
void flush_pretty();
void init_pretty();

// ---------------------------------------------------------------------------
// Printers on a stream: the linear printers, TeX, Lisp and the library
// results.  The operators they share are written once, over the stream each
// one writes to; the formats that differ are their own overloads, which
// take precedence over these templates.

inline FILE* stream_of(const Fortran_Print& p) { return p._file; }  // and Vardo_Print
inline FILE* stream_of(const Tex_Print& p) { return p.output_tex; }
inline FILE* stream_of(const Lisp_Print&) { return lisp_file; }
inline FILE* stream_of(const Lib_Print& p) { return p._file; }

template <class P>
concept Stream_Printer = requires(const P& p) {
  { stream_of(p) } -> std::same_as<FILE*>;
};

namespace tov_print {
void put(FILE* f, const char* s);
void format(FILE* f, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void raw_word(FILE* f, unsigned v);
const char* fortran_special(Special_Char c);
}  // namespace tov_print

template <Stream_Printer P>
P operator<<(P p, const char* s) {
  tov_print::put(stream_of(p), s);
  return p;
}
template <Stream_Printer P>
P operator<<(P p, char c) {
  const char s[2] = {c, '\0'};
  tov_print::put(stream_of(p), s);
  return p;
}
template <Stream_Printer P>
P operator<<(P p, int v) {
  tov_print::format(stream_of(p), "%d", v);
  return p;
}
template <Stream_Printer P>
P operator<<(P p, unsigned int v) {
  tov_print::format(stream_of(p), "%u", v);
  return p;
}
// The library results carry no long values.
template <Stream_Printer P>
  requires(!std::same_as<P, Lib_Print>)
P operator<<(P p, long v) {
  tov_print::format(stream_of(p), "%ld", v);
  return p;
}

// Linear printers (Fortran_Print and the types derived from it).
template <Linear_Printer P>
P operator<<(P p, double v) {
  tov_print::format(p._file, "%.16lf", v);
  return p;
}
template <Linear_Printer P>
P operator<<(P p, long double v) {
  tov_print::format(p._file, "%.10Lf", v);
  return p;
}
template <Linear_Printer P>
P operator<<(P p, Special_Char c) {
  tov_print::put(p._file, tov_print::fortran_special(c));
  return p;
}
template <Linear_Printer P>
P var_index(P p, const char* name, int i) {
  tov_print::format(p._file, "%s%d", name, i);
  return p;
}
template <Linear_Printer P>
P hexa(P p, unsigned v) {
  tov_print::format(p._file, "%x", v);
  return p;
}
// The four bytes of the value in machine order, unformatted.
template <Linear_Printer P>
P raw(P p, unsigned v) {
  tov_print::raw_word(p._file, v);
  return p;
}

// ---------------------------------------------------------------------------
// Formats of their own: TeX and Lisp.

// A newline ends a TeX line.
Tex_Print operator<<(Tex_Print p, char c);
Tex_Print operator<<(Tex_Print p, double v);
Tex_Print operator<<(Tex_Print p, long double v);
Tex_Print operator<<(Tex_Print p, Special_Char c);
Tex_Print var_index(Tex_Print p, const char* name, int i);

Lisp_Print operator<<(Lisp_Print p, float v);
Lisp_Print operator<<(Lisp_Print p, long double v);
void lisp_print(const char* s);
void lisp_long(long v);
void lisp_Boolean(Boolean b);
