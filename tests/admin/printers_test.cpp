/*
 * Checks the text that the printers produce, comparing whole outputs so that a stray blank or line
 * break is noticed. The three-line printer collects text until a break or a flush and is read
 * through the captured log; the linear, TeX, Lisp and Lib printers write straight to a stream that
 * each test points at a temporary file. Global printer state, such as pending text and the Lisp
 * stream, has to be reset or restored around its use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include "admin/options.h"
#include "admin/printers.h"
#include "capture.h"

namespace {

std::string blanks(size_t n) { return std::string(n, ' '); }
// One group of the three-line printer.
std::string group(const std::string& sup, const std::string& mid, const std::string& inf) {
  // Superscripts, main line and subscripts. The three lines of a group have equal width, so the
  // expected texts pad with blanks.
  return sup + "\n" + mid + "\n" + inf + "\n";
}

// A linear printer writing into a temporary file.
class Linear_File {
 public:
  Linear_File() : path_(dir_ / "out"), file_(std::fopen(path_.c_str(), "w+")) {}
  ~Linear_File() {
    if (file_ != nullptr) std::fclose(file_);
  }
  FILE* stream() { return file_; }
  std::string text() {
    // The file is read back through a second handle, which sees only what has left this stream's
    // buffer.
    std::fflush(file_);
    return slurp(path_);
  }

 private:
  // The order matters: path_ is built from dir_ and file_ from path_. Destruction runs the other
  // way, so the directory goes last, after the file is closed.
  Temp_Dir dir_;
  std::string path_;
  FILE* file_;
};

}  // namespace

TEST(Printers, ThreeLineBreakingRules) {
  // A break character that arrives with 60 or more columns filled prints the group and starts the
  // next one itself. After 61 x the comma breaks; the following "[]-" stands at columns 1 to 3 and
  // does not. With 56 y the new group reaches 60 columns, so the last "]" breaks again.
  struct Case {
    const char* name;
    std::function<void()> print;
    std::string expected;
  } cases[] = {
      {"a newline ends the group", [] { Pretty << "a+b" << '\n'; },
       group("   ", "a+b", "   ")},
      {"nothing pending prints nothing", [] { Pretty << '\n'; }, ""},
      {"a sign after 60 characters starts a new group",
       [] { Pretty << std::string(60, 'x').c_str() << "+y"; },
       group(blanks(60), std::string(60, 'x'), blanks(60)) + group("  ", "+y", "  ")},
      {"every break character breaks a long line once",
       [] { Pretty << std::string(61, 'x').c_str() << ",[]-" << std::string(56, 'y').c_str() << "]"; },
       group(blanks(61), std::string(61, 'x'), blanks(61)) +
           group(blanks(60), ",[]-" + std::string(56, 'y'), blanks(60)) + group(" ", "]", " ")},
      {"a letter at that column does not break",
       [] { Pretty << std::string(60, 'x').c_str() << 'y'; },
       group(blanks(61), std::string(60, 'x') + "y", blanks(61))},
      {"a sign before column 60 does not break",
       [] { Pretty << std::string(59, 'x').c_str() << '+'; },
       group(blanks(60), std::string(59, 'x') + "+", blanks(60))},
      {"1000 characters make one group",
       [] { Pretty << std::string(1000, 'x').c_str(); },
       group(blanks(1000), std::string(1000, 'x'), blanks(1000))},
      {"the 1001st starts the next",
       [] { Pretty << std::string(1001, 'x').c_str(); },
       group(blanks(1000), std::string(1000, 'x'), blanks(1000)) + group(" ", "x", " ")},
      {"an exponent goes up", [] { Pretty << 'x'; pretty_exp(2); },
       group(" 2", "x ", "  ")},
      {"exponent one is a blank", [] { Pretty << 'x'; pretty_exp(1); },
       group("  ", "x ", "  ")},
      {"raised and lowered text", [] { (Pretty << 'x') + "12" - "i" - 3; },
       group(" 12  ", "x    ", "   i3")},
      {"a stack column", [] { Pretty << Stack{'^', '|', '_'} << 'a'; },
       group("^ ", "|a", "_ ")},
      {"a stack of one character", [] { Pretty << Stack('|') << 'a'; },
       group("| ", "|a", "| ")},
      {"scalars",
       [] {
         Pretty << -3 << ' ' << 4u << ' ' << 5L << ' ' << 6UL << ' ' << TRUE << ' ' << FALSE << ' '
                << 0.25L;
         // The plain functions add to the same pending group as the operators and put in no
         // separator, hence "true-7".
         pretty_Boolean(TRUE);
         pretty_long(-7L);
       },
       group(blanks(34), "-3 4 5 6 true false 0.250000true-7", blanks(34))},
      {"init_pretty drops pending text", [] { Pretty << "lost"; init_pretty(); }, ""},
  };
  for (Case& c : cases) {
    Log_Capture log;
    // Pending text outlives a case, so each one starts by dropping it and ends with a flush that
    // brings out what is left.
    init_pretty();
    c.print();
    flush_pretty();
    EXPECT_EQ(log.text(), c.expected) << c.name;
  }
}

TEST(Printers, LinearFormats) {
  Linear_File out;
  Fortran_Print pr(out.stream());
  // A double has 16 decimals and a long double 10; a float is printed like a double.
  pr << "p" << '=' << -1 << ' ' << 2u << ' ' << 3L << ' ' << 0.5 << ' ' << 0.5L << ' ' << 0.25f;
  pr << SYMB_MATH << SYMB_ASSIGN << SYMB_TIMES << SYMB_SMALL << SYMB_VSKIP;
  var_index(pr, "x", 1);
  // The hexadecimal digits follow the index directly, so "x1" and "ff" run together. A null string
  // adds nothing.
  hexa(pr, 255u) << static_cast<const char*>(nullptr);
  EXPECT_EQ(out.text(), "p=-1 2 3 0.5000000000000000 0.5000000000 0.2500000000000000 <- * \n\n x1ff");

  Linear_File raw_out;
  raw(Fortran_Print(raw_out.stream()), 0x01020304u);
  std::string bytes = raw_out.text();
  UI32 v = 0x01020304u;
  // The expected bytes are taken from the value's own memory, so the test holds for either byte
  // order.
  EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(&v), 4));
}

namespace {
// Stands for the algebraic types, which have their own operators per
// printer.
struct Thing {};
// The two operators differ only in their letter, which shows in the output which printer type the
// chain still had after printing a number.
Fortran_Print operator<<(Fortran_Print p, Thing) { return p << "F"; }
Vardo_Print operator<<(Vardo_Print p, Thing) { return p << "V"; }
}  // namespace

TEST(Printers, ChainsKeepTheirOwnType) {
  // decltype does not evaluate its operand, so these checks happen at compile time and print
  // nothing.
  static_assert(std::is_same_v<decltype(Vardo << "a" << 1 << 'c' << SYMB_TIMES), Vardo_Print>);
  static_assert(std::is_same_v<decltype(Fortran << "a" << 1), Fortran_Print>);
  static_assert(std::is_same_v<decltype(var_index(Vardo, "x", 1)), Vardo_Print>);
  static_assert(std::is_same_v<decltype(Tex << "a" << 1), Tex_Print>);
  static_assert(std::is_same_v<decltype(Pretty << "a" << 1), Basic_Print>);
  Linear_File out;
  // Both printers share one stream, so their output follows in the order of the calls.
  Vardo_Print vardo(out.stream());
  Fortran_Print fortran(out.stream());
  vardo << "{" << 2 << Thing{} << "}";
  fortran << "{" << 2 << Thing{} << "}";
  EXPECT_EQ(out.text(), "{2V}{2F}");
}

TEST(Printers, TexFormats) {
  Linear_File out;
  Tex_Print tex;
  tex.output_tex = out.stream();
  // A newline becomes a TeX line break, two backslashes before the real newline, while the numbers
  // run together as "123".
  tex << "a" << '\n' << 1 << 2u << 3L << ' ' << 0.1 << ' ' << 0.5L;
  tex << SYMB_MATH << SYMB_ASSIGN << SYMB_TIMES << SYMB_SMALL;
  var_index(tex, "x", 2);
  tex << SYMB_VSKIP;
  EXPECT_EQ(out.text(),
            "a \\\\\n123 0.100000 0.500000$ $\\leftarrow$ \\,\\, $x_{2}$ "
            "\n\n\\vspace*{5mm}\n\n\\noindent \\,");
}

TEST(Printers, LispAndLibFormats) {
  Linear_File lisp_out;
  FILE* saved = lisp_file;
  // Lisp and the lisp_ functions write to whatever this global holds at the time of the call. It
  // is restored before lisp_out closes the file.
  lisp_file = lisp_out.stream();
  Lisp << "(" << 1 << ' ' << 2u << ' ' << 3L << ' ' << 0.5f << ' ' << 0.25L << ")";
  lisp_print(" ");
  lisp_long(9);
  lisp_Boolean(FALSE);
  lisp_file = saved;
  EXPECT_EQ(lisp_out.text(), "(1 2 3 0.500000 0.250000) 9false");

  Linear_File lib_out;
  Lib_Print lib(lib_out.stream());
  Lib_Print copy;
  // The default-made printer has no stream; assignment gives it that of lib, so its text arrives
  // in the same file.
  copy = lib;
  copy << "[" << -1 << ',' << 4u << "]";
  copy.flush();
  EXPECT_EQ(lib_out.text(), "[-1,4]");
}

TEST(Printers, StreamlessPrintersWriteNothing) {
  // The cast selects the constructor taking a stream; a bare nullptr would fit the one taking a
  // file name as well.
  Fortran_Print none(static_cast<FILE*>(nullptr));
  none << "x" << 1 << 0.5;
  Lib_Print lib;
  lib << "y" << 2;
  none.flush();
  lib.flush();

  Temp_Dir dir;
  Fortran_Print file_printer((dir / "f.txt").c_str());
  ASSERT_NE(file_printer._file, nullptr);
  file_printer << "saved\n";
  file_printer.kill();
  // kill closes the file and clears the pointer, which is why the next output is dropped instead
  // of reaching a closed stream.
  EXPECT_EQ(file_printer._file, nullptr);
  file_printer << "dropped";
  EXPECT_EQ(slurp(dir / "f.txt"), "saved\n");
}

TEST(Printers, StaticInstances) {
  EXPECT_EQ(Tex.output_tex, stdout);
  EXPECT_EQ(Lib._file, nullptr);
  Fortran_Print on_result;  // on axiom_output, null until the start-up attaches it
  EXPECT_EQ(on_result._file, axiom_output);
}
