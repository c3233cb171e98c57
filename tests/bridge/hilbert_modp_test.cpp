// tesk-run --hilbert on "field p" files reaches the prime-field library's
// Hilbert entry: on ideals whose series are known, and on ideals with two
// blocks, its numerator is the integer build's reduced modulo p (terms
// whose coefficient p divides stay, with residue 0) and its constant is
// dimension + 2 modulo p.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tesk/polyfile.h"

namespace {

struct Output {
  int status = -1;
  std::vector<std::string> lines;
};

Output hilbert_run(const std::string& header, const std::string& field, const std::string& polys) {
  // (The process id in the name: the same test may run in other builds at once.)
  const std::string path = testing::TempDir() + "hilbert_modp_case_" + std::to_string(getpid()) + ".txt";
  std::ofstream(path) << header << "field " << field << "\n" << polys;
  FILE* f = popen((std::string(TESK_RUN) + " --hilbert " + path + " 2>/dev/null").c_str(), "r");
  Output out;
  if (f == nullptr) return out;
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  out.status = pclose(f);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.lines.push_back(line);
  std::remove(path.c_str());
  return out;
}

// The integer polynomial `text` with every coefficient taken modulo p.
std::string modulo(const std::string& text, const std::vector<std::string>& vars, unsigned long p) {
  tesk::Poly q = tesk::parse_poly(text, vars, 1, 1 << 20);
  for (tesk::Term& t : q) {
    mpz_class r = t.coef % p;
    if (r < 0) r += p;
    t.coef = r;
  }
  return tesk::format_poly(q, vars);
}

TEST(HilbertPrimeField, AgreesWithTheIntegerBuild) {
  struct Case {
    const char* header;
    const char* polys;
    const char* numerator;  // known series, over the integers; empty: not known here
    const char* constant;
    unsigned long small_prime = 7;  // one where the leading monomials do not change
  } cases[] = {
      // (x^2, y^3, xz): 1 - 2T^2 + 2T^5 - T^6 over (1 - T)^3, dimension 1.
      {"vars x,y,z\nblocks 3 0\n", "x^2\ny^3\nx*z\n", "-x^6+2*x^5-2*x^2+1", "3"},
      // Katsura-3: 8 points, dimension 0 (7 and 11 divide leading
      // coefficients of its basis over the rationals: not those primes).
      {"vars x0,x1,x2,x3\nblocks 4 0\n",
       "x0+2*x1+2*x2+2*x3-1\nx0^2+2*x1^2+2*x2^2+2*x3^2-x0\n2*x0*x1+2*x1*x2+2*x2*x3-x1\nx1^2+2*x0*x2+2*x1*x3-x2\n",
       "x0^7-x0^6-3*x0^5+3*x0^4+3*x0^3-3*x0^2-x0+1", "2", 13},
      // The maximal ideal of 7 variables: (1 - T)^7, whose inner
      // coefficients 7 divides.
      {"vars a,b,c,d,e,f,g\nblocks 7 0\n", "a\nb\nc\nd\ne\nf\ng\n", "-a^7+7*a^6-21*a^5+35*a^4-35*a^3+21*a^2-7*a+1",
       "2"},
      // A numerator of degree 120 (the product of pure powers).
      {"vars x,y\nblocks 2 0\n", "x^60\ny^60\n", "x^120-2*x^60+1", "2"},
      // Two blocks: the elimination order's leading monomials.
      {"vars x,y,z\nblocks 1 2\n", "x*y-z^2\ny^2-x*z\n", "", ""},
      {"vars u,v,x,y\nblocks 2 2\n", "u*x-y^2\nv*y-x^2\nu+v+x+y-3\n", "", ""},
      // The unit ideal: the zero numerator.
      {"vars x,y\nblocks 2 0\n", "x*y-1\n2*x*y+3\n", "0", "2"},
      // The zero ideal: 1 over (1 - T)^3.
      {"vars x,y,z\nblocks 3 0\n", "x-x\n", "1", "5"},
  };
  for (const Case& c : cases) {
    const Output integer = hilbert_run(c.header, "0", c.polys);
    ASSERT_EQ(integer.status, 0) << c.polys;
    ASSERT_EQ(integer.lines.size(), 2u) << c.polys;
    if (*c.numerator) {
      EXPECT_EQ(integer.lines[0], c.numerator) << c.polys;
      EXPECT_EQ(integer.lines[1], c.constant) << c.polys;
    }
    std::istringstream header(std::string(c.header) + "field 0\n");
    const std::vector<std::string> vars = tesk::read_system(header, 127).vars;
    for (unsigned long p : {c.small_prime, 32003ul}) {
      const Output modp = hilbert_run(c.header, std::to_string(p), c.polys);
      ASSERT_EQ(modp.status, 0) << p << " " << c.polys;
      ASSERT_EQ(modp.lines.size(), 2u) << p << " " << c.polys;
      const std::string expected = integer.lines[0] == "0" ? "0" : modulo(integer.lines[0], vars, p);
      EXPECT_EQ(modp.lines[0], expected) << p << " " << c.polys;
      EXPECT_EQ(modp.lines[1], modulo(integer.lines[1], vars, p)) << p << " " << c.polys;
    }
  }
}

}  // namespace
