// The polynomial and list readers of the text input format, generic over
// the polynomial instance (`Ops` its Dmp).  `token`(sof, ind, ex, x) is the
// tokenizer of the instance's coefficients; `one` its unit.
#pragma once

#include <algorithm>
#include <vector>

#include "admin/options.h"
#include "admin/report.h"
#include "src/server/reader.h"
#include "src/server/signals.h"

namespace reader_detail {

// The term being read: its coefficient and its exponents.  `factor` is
// false while a term opened by a sign has received no factor.
template <class Ops>
struct Term {
  using C = typename Ops::C;
  bool present = false;
  bool factor = false;
  C coef;
  typename Ops::Word e[TOV_MONOMIAL_WORDS];

  void start(const C& one) {
    present = true;
    factor = false;
    coef = copy(one);
    Ops::Ord::null(e);
  }
  void start_factor(const C& one) {
    if (!present) start(one);
    factor = true;
  }
  // Appends the term to the terms read so far, and forgets it.
  void flush(std::vector<typename Ops::Poly>& terms) {
    if (!present) return;
    present = false;
    if (!is_zero(coef)) terms.push_back(Ops::monom(e, coef));
  }
};

// The polynomial of the terms read, in any order: sorted once, largest
// monomial first, the coefficients of equal monomials added and the zero
// sums dropped.  (Adding each term into a sorted polynomial as it comes
// would cost time quadratic in the number of terms.)  `terms` is emptied.
template <class Ops>
typename Ops::Poly sorted_polynomial(std::vector<typename Ops::Poly>& terms) {
  using Poly = typename Ops::Poly;
  const auto before = [](Poly a, Poly b) { return Ops::Ord::greater(Ops::deg(a), Ops::deg(b)) > 0; };
  if (!std::is_sorted(terms.begin(), terms.end(), before)) std::sort(terms.begin(), terms.end(), before);
  Poly r = nullptr;
  Poly* tail = &r;
  Poly* last_at = nullptr;  // where the last term kept is linked
  for (Poly t : terms) {
    if (last_at != nullptr && Ops::Ord::eq(Ops::deg(*last_at), Ops::deg(t))) {
      add_d((*last_at)->_lc, t->_lc);
      Ops::kill_term(t);
      continue;
    }
    if (last_at != nullptr && is_zero((*last_at)->_lc)) {
      Ops::kill_term(*last_at);
      tail = last_at;
    }
    *tail = t;
    last_at = tail;
    tail = &t->_rest;
  }
  if (last_at != nullptr && is_zero((*last_at)->_lc)) {
    Ops::kill_term(*last_at);
    tail = last_at;
  }
  *tail = nullptr;
  terms.clear();
  return r;
}

inline bool is_factor(int t) {
  return t == TOKEN_NUMBER || t == TOKEN_INVERSE || t == TOKEN_VARIABLE || t == TOKEN_POWER;
}

// A name outside the declared ring (a name of the second group under
// -block, say) is refused, never stored outside the exponent words.
template <class Ops>
void check_variable_index(unsigned ind, String_or_File& sof) {
  if (static_cast<int>(ind) >= Ops::Ord::n())
    Fatal("Variable %u is not declared in the header (%d variables, line %u)\n", ind + 1, Ops::Ord::n(),
          sof.current_line());
}

// A sign followed by "," or "]" or the end of the input opens a term that
// gets no factor: refused rather than read as the constant 1.  (A sign
// right after another one, as in x - - y, gives the term 1, the reading
// the format states for it.)
inline void check_term_has_factor(bool present, bool factor, String_or_File& sof) {
  if (present && !factor)
    Fatal("Syntax error: a sign with no term after it at the end of a polynomial (line %u)\n", sof.current_line());
}

// One polynomial; `stop` receives the token that ended it (end of input,
// "," or "]").
template <class Ops, class Token>
typename Ops::Poly read_polynomial(String_or_File& sof, int& stop, const typename Ops::C& one, Token token) {
  std::vector<typename Ops::Poly> terms;
  Term<Ops> term;
  unsigned ind = 0, ex = 0;
  typename Ops::C x;
  int prev = 0;
  for (;;) {
    const int t = token(sof, ind, ex, x);
    if (t == TOKEN_END || t == ',' || t == ']') {
      stop = t;
      check_term_has_factor(term.present, term.factor, sof);
      term.flush(terms);
      return sorted_polynomial<Ops>(terms);
    }
    if (token_after_parenthesis && is_factor(prev) && is_factor(t))
      Warning("A \"(\" between two factors (line %u): products of parenthesised factors are not expanded\n",
              sof.current_line());
    switch (t) {
      case '+':
      case '-':
        if (prev == '+') {
          if (t == '-' && term.present) neg_d(term.coef);
        } else {
          term.flush(terms);
          term.start(one);
          if (t == '-') neg_d(term.coef);
        }
        break;
      case TOKEN_INVERSE:
        x = inv(x);
        [[fallthrough]];
      case TOKEN_NUMBER:
        term.start_factor(one);
        mult_d(term.coef, x);
        break;
      case TOKEN_VARIABLE:
        check_variable_index<Ops>(ind, sof);
        term.start_factor(one);
        Ops::Ord::ranger_add(term.e, static_cast<int>(ex), static_cast<int>(ind));
        break;
      case TOKEN_POWER:
        Warning("Erreur de syntaxe: <var>^<nombre> line %u\n", sof.current_line());
        break;
      default:
        break;
    }
    prev = t;
  }
}

template <class Ops, class Token>
typename Ops::List read_bracketed_list(String_or_File& sof, const typename Ops::C& one, Token token) {
  typename Ops::List l = nullptr;
  int count = 0;
  int stop = 0;
  for (;;) {
    typename Ops::Poly p = read_polynomial<Ops>(sof, stop, one, token);
    check_status_request();  // a long list is a safe place to answer SIGUSR2
    ++count;
    if (want_pipe2 && count % 128 == 0) Stderr("<%d>", count);
    if (p != nullptr) {
      l = Ops::Lists::cons(p, l);
    } else if (stop == ',') {
      // A zero polynomial in the middle does not end the list.
      Warning("Polynomial %d of the list is zero (dropped, line %u)\n", count, sof.current_line());
    }
    if (stop != ',') break;
  }
  // A file cut short inside its list would otherwise pass for a smaller
  // system and be computed as if it were whole.
  if (stop == TOKEN_END)
    Fatal("End of input inside a list: the closing \"]\" is missing (line %u)\n", sof.current_line());
  if (want_pipe2 && count > 128) Stderr("<%d>\n", count);
  return l;
}

}  // namespace reader_detail
