// The polynomial and list readers of the text input format, generic over
// the polynomial instance (`Ops` its Dmp).  `token`(sof, ind, ex, x) is the
// tokenizer of the instance's coefficients; `one` its unit.
#pragma once

#include "admin/options.h"
#include "admin/report.h"
#include "src/server/reader.h"
#include "src/server/signals.h"

namespace reader_detail {

// The term being read: its coefficient and its exponents.
template <class Ops>
struct Term {
  using C = typename Ops::C;
  bool present = false;
  C coef;
  typename Ops::Word e[TOV_MONOMIAL_WORDS];

  void start(const C& one) {
    present = true;
    coef = copy(one);
    Ops::Ord::null(e);
  }
  void start_if_absent(const C& one) {
    if (!present) start(one);
  }
  // Adds the term to r and forgets it.
  typename Ops::Poly flush(typename Ops::Poly r) {
    if (!present) return r;
    present = false;
    if (is_zero(coef)) return r;
    return Ops::add_dd(r, Ops::monom(e, coef));
  }
};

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

// One polynomial; `stop` receives the token that ended it (end of input,
// "," or "]").
template <class Ops, class Token>
typename Ops::Poly read_polynomial(String_or_File& sof, int& stop, const typename Ops::C& one, Token token) {
  typename Ops::Poly r = nullptr;
  Term<Ops> term;
  unsigned ind = 0, ex = 0;
  typename Ops::C x;
  int prev = 0;
  for (;;) {
    const int t = token(sof, ind, ex, x);
    if (t == TOKEN_END || t == ',' || t == ']') {
      stop = t;
      return term.flush(r);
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
          r = term.flush(r);
          term.start(one);
          if (t == '-') neg_d(term.coef);
        }
        break;
      case TOKEN_INVERSE:
        x = inv(x);
        [[fallthrough]];
      case TOKEN_NUMBER:
        term.start_if_absent(one);
        mult_d(term.coef, x);
        break;
      case TOKEN_VARIABLE:
        check_variable_index<Ops>(ind, sof);
        term.start_if_absent(one);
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
