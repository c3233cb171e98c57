// The elimination behind intersection and quotient: the basis of
// (t I, (1 - t) J) is taken in an order that eliminates t, so that its
// polynomials free of t generate the intersection.  The degree order of the
// integer build has one block and does not eliminate; its ideal operations
// move their polynomials to the two-block degree order for the basis and
// back afterwards.  An order with two blocks computes in place.
#pragma once

#include <type_traits>

#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/sucre.h"

namespace sucre_detail {

// Sets the sugar algorithm's elimination filter to the first b variables
// for one computation, and gives the caller's settings back afterwards.
class Elimination_Filter {
 public:
  explicit Elimination_Filter(int b) : elim_(want_elim), block_(want_block) {
    want_elim = TRUE;
    want_block = b;
  }
  ~Elimination_Filter() {
    want_elim = elim_;
    want_block = block_;
  }
  Elimination_Filter(const Elimination_Filter&) = delete;
  Elimination_Filter& operator=(const Elimination_Filter&) = delete;

 private:
  Boolean elim_;
  int block_;
};

// The polynomials of a list of instance From rebuilt in instance To over
// the same coefficients and variables: each term keeps its coefficient and
// gets its exponents in To's layout, the terms are sorted in To's order.
// The list and its polynomials are consumed.
template <class To, class From>
typename To::List transfer_d(typename From::List l) {
  typename To::List head = nullptr;
  typename To::List* tail = &head;
  const int n = From::Ord::n();
  while (l != nullptr) {
    typename To::Poly q = nullptr;
    for (typename From::Poly t = l->_first; t != nullptr;) {
      Order_Word e[TOV_MONOMIAL_WORDS];
      To::Ord::null(e);
      for (int j = 0; j < n; ++j) To::Ord::ranger(e, From::Ord::extraire(From::deg(t), j), j);
      q = To::monom(e, t->_lc, q);
      t = From::Pool::give_back(t, false);  // the coefficient moves to the new term
    }
    *tail = To::Lists::cons(To::normalize_d(q), nullptr);
    tail = &(*tail)->_rest;
    l = From::Lists::Pool::give_back(l, false);
  }
  return head;
}

}  // namespace sucre_detail

template <class A>
auto Sucre<A>::eliminating_basis(List L, int b, BUS* bus) -> List {
  using E = typename Elimination_Of<A>::type;
  if constexpr (std::is_same_v<E, A>) {
    if (Ord::first_block() != b) {
      Lists::kill_all(L);
      Fatal("intersect: the order's first block has %d variables; eliminating %d needs a first block of %d\n",
            Ord::first_block(), b, b);
    }
    sucre_detail::Elimination_Filter filter(b);
    return Groebner_d(L, 0, 0, bus);
  } else {
    using SE = Sucre<E>;
    using XE = typename SE::X;
    SE::init();
    SE::set(Ord::n(), b, 0);
    typename XE::List LE = sucre_detail::transfer_d<XE, X>(L);
    typename XE::List RE = nullptr;
    {
      sucre_detail::Elimination_Filter filter(b);
      RE = SE::Groebner_d(LE, 0, 0, bus);
    }
    // Free of the first block, the basis is ordered alike in both orders.
    return Lists::Pool::sort(sucre_detail::transfer_d<X, XE>(RE), &X::comp_List);
  }
}
