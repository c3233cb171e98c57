// Helpers of the polynomial tests: polynomials from text such as
// "3*x0^2*x1-x2+5", random polynomials, the count of term cells in use,
// and text captured from the printers.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "kernel_support.h"
#include "src/kernel/DMP__BigDexp__VGF.h"
#include "src/kernel/DMP__BigLexp__VGF.h"

// A polynomial of instance X from an expanded sum of terms; variables are
// x0, x1, ...; coefficients are integers.
template <class X>
typename X::Poly parse_poly(const std::string& s) {
  typename X::Poly r = nullptr;
  size_t i = 0;
  const auto skip = [&] {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  };
  const auto number = [&] {
    long v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) v = v * 10 + (s[i++] - '0');
    return v;
  };
  skip();
  while (i < s.size()) {
    long sign = 1;
    while (i < s.size() && (s[i] == '+' || s[i] == '-' || s[i] == ' ')) {
      if (s[i] == '-') sign = -sign;
      ++i;
    }
    long c = 1;
    if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      c = number();
      if (i < s.size() && s[i] == '*') ++i;
    }
    Order_Word e[TOV_MONOMIAL_WORDS];
    X::Ord::null(e);
    while (i < s.size() && s[i] == 'x') {
      ++i;
      const int j = static_cast<int>(number());
      unsigned d = 1;
      if (i < s.size() && s[i] == '^') {
        ++i;
        d = static_cast<unsigned>(number());
      }
      X::Ord::ranger_add(e, static_cast<int>(d), j);
      if (i < s.size() && s[i] == '*') ++i;
    }
    r = X::add_dd(r, X::monom(e, cVGF(sign * c)));
    skip();
  }
  return r;
}

using Dexp = DMP__BigDexp__VGF_Ops;
using Lexp = DMP__BigLexp__VGF_Ops;
using Poly = DMP__BigDexp__VGF;
using List = List_DMP__BigDexp__VGF;

inline Poly P(const std::string& s) { return parse_poly<Dexp>(s); }

inline List list_of(std::initializer_list<Poly> polys) {
  List l = nullptr;
  for (auto it = std::rbegin(polys); it != std::rend(polys); ++it) l = cons_List_DMP__BigDexp__VGF(*it, l);
  return l;
}

inline std::vector<Poly> elements(List l) {
  std::vector<Poly> v;
  for (; l != nullptr; l = l->_rest) v.push_back(l->_first);
  return v;
}

// The lines of a text file of tests/data that hold polynomials (not the
// header lines of the reference format).
inline std::vector<std::string> data_polys(const char* name) {
  std::ifstream in(std::string(QUARN_TEST_DATA) + "/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.rfind("vars", 0) != 0 && line.rfind("blocks", 0) != 0 && line.rfind("field", 0) != 0)
      lines.push_back(line);
  return lines;
}

// Polynomials in the degree order over `primes` primes and `vars`
// variables, named x0, x1, ... on the printers.
class Poly_Test : public Kernel_Test {
 protected:
  void SetUp() override {
    Kernel_Test::SetUp();
    configure(1, 3);
  }
  void configure(unsigned primes, int vars) {
    want_quiet = TRUE;
    want_offset_primes = 0;
    init_DMP__BigDexp__VGF();
    init_DMP__BigLexp__VGF();
    set_VGF(primes);
    set_vars(vars);
  }
  void set_vars(int vars) {
    set_DMP__BigDexp__VGF(vars);
    set_DMP__BigLexp__VGF(vars);
    for (int j = 0; j < vars && j < 16; ++j) {
      std::snprintf(names_[j], sizeof names_[j], "x%d", j);
      name_ptrs_[j] = names_[j];
    }
    global_List_variables = name_ptrs_;
  }
  void TearDown() override {
    global_List_variables = nullptr;
    want_quiet = FALSE;
    Kernel_Test::TearDown();
  }

  // A fresh term pool of one block, so that cells in use can be counted.
  void fresh_term_pool() {
    DMP__BigDexp__VGF_Pool::last_objet = -1;
    DMP__BigDexp__VGF_Pool::init();
  }
  static long cells_in_use() {
    EXPECT_EQ(DMP__BigDexp__VGF_Pool::stat_tov, 1u) << "the count holds for a single block";
    long free_cells = 0;
    for (Poly c = DMP__BigDexp__VGF_Pool::root; c != nullptr; c = c->_rest) ++free_cells;
    return static_cast<long>(DMP__BigDexp__VGF_Pool::last_block_cells) - 1 - free_cells;
  }

  // A random polynomial of about `terms` terms of degree at most `degree`.
  Poly random_poly(int terms, unsigned degree) {
    std::uniform_int_distribution<unsigned> exp(0, degree);
    std::uniform_int_distribution<long> coef(-1000000, 1000000);
    Poly r = nullptr;
    Order_Word e[TOV_MONOMIAL_WORDS];
    for (int t = 0; t < terms; ++t) {
      Dexp::Ord::null(e);
      for (int j = 0; j < Dexp::Ord::n(); ++j) Dexp::Ord::ranger(e, exp(rng_) / static_cast<unsigned>(Dexp::Ord::n()), j);
      long c = coef(rng_);
      if (c == 0) c = 1;
      r = add_DMP__BigDexp__VGF_dd(r, monom_DMP__BigDexp__VGF(e, cVGF(c)));
    }
    return r;
  }

  // What printing f's output on a memory stream gives.
  template <class F>
  static std::string fortran_text(F f) {
    Memory_Stream m;
    Fortran_Print pr(m.file());
    f(pr);
    return m.text();
  }
  static std::string fortran_of(Poly p) {
    return fortran_text([&](Fortran_Print pr) { pr << p; });
  }
  // The texts of a list, in order.
  static std::vector<std::string> texts(List l) {
    std::vector<std::string> v;
    for (; l != nullptr; l = l->_rest) v.push_back(fortran_of(l->_first));
    return v;
  }

  // The main line of what f puts on the three-line printer.
  template <class F>
  std::string pretty_line(F f) {
    log();
    f();
    flush_pretty();
    const std::string text = log();
    const size_t a = text.find('\n'), b = text.find('\n', a + 1);
    if (a == std::string::npos || b == std::string::npos) return text;
    return text.substr(a + 1, b - a - 1);
  }

  std::mt19937 rng_{12345};

 private:
  char names_[16][8] = {};
  To_char name_ptrs_[16] = {};
};

// Polynomial equality with the Fortran-like texts in the failure message.
#define EXPECT_POLY_EQ(a, b)                                                                           \
  do {                                                                                                 \
    Poly pa_ = (a), pb_ = (b);                                                                         \
    EXPECT_TRUE(eq_DMP__BigDexp__VGF(pa_, pb_)) << fortran_of(pa_) << "  versus  " << fortran_of(pb_); \
  } while (0)
