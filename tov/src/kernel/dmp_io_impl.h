// The channel and text forms of the distributed polynomials (included by
// src/dmp_impl.h).
#pragma once

#include <vector>

#include "src/kernel/dmp.h"

// ---------------------------------------------------------------------------
// Channel writers.

template <class I>
void Dmp<I>::out(BUS& bus, Poly p) {
  if (p == nullptr) {
    // Zero has no term that could carry the last tag, so it gets a code of its own.
    bus << MSG_TOV_NIL;
    return;
  }
  for (; p != nullptr; p = p->_rest) {
    // The tag goes ahead of its term: three terms travel as GDMP, GDMP, LAST_GDMP, and the reader
    // knows before the last term that nothing follows it.
    bus << (p->_rest != nullptr ? MSG_TOV_GDMP : MSG_TOV_LAST_GDMP);
    D::out(bus, p->_lc);
    Ord::out(bus, deg(p));
  }
}

template <class I>
void Dmp<I>::out_protocol(BUS& bus, Poly p, Boolean flag) {
  // This code comes first even for zero, so read() takes one more message after it before deciding
  // between nil and terms.
  bus << MSG_TOV_NEED_SORT;
  if (p == nullptr) {
    bus << MSG_TOV_NIL;
    return;
  }
  for (; p != nullptr; p = p->_rest) {
    bus << (p->_rest != nullptr ? MSG_TOV_GDMP : MSG_TOV_LAST_GDMP);
    D::out_protocol(bus, p->_lc);
    Ord::out_protocol(bus, deg(p), flag);
  }
}

template <class I>
void Dmp<I>::out_domain_protocol(BUS& bus) {
  Ord::out_domain_protocol(bus);
  D::out_domain_protocol(bus);
}

// ---------------------------------------------------------------------------
// Channel readers.

// One term after its tag: coefficient tag, count and residues, monomial
// tag, then one 16-bit exponent per variable.  The monomial is built aside,
// so that an exponent refused by the order leaves no cell behind.
template <class I>
auto Dmp<I>::lire(BUS& bus) -> Poly {
  // Both tags are read only to keep the channel aligned; their values are not examined.
  bus.read_word();  // the coefficient's tag
  C c;
  D::read_tagged(bus, c);
  bus.read_word();  // the monomial's tag
  const int n = Ord::n();
  UI16 h[TOV_NB_NAMES];
  bus.lires(h, 2 * n);
  Word e[TOV_MONOMIAL_WORDS];
  Ord::null(e);
  const int extra = L::extra_nb_vars();
  // The first extra variables keep the exponent 0 set by null. With n = 5 and extra = 2, h[0..2]
  // go to variables 2..4, while h[3] and h[4] are taken off the channel but not stored.
  for (int j = 0; j < n && extra + j < n; ++j) Ord::ranger(e, h[j], extra + j);
  return new_term(c, e);
}

// Only the leading coefficient is tested, and a zero there frees the whole chain, not just that
// term.
template <class I>
auto Dmp<I>::purge_zero(Poly p) -> Poly {
  if (p != nullptr && is_zero(p->_lc)) {
    kill_all(p);
    return nullptr;
  }
  return p;
}

// m is the message the caller has already taken off the bus, as read_List does; the channel is
// left just after the last term.
template <class I>
auto Dmp<I>::read(BUS& bus, Messages m) -> Poly {
  if (m == MSG_TOV_NIL) return nullptr;
  const bool merge = m == MSG_TOV_NEED_SORT;
  if (merge) {
    bus >> m;
    if (m == MSG_TOV_NIL) return nullptr;
  }
  // A term with a zero coefficient is dropped, and the terms are sorted and
  // merged when they do not come strictly decreasing: every algorithm
  // relies on the terms being nonzero and strictly decreasing, and a peer's
  // "sorted" polynomial is not trusted to be so.  The terms are sorted once
  // at the end, so that an unsorted polynomial costs n log n, not n^2.
  Poly r = nullptr;
  Poly* tail = &r;
  Poly last = nullptr;
  bool sorted = true;
  for (;;) {
    Poly t = lire(bus);
    if (is_zero(t->_lc)) {
      kill_term(t);
    } else {
      // Equal monomials count as unsorted too, so x, x goes through normalize_d. The comparison is
      // with the last term kept, since dropped ones do not enter the chain.
      if (last != nullptr && Ord::greater(deg(last), deg(t)) <= 0) sorted = false;
      *tail = t;
      tail = &t->_rest;
      last = t;
    }
    // Tested after the term is read, because the last tag precedes its term; a last term dropped
    // for its zero coefficient still ends the loop.
    if (m == MSG_TOV_LAST_GDMP) break;
    bus >> m;
  }
  *tail = nullptr;
  // If every term was dropped, r is still null and sorted still true, which gives the zero
  // polynomial.
  return sorted ? r : normalize_d(r);
}

// The list's MSG_TOV_Begin must already be consumed. A nil message adds a null polynomial to the
// list, so zero elements keep their place.
template <class I>
auto Dmp<I>::read_List(BUS& bus) -> List {
  List r = nullptr;
  List* tail = &r;
  for (;;) {
    Messages m;
    bus >> m;
    if (m == MSG_TOV_End) break;
    *tail = Lists::cons(read(bus, m), nullptr);
    tail = &(*tail)->_rest;
  }
  return r;
}

template <class I>
auto Dmp<I>::read_List_List(BUS& bus) -> LList {
  LList r = nullptr;
  LList* tail = &r;
  for (;;) {
    Messages m;
    bus >> m;  // an inner list's MSG_TOV_Begin, or the end
    // Inner ends are consumed by read_List, so an end seen here closes the outer list. Begin, End,
    // End gives one empty inner list.
    if (m == MSG_TOV_End) break;
    *tail = List_Lists::cons(read_List(bus), nullptr);
    tail = &(*tail)->_rest;
  }
  return r;
}

// ---------------------------------------------------------------------------
// Text forms.

template <class I>
Basic_Print Dmp<I>::print(Basic_Print pr, Poly p) {
  if (p == nullptr) return pr << "0";
  for (Poly t = p; t != nullptr; t = t->_rest) {
    if (t != p) pr = pr << "+ ";
    // A constant term prints its coefficient even when it is 1, which the code below would leave
    // out.
    if (Ord::totalDegree(deg(t)) == 0) {
      pr = pr << t->_lc;
      continue;
    }
    if (!is_one(t->_lc)) {
      // The separator is already out, so a coefficient of -1 in a later term reads "+ - " before
      // the monomial.
      if (is_neg_one(t->_lc))
        pr = pr << "- ";
      else if (is_complex(t->_lc))
        pr = pr << "(" << t->_lc << ")";
      else
        pr = pr << t->_lc;
    }
    Ord::zpretty(Pretty, deg(t));
  }
  return pr;
}

template <class I>
Fortran_Print Dmp<I>::print(Fortran_Print pr, Poly p) {
  if (p == nullptr) return pr << "0";
  for (Poly t = p; t != nullptr; t = t->_rest) {
    if (t != p) pr << "+";
    if (Ord::totalDegree(deg(t)) == 0) {
      if (memo_print_coef)
        pr << t->_lc;
      else
        pr << "?";
      continue;
    }
    if (memo_print_coef) {
      // A coefficient of 1 is left out unless want_Tesk_output asks for it; the rational form is
      // written relative to the leading coefficient of p.
      if (!is_one(t->_lc) || want_Tesk_output) {
        if (want_rational_output)
          fortran_pseudo_rational(pr, t->_lc, p->_lc);
        else
          pr << t->_lc;
        pr << "*";
      }
    } else if (want_raw_output) {
      pr << t->_lc << "*";
    }
    Ord::fortran_text(pr._file, deg(t));
  }
  return pr;
}

// Same layout as the Fortran print, but relative to the caller's d, and a coefficient of 1 is
// written too.
template <class I>
Fortran_Print Dmp<I>::pseudo_rational_fortran(Fortran_Print pr, Poly p, const C& d) {
  if (p == nullptr) return pr << "0";
  for (Poly t = p; t != nullptr; t = t->_rest) {
    if (t != p) pr << "+";
    if (Ord::totalDegree(deg(t)) == 0) {
      if (memo_print_coef)
        fortran_pseudo_rational(pr, t->_lc, d);
      else
        pr << "?";
      continue;
    }
    if (memo_print_coef)
      fortran_pseudo_rational(pr, t->_lc, d) << "*";
    else if (want_raw_output)
      pr << t->_lc << "*";
    Ord::fortran_text(pr._file, deg(t));
  }
  return pr;
}

template <class I>
Vardo_Print Dmp<I>::print(Vardo_Print pr, Poly p) {
  // Zero needs no case of its own: the loop writes nothing and the result is "{}".
  pr << "{";
  for (Poly t = p; t != nullptr; t = t->_rest) {
    if (t != p) pr << ",";
    if (Ord::totalDegree(deg(t)) == 0) {
      if (memo_print_coef)
        pr << t->_lc;
      else
        pr << "?";
      continue;
    }
    if (memo_print_coef) pr << t->_lc;
    Ord::vardo_text(pr._file, deg(t));
  }
  return pr << "}";
}

template <class I>
Tex_Print Dmp<I>::print(Tex_Print pr, Poly p) {
  pr << SYMB_MATH;
  if (p == nullptr) {
    pr << "0";
  } else {
    // Just the leading monomial is shown, without its coefficient, so a constant 7 appears as "1 +
    // ...". The dots follow even a single term.
    if (Ord::totalDegree(deg(p)) == 0)
      pr << "1";
    else
      Ord::tex_text(pr.output_tex, deg(p));
    pr << " + ...";
  }
  return pr << SYMB_MATH;
}

template <class I>
Lisp_Print Dmp<I>::print(Lisp_Print pr, Poly p) {
  if (p == nullptr) return pr << "NIL";
  pr << "(";
  for (Poly t = p; t != nullptr; t = t->_rest) {
    if (t != p) pr << " ";
    // One term (lisp_monom_DMP__BigDexp__VGF of that instance).
    pr << "#(" << t->_lc << " ";
    // Zero exponents are written too, so position gives the variable: 3 times the square of the
    // first of three variables is "#(3 2 0 0 )".
    for (int j = 0; j < Ord::n(); ++j) pr << Ord::extraire(deg(t), j) << " ";
    pr << ")";
  }
  return pr << ")";
}

template <class I>
void Dmp<I>::NTL(Poly p) {
  const unsigned top = totalDegree(p);
  const C zero = D::from_int(0);
  // A dense array indexed by total degree, lowest first: 3x^2 + 5 prints as [ 5 0 3]. Terms of
  // equal total degree share a slot and the last one wins, so this form suits one variable.
  std::vector<C> slots(top + 1, zero);
  for (Poly t = p; t != nullptr; t = t->_rest) {
    const unsigned d = Ord::totalDegree(deg(t));
    if (d <= top) slots[d] = t->_lc;
  }
  Fortran_Print pr = Fortran;
  pr << "[";
  for (const C& c : slots) pr << " " << c;
  pr << "]\n";
}

template <class I>
void Dmp<I>::NTL_List(List l) {
  for (; l != nullptr; l = l->_rest) NTL(l->_first);
}

// Writes the coordinates of r on the monomials of S. Both must follow the same term order, since r
// advances only on a match. The loop stops once r is used up: for S = x^2, x, 1 and r = 4x the
// output is "[0,4]", without the final zero.
template <class I>
void Dmp<I>::conv(Poly r, Poly S, int) {
  Lib_Print pr = Lib;
  pr << "[";
  for (Poly s = S; s != nullptr && r != nullptr; s = s->_rest) {
    if (s != S) pr << ",";
    if (Ord::eq(deg(r), deg(s))) {
      pr << r->_lc;
      r = r->_rest;
    } else {
      pr << "0";
    }
  }
  pr << "]\n";
}

template <class I>
void Dmp<I>::Preparation(List B) {
  Lib_Print pr = Lib;
  pr << "% nombre de variables:\n" << Ord::n() << "\n";
  Poly S = escalier(B);
  const int d = Pool::size(S);
  pr << "% dimension:\n" << d << "\n";
  pr << "% base du quotient (a lire a l'envers)\n";
  for (Poly s = S; s != nullptr; s = s->_rest) {
    Ord::lib_text(pr._file, deg(s));
    pr << "\n";
  }
  pr << "% nombre de polynomes dans la base de groebner:\n" << Lists::Pool::size(B) << "\n";
  pr << "% format base\n%  coef\n%  exposant\n%  vecteur\n";
  for (List c = B; c != nullptr; c = c->_rest) {
    Poly f = c->_first;
    if (f == nullptr) continue;
    // The sign turns f = 0 into a relation for its leading monomial: 2x - 4 gives -2, x and [-4],
    // that is -2x = -4. The tail's monomials must all lie in S for conv to place them.
    pr << minus(f->_lc) << "\n";
    Ord::lib_text(pr._file, deg(f));
    pr << "\n";
    conv(f->_rest, S, d);
  }
  // The staircase S was built here and is released here; the basis B stays with the caller.
  kill_all(S);
}

template <class I>
void Dmp<I>::Preparation(LList BB) {
  Lib_Print pr = Lib;
  pr << "% nombre de bases de Groebner:\n" << List_Lists::Pool::size(BB) << "\n";
  // Bases are numbered from 1 in the headers, and an empty list still gets its count and closing
  // line.
  int i = 1;
  for (LList c = BB; c != nullptr; c = c->_rest, ++i) {
    pr << "% " << i << " ieme base:\n";
    Preparation(c->_first);
  }
  pr << "% fin de la liste\n";
}
