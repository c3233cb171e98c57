// The decomposition in generic position: a triangular set whose
// polynomials of degree above 1 in their main variable (the useful part)
// are several is brought into shape position by a separating linear form
// in a variable of its own, the last one (-split adds it as "?"):
//   x(n-1) - s_1 x_{v_1} - s_2 x_{v_2} - ...   over the useful main variables,
// with all signs + (mode 0) or alternating (mode 1).  A basis of the useful
// part with that form, for the two-block order whose second block is that
// variable alone, holds one polynomial in it alone, so the decomposition
// of triangular sets applies.  Components that are still not in shape
// position (the form did not separate their points) have the separating
// variable moved to the first variable (-split adds it as "@") and are
// decomposed again with the next mode.  The polynomials of degree 1 in
// their main variable (the useless part) are put in front of every
// component, reduced modulo it.
//
// Each component holds the input's polynomials in its ideal, and the
// components together have the input's solutions: the linear forms only
// name new coordinates as functions of the old ones.
#include "admin/report.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"

namespace {

using Ops = DMP__DRLDRL__GFC_Ops;
using Ord = DRLDRL_Order;

constexpr int LAST_MODE = 1;

List_DG cons(Poly_DG p, List_DG l) { return cons_List_DMP__DRLDRL__GFC(p, l); }

// Both linear forms met a component whose solutions they do not separate.
[[noreturn]] void not_separated() {
  Warning(
      "no linear form of the generic position (all signs - or alternating) separates the solutions of a "
      "component\n");
  Fatal("Case not done\n");
}

unsigned main_degree(Poly_DG p) { return p == nullptr ? 0 : mainDegree_DRLDRL(Ops::deg(p)); }

// The cells of L in ascending order of leading monomial, on a new spine.
List_DG ascending(List_DG L) {
  List_DG r = nullptr;
  for (; L != nullptr; L = L->_rest)
    if (L->_first != nullptr) r = cons(L->_first, r);
  return trier_List_DMP__DRLDRL__GFC(r, comp_rev_List_DMP__DRLDRL__GFC);
}

List_DG append(List_DG a, List_DG b) {
  if (a == nullptr) return b;
  List_DG last = a;
  while (last->_rest != nullptr) last = last->_rest;
  last->_rest = b;
  return a;
}

List_List_DG append(List_List_DG a, List_List_DG b) {
  if (a == nullptr) return b;
  List_List_DG last = a;
  while (last->_rest != nullptr) last = last->_rest;
  last->_rest = b;
  return a;
}

// Variable j occurs in a polynomial of L.
bool occurs(List_DG L, int j) {
  for (; L != nullptr; L = L->_rest)
    for (Poly_DG t = L->_first; t != nullptr; t = t->_rest)
      if (Ord::extraire(Ops::deg(t), j) != 0) return true;
  return false;
}

int useful_count(List_DG L) {
  int n = 0;
  for (; L != nullptr; L = L->_rest)
    if (main_degree(L->_first) != 1) ++n;
  return n;
}

// extra in front of T, each of its polynomials reduced modulo T and the
// ones before it (a polynomial that reduces to 0 is left out): the ideal is
// that of extra and T, and a linear polynomial whose lower variables T
// fixes becomes one in its main variable and the separating one, so that
// the main variables stay distinct.
List_DG reduced_in_front(List_DG extra, List_DG T) {
  List_DG prefix = nullptr;
  for (List_DG e = extra; e != nullptr; e = e->_rest) {
    List_DG all = append(concat_List_DMP__DRLDRL__GFC(prefix, nullptr), T);  // T shared
    Poly_DG p = Nf(e->_first, all);
    if (p != nullptr) prefix = append(prefix, cons(p, nullptr));
  }
  return append(prefix, T);
}

// The polynomial ? - c of L, when it holds one: the separating variable
// takes one value only.
List_DG constant_last_variable(List_DG L) {
  const int last = Ord::n() - 1;
  for (; L != nullptr; L = L->_rest) {
    Poly_DG p = L->_first;
    unsigned d = 0;
    if (p != nullptr && slow_is_power_DRLDRL(Ops::deg(p), d) == last && d == 1 &&
        (p->_rest == nullptr || Ops::constante(p->_rest)))
      return L;
  }
  return nullptr;
}

// The separating variable must be the last one, alone in the second
// block; when L uses it already (a component of an earlier pass), it is
// put in for its value when it has only one, and otherwise moves to the
// first variable, which must then be free and in the first block.
List_DG free_last_variable(List_DG L) {
  const int n = Ord::n();
  if (n < 2 || nb_second_block_DRLDRL() != 1)
    Fatal("The decomposition in generic position needs a last variable alone in the second block, not %d of %d\n",
          nb_second_block_DRLDRL(), n);
  if (!occurs(L, n - 1)) return L;
  if (List_DG value = constant_last_variable(L)) {
    List_DG by = cons(value->_first, nullptr);
    List_DG r = nullptr;
    for (List_DG c = L; c != nullptr; c = c->_rest) {
      if (c == value) continue;
      Poly_DG p = Nf(c->_first, by);
      if (p != nullptr) r = append(r, cons(p, nullptr));
    }
    kill_List_DMP__DRLDRL__GFC(by);  // the cell; its polynomial is L's
    return r;
  }
  if (occurs(L, 0) || nb_first_block_DRLDRL() < 2)
    Fatal("The decomposition in generic position needs a free first or last variable\n");
  return revert_order(L);
}

// The decomposition of the useful part in mode `mode`: the components of
// the basis with the linear form, those not in shape position decomposed
// again after moving the separating variable to the first one, which must
// be free (first_taken: the polynomials that wait for these components use
// it).
List_List_DG decompose_useful(List_DG useful, int mode, int blk, bool first_taken = false) {
  List_DG G = Quarn(copy_all_List_DMP__DRLDRL__GFC(generic_position(useful, mode)), 0);
  List_List_DG comps = simple_decomp(G, 0);
  List_List_DG r = nullptr;
  for (List_List_DG c = comps; c != nullptr; c = c->_rest) {
    if (is_shape(c->_first)) {
      r = append(r, cons_List_List_DMP__DRLDRL__GFC(c->_first, nullptr));
      continue;
    }
    if (mode >= LAST_MODE || first_taken || occurs(c->_first, 0)) not_separated();
    r = append(r, decomp2_univ_prime(revert_order(c->_first), mode + 1, blk));
  }
  return r;
}

// The components, each a triangular set.  The useless part waits for the
// useful part's components only when each useless polynomial names its
// main variable as a function of the others; else (a basis that is not a
// triangular set, say) a component may come out with two polynomials in
// one variable, or with a nonzero constant.  The latter has no solution
// and is left out; the former is replaced by its reduced basis, and when
// that is no triangular set either (the form did not separate its
// points), it is decomposed again in generic position with all its
// polynomials, in the next mode.
List_List_DG triangular_components(List_List_DG comps, int mode, int blk) {
  List_List_DG r = nullptr;
  for (List_List_DG c = comps; c != nullptr; c = c->_rest) {
    List_DG T = c->_first;
    if (!powers_of_distinct_variables(T) && !has_unit(T)) T = Quarn(copy_all_List_DMP__DRLDRL__GFC(T), 0);
    if (has_unit(T)) continue;
    if (powers_of_distinct_variables(T)) {
      r = append(r, cons_List_List_DMP__DRLDRL__GFC(T, nullptr));
      continue;
    }
    if (mode >= LAST_MODE) not_separated();
    List_List_DG again = decompose_useful(free_last_variable(T), mode + 1, blk);
    r = append(r, triangular_components(again, mode + 1, blk));
  }
  return r;
}

}  // namespace

bool extract_parts(List_DG L, int blk, List_DG& useful, List_DG& useless) {
  useful = nullptr;
  useless = nullptr;
  List_DG* u = &useful;
  List_DG* w = &useless;
  bool low = false;
  for (List_DG c = ascending(L); c != nullptr; c = c->_rest) {
    List_DG cell = cons(c->_first, nullptr);
    if (main_degree(c->_first) == 1) {
      *w = cell;
      w = &cell->_rest;
    } else {
      *u = cell;
      u = &cell->_rest;
      if (Ops::mainVariable(c->_first) < Ord::n() - blk) low = true;
    }
  }
  return low;
}

bool is_shape(List_DG L) { return useful_count(L) <= 1; }

List_DG extract_useful_part(List_DG L) {
  List_DG useful, useless;
  extract_parts(L, 0, useful, useless);
  return useful;
}

List_DG extract_useless_part(List_DG L) {
  List_DG useful, useless;
  extract_parts(L, 0, useful, useless);
  return useless;
}

// Finitely many solutions in the variables that occur in L: each of them
// has a power among the leading monomials of L's basis.  A basis computed
// here goes back to its pools.
bool finitely_many_solutions(List_DG L) {
  List_DG G = starting_basis(L);
  bool finite = true;
  for (int j = 0; j < Ord::n() && finite; ++j) {
    if (!occurs(G, j)) continue;
    bool power = false;
    for (List_DG c = G; c != nullptr && !power; c = c->_rest) {
      unsigned d = 0;
      power = c->_first != nullptr && slow_is_power_DRLDRL(Ops::deg(c->_first), d) == j;
    }
    finite = power;
  }
  if (G != L) kill_all_List_DMP__DRLDRL__GFC(G);
  return finite;
}

Poly_DG X(int j, const GFC& c) {
  Order_Word m[TOV_MONOMIAL_WORDS];
  Ord::null(m);
  Ord::ranger(m, 1, j);
  return Ops::monom(m, c);
}

List_DG generic_position(List_DG L, int mode) {
  if (mode < 0 || mode > LAST_MODE) Fatal("Case not done\n");
  const int last = Ord::n() - 1;
  Poly_DG form = X(last, cGFC(1));
  bool plus = false;
  bool seen[TOV_NB_NAMES] = {};
  int count = 0;
  List_DG sorted = ascending(L);
  for (List_DG c = sorted; c != nullptr; c = c->_rest, ++count) {
    const int v = Ops::mainVariable(c->_first) - 1;
    // Each variable once: with alternating signs a repeated one would cancel.
    if (v < 0 || v == last || seen[v]) continue;
    seen[v] = true;
    form = Ops::add_dd(form, X(v, plus ? cGFC(1) : minus(cGFC(1))));
    if (mode == 1) plus = !plus;
  }
  if (count + 1 < 3) Fatal("trop facile!\n");
  return cons(form, sorted);
}

Poly_DG revert_order(Poly_DG p) {
  const int last = Ord::n() - 1;
  Poly_DG r = Ops::copy_poly(p);
  for (Poly_DG t = r; t != nullptr; t = t->_rest) {
    Order_Word* e = Ops::deg(t);
    const unsigned d = Ord::extraire(e, last);
    Ord::ranger(e, 0, last);
    Ord::ranger(e, d + Ord::extraire(e, 0), 0);
  }
  return Ops::sort(r);
}

List_DG revert_order(List_DG L) {
  List_DG r = nullptr;
  List_DG* tail = &r;
  for (; L != nullptr; L = L->_rest) {
    *tail = cons(revert_order(L->_first), nullptr);
    tail = &(*tail)->_rest;
  }
  return r;
}

int upper_bound_components(List_DG L) {
  int bound = 1;
  for (List_DG c = L; c != nullptr; c = c->_rest) {
    Poly_DG p = c->_first;
    if (p == nullptr || main_degree(p) == 1 || Ops::mainVariable(p) == Ord::n()) continue;
    bound *= static_cast<int>(Ord::totalDegree(Ops::deg(p)));
  }
  return bound;
}

List_List_DG add_to_do(List_List_DG pending, List_List_DG comps, List_DG extra) {
  List_List_DG r = nullptr;
  List_List_DG* tail = &r;
  for (List_List_DG c = comps; c != nullptr; c = c->_rest) {
    *tail = cons_List_List_DMP__DRLDRL__GFC(reduced_in_front(extra, c->_first), nullptr);
    tail = &(*tail)->_rest;
  }
  *tail = pending;
  return r;
}

List_List_DG decomp2_univ_prime(List_DG L, int k, int blk) {
  if (L == nullptr) return cons_List_List_DMP__DRLDRL__GFC(nullptr, nullptr);
  List_DG useful, useless;
  extract_parts(L, blk, useful, useless);
  if (useful_count(useful) > 1) {
    // Moving the separating variable changes the leading monomials: the
    // parts are those of the moved list.
    List_DG ready = free_last_variable(append(useless, useful));
    extract_parts(ready, blk, useful, useless);
    // The useful part alone may leave free a variable that only a useless
    // polynomial fixes: then every polynomial is useful.
    if (useful_count(useful) > 1 && !finitely_many_solutions(useful))
      return triangular_components(decompose_useful(ready, k, blk), k, blk);
    if (useful_count(useful) > 1)
      return triangular_components(add_to_do(nullptr, decompose_useful(useful, k, blk, occurs(useless, 0)), useless), k,
                                   blk);
  }
  List_DG T = append(useless, useful);
  if (powers_of_distinct_variables(T)) return cons_List_List_DMP__DRLDRL__GFC(T, nullptr);
  return triangular_components(decompose_useful(free_last_variable(T), k, blk), k, blk);
}
