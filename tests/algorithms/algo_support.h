// Helpers of the algorithm tests: the whole chain of packages set up over
// a few primes and variables, polynomials from text with coefficients of
// any size, the reference cases of tests/data, and bases compared as sets.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "poly_support.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"

using Sugar_Ops = SUGAR__DMP__BigDexp__VGF_Ops;
using LList = List_List_DMP__BigDexp__VGF;

// A polynomial from an expanded sum of terms over the named variables;
// coefficients are decimal integers of any length, taken modulo the primes.
inline Poly parse_named(const std::string& s, const std::vector<std::string>& vars) {
  Poly r = nullptr;
  size_t i = 0;
  const auto skip = [&] {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  };
  skip();
  while (i < s.size()) {
    bool negative = false;
    while (i < s.size() && (s[i] == '+' || s[i] == '-' || s[i] == ' ')) {
      if (s[i] == '-') negative = !negative;
      ++i;
    }
    std::string digits;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) digits += s[i++];
    if (i < s.size() && s[i] == '*') ++i;
    Order_Word e[TOV_MONOMIAL_WORDS];
    Dexp::Ord::null(e);
    while (i < s.size() && (std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '_')) {
      std::string name;
      while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) name += s[i++];
      int j = -1;
      for (size_t k = 0; k < vars.size(); ++k)
        if (vars[k] == name) j = static_cast<int>(k);
      if (j < 0) ADD_FAILURE() << "unknown variable " << name << " in " << s;
      unsigned d = 1;
      if (i < s.size() && s[i] == '^') {
        ++i;
        d = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) d = d * 10 + unsigned(s[i++] - '0');
      }
      if (j >= 0) Dexp::Ord::ranger_add(e, static_cast<int>(d), j);
      if (i < s.size() && s[i] == '*') ++i;
    }
    VGF c = String_to_VGF(digits.empty() ? "1" : digits.c_str());
    if (negative) neg_d(c);
    r = add_DMP__BigDexp__VGF_dd(r, monom_DMP__BigDexp__VGF(e, c));
    skip();
  }
  return r;
}

// A reference case of tests/data: its variables, its order blocks, its
// field, its input and its reduced basis.
struct Reference_Case {
  std::vector<std::string> vars;
  int block1 = 0, block2 = 0;
  long field = 0;
  std::vector<std::string> input, basis;
};

inline Reference_Case read_case(const std::string& name) {
  Reference_Case c;
  const auto lines = [](const std::string& path, Reference_Case* into) {
    std::ifstream in(path);
    std::vector<std::string> polys;
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      std::istringstream words(line);
      std::string key;
      words >> key;
      if (into != nullptr && key == "vars") {
        std::string list;
        words >> list;
        std::stringstream names(list);
        for (std::string v; std::getline(names, v, ',');) into->vars.push_back(v);
      } else if (into != nullptr && key == "blocks") {
        words >> into->block1 >> into->block2;
      } else if (into != nullptr && key == "field") {
        words >> into->field;
      } else {
        polys.push_back(line);
      }
    }
    return polys;
  };
  const std::string base = std::string(QUARN_TEST_DATA) + "/" + name;
  c.input = lines(base + ".in", &c);
  c.basis = lines(base + ".gb", nullptr);
  return c;
}

// The chain of algorithm packages over `primes` primes and `vars` variables.
class Algo_Test : public Poly_Test {
 protected:
  void SetUp() override {
    Poly_Test::SetUp();
    saved_fortran_ = Fortran._file;
    Fortran.attach(log_output);  // the Fortran printer's text joins the log
    init_SUCRE__DMP__BigDexp__VGF();
    use(1, 3);
  }
  void TearDown() override {
    want_mingbasis_only = want_fake = want_nf_lazy = want_elim = want_use_hist = want_save_hist = FALSE;
    want_reduct = TRUE;
    want_quotient_display = want_quotient_strict = FALSE;
    want_differentiate_output = 0;
    want_block = -1;
    want_dGroebner = want_dGroebner_min = -1;
    want_interupt = FALSE;
    Fortran.attach(saved_fortran_);
    Poly_Test::TearDown();
  }
  void use(unsigned primes, int vars) {
    set_VGF(primes);
    set_vars(vars);
    set_SUCRE__DMP__BigDexp__VGF(vars);
  }

  // The polynomials of a text list, in order; "0" is the zero polynomial.
  static List polys(std::initializer_list<const char*> texts) {
    List l = nullptr;
    for (auto it = std::rbegin(texts); it != std::rend(texts); ++it)
      l = cons_List_DMP__BigDexp__VGF(std::string(*it) == "0" ? nullptr : P(*it), l);
    return l;
  }
  // The monic forms of a list, as a set of texts.
  static std::set<std::string> monic_set(List l) {
    std::set<std::string> s;
    for (; l != nullptr; l = l->_rest) {
      Poly p = hMonic_DMP__BigDexp__VGF(copy_DMP__BigDexp__VGF(l->_first));
      s.insert(fortran_of(p));
      kill_all_DMP__BigDexp__VGF(p);
    }
    return s;
  }
  static std::set<std::string> monic_set(std::initializer_list<const char*> texts) {
    List l = polys(texts);
    std::set<std::string> s = monic_set(l);
    kill_all_List_DMP__BigDexp__VGF(l);
    return s;
  }

 private:
  FILE* saved_fortran_ = nullptr;
};
