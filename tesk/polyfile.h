// Reading and writing polynomial systems in the text form of the example
// files: a "vars" line, a "blocks n1 n2" line, a "field p" line, then one
// polynomial per line as an expanded sum of terms such as -12*x0^2*x3+5.
#ifndef TESK_POLYFILE_H
#define TESK_POLYFILE_H

#include <gmpxx.h>

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tesk {

struct Term {
  mpz_class coef;
  std::vector<int> exps;  // one per variable
};
using Poly = std::vector<Term>;

struct System {
  std::vector<std::string> vars;
  int n1 = 0, n2 = 0;
  unsigned long field = 0;  // 0: the rationals
  std::vector<Poly> polys;
};

struct ParseError : std::runtime_error {
  ParseError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

// Exponents above max_exponent are refused.
System read_system(std::istream& in, int max_exponent);
Poly parse_poly(const std::string& text, const std::vector<std::string>& vars, int line, int max_exponent);
std::string format_poly(const Poly& p, const std::vector<std::string>& vars);
// Primitive with a positive leading coefficient (over Q), or monic (mod p);
// and the list sorted, so that two bases can be compared as sets.
std::vector<std::string> normalised_basis(std::vector<Poly> basis, const std::vector<std::string>& vars,
                                          unsigned long field);

}  // namespace tesk

#endif
