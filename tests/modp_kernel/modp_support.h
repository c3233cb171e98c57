// Helpers of the prime-field kernel tests: the polynomials in the two-block
// order over the prime field, built from plain exponent vectors.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "../kernel/kernel_support.h"
#include "src/modp/DMP__DRLDRL__GFC.h"

using Exps = std::vector<unsigned>;
using Poly = DMP__DRLDRL__GFC;
using List = List_DMP__DRLDRL__GFC;
using X = DMP__DRLDRL__GFC_Ops;
using Ord = DRLDRL_Order;

// One term: coefficient and exponents.
struct Term {
  long c;
  Exps e;
};

class Modp_Test : public Kernel_Test {
 protected:
  void SetUp() override {
    Kernel_Test::SetUp();
    want_quiet = TRUE;
    unsetenv("TOVBLOCK");
    init_DMP__DRLDRL__GFC();
    set_module_GFC(65521);
    ring(3, 1);
  }
  void TearDown() override {
    want_quiet = FALSE;
    want_elim = FALSE;
    unsetenv("TOVBLOCK");
    Kernel_Test::TearDown();
  }
  static void ring(int n, int b) { set_DMP__DRLDRL__GFC(n, b); }

  static std::vector<Order_Word> mono(const Exps& x) {
    std::vector<Order_Word> e(TOV_MONOMIAL_WORDS, 0);
    for (size_t j = 0; j < x.size(); ++j) Ord::ranger(e.data(), x[j], static_cast<int>(j));
    return e;
  }
  static Exps exps(const Order_Word* e) {
    Exps x;
    for (int j = 0; j < Ord::n(); ++j) x.push_back(Ord::extraire(e, j));
    return x;
  }
  // The polynomial of the terms, sorted and with equal monomials added
  // (terms with a coefficient divisible by p left out).
  static Poly poly(const std::vector<Term>& terms) {
    Poly p = nullptr;
    for (const Term& t : terms)
      if (!is_zero(cGFC(t.c))) p = add_DMP__DRLDRL__GFC_dd(p, monom_DMP__DRLDRL__GFC(mono(t.e).data(), cGFC(t.c)));
    return p;
  }
  // The polynomial written as a sum of terms such as "-3*x^2*w" over the
  // variables named by `names` (one character each, in ring order).
  static Poly poly(const std::string& text, const std::string& names) {
    std::vector<Term> t;
    size_t i = 0;
    while (i < text.size()) {
      long sign = 1;
      while (i < text.size() && (text[i] == '+' || text[i] == '-' || text[i] == ' ')) {
        if (text[i] == '-') sign = -sign;
        ++i;
      }
      Term term{sign, Exps(names.size(), 0)};
      while (i < text.size() && text[i] != '+' && text[i] != '-') {
        if (text[i] == '*' || text[i] == ' ') {
          ++i;
        } else if (std::isdigit(static_cast<unsigned char>(text[i]))) {
          size_t used = 0;
          term.c *= std::stol(text.substr(i), &used);
          i += used;
        } else {
          const size_t v = names.find(text[i++]);
          EXPECT_NE(v, std::string::npos) << text;
          unsigned e = 1;
          if (i < text.size() && text[i] == '^') {
            size_t used = 0;
            e = static_cast<unsigned>(std::stoul(text.substr(i + 1), &used));
            i += used + 1;
          }
          term.e[v] += e;
        }
      }
      t.push_back(term);
    }
    return poly(t);
  }
  static std::vector<Term> terms(Poly p) {
    std::vector<Term> r;
    for (; p != nullptr; p = p->_rest) r.push_back({static_cast<long>(p->_lc._rep), exps(X::deg(p))});
    return r;
  }
  // Copies of the polynomials of a list, and a list of the polynomials
  // themselves, in their order.
  static std::vector<Poly> polys(List L) {
    std::vector<Poly> v;
    for (; L != nullptr; L = L->_rest) v.push_back(X::copy_poly(L->_first));
    return v;
  }
  static List list(const std::vector<Poly>& v) {
    List l = nullptr;
    for (auto it = v.rbegin(); it != v.rend(); ++it) l = cons_List_DMP__DRLDRL__GFC(*it, l);
    return l;
  }
};

inline bool operator==(const Term& a, const Term& b) { return a.c == b.c && a.e == b.e; }
inline std::ostream& operator<<(std::ostream& o, const Term& t) {
  o << t.c << "*[";
  for (unsigned x : t.e) o << x << " ";
  return o << "]";
}
