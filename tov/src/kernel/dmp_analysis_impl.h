// The reduction helpers, header cells, homogenisation, staircases,
// dimension and solution counts, and the other analyses of the distributed
// polynomials (included by src/dmp_impl.h).
#pragma once

#include <vector>

#include "admin/report.h"
#include "src/kernel/dmp.h"

// ---------------------------------------------------------------------------
// Reduction steps.  p is consumed, q is left as it is; m * q is never
// formed: the comparisons use the three-argument order test.

template <class I>
template <bool scaled>
auto Dmp<I>::reduce_merge(const C& a, Poly p, const C& b, const Word* m, Poly q) -> Poly {
  // Builds a * p + b * m * q without the two heads, which the caller must have chosen so that they
  // cancel. With p = 3x^2 + 5x, q = 2x + 1, m = x, a = 2 and b = -3, the heads give 6x^2 - 6x^2
  // and the result is 10x - 3x = 7x. The monomial m is copied before p's head is given up.
  Word mm[TOV_MONOMIAL_WORDS];
  Ord::copy(mm, m);
  const bool a_unit = !scaled || is_one(a);
  Poly P = p != nullptr ? kill_term(p) : nullptr;
  Poly Q = q != nullptr ? q->_rest : nullptr;
  Poly r = nullptr;
  // tail addresses the link to fill next, so the first term needs no special case and r stays null
  // if everything cancels.
  Poly* tail = &r;
  while (P != nullptr && Q != nullptr) {
    const int g = Ord::greater(deg(P), deg(Q), mm);
    if (g < 0) {
      // The term of m * q is the larger one. It gets a fresh cell because q must survive; the
      // terms coming from p are relinked in place.
      Poly t = new_term();
      t->_lc = ::mult(b, Q->_lc);
      Ord::add(mm, deg(Q), deg(t));
      *tail = t;
      tail = &t->_rest;
      Q = Q->_rest;
      continue;
    }
    if (!a_unit) mult_d(P->_lc, a);
    if (g == 0) {
      lin_d(P->_lc, b, Q->_lc);
      Q = Q->_rest;
      // Two equal monomials may cancel. The cell is then dropped before it is linked, since a
      // polynomial must hold no zero term.
      if (is_zero(P->_lc)) {
        P = kill_term(P);
        continue;
      }
    }
    *tail = P;
    tail = &P->_rest;
    P = P->_rest;
  }
  // One side is exhausted. What remains of p can be hooked on whole when a is one, otherwise it
  // still has to be scaled; what remains of q must be copied with its factor b and shift mm.
  if (P != nullptr)
    *tail = a_unit ? P : scal(a, P);
  else
    *tail = copy_dec(b, mm, Q);
  return r;
}

template <class I>
auto Dmp<I>::reduire(const C& a, Poly p, const C& b, const Word* m, Poly q) -> Poly {
  info_string = "Reduction rapide";
  Poly r = reduce_merge<true>(a, p, b, m, q);
  info_string = nullptr;
  return r;
}

template <class I>
auto Dmp<I>::reduire_monic(Poly p, const C& b, const Word* m, Poly q) -> Poly {
  // With scaled false the first argument is never read, so b merely fills the slot and p keeps its
  // coefficients.
  info_string = "Fast reduction monic case";
  Poly r = reduce_merge<false>(b, p, b, m, q);
  info_string = nullptr;
  return r;
}

template <class I>
auto Dmp<I>::reduire(Poly p, Poly q) -> Poly {
  if (p == nullptr) return nullptr;
  if (q == nullptr || !is_one(q->_lc)) Fatal("Reduce by a non monic polynomial !\n");
  Word m[TOV_MONOMIAL_WORDS];
  // No divisibility test is made here: the caller must know that the leading monomial of q divides
  // that of p.
  Ord::sub(deg(p), deg(q), m);
  return reduire_monic(p, minus(p->_lc), m, q);
}

// Reduces the head of p by the members of F until no leading monomial divides it or p vanishes;
// the terms below the final head may still be reducible. Each step multiplies p by the divisor's
// leading coefficient instead of dividing, so the result is a remainder up to a constant factor. p
// is consumed, F is kept.
template <class I>
auto Dmp<I>::redPo(Poly p, List F) -> Poly {
  Word m[TOV_MONOMIAL_WORDS];
  List f = F;
  while (p != nullptr && f != nullptr) {
    Poly g = f->_first;
    if (g != nullptr && Ord::is_sub(deg(p), deg(g))) {
      Ord::sub(deg(p), deg(g), m);
      p = reduire(g->_lc, p, minus(p->_lc), m, g);
      // The new head may be divisible by a member already passed over, so the scan starts again.
      f = F;
    } else {
      f = f->_rest;
    }
  }
  return p;
}

// Euclid's algorithm, with a one-cell list holding the current divisor so that redPo can serve as
// the remainder step. Both arguments are consumed. For x^2 - 1 and x^2 + x the first remainder is
// -x - 1, which then divides x^2 + x, so the gcd is x + 1 up to a constant.
template <class I>
auto Dmp<I>::gcd_dd(Poly a, Poly b) -> Poly {
  if (b == nullptr) return hMonic(a);
  List l = Lists::cons(hMonic(b), nullptr);
  for (;;) {
    Poly r = redPo(a, l);
    if (r == nullptr) break;
    // The old divisor becomes the next dividend. It must be taken out of the cell before the
    // remainder overwrites it.
    a = l->_first;
    l->_first = hMonic(r);
  }
  Poly g = l->_first;
  Lists::Pool::give_back(l, false);
  return g;
}

template <class I>
auto Dmp<I>::exquo(Poly p, List F) -> Poly {
  if (F == nullptr || F->_first == nullptr) {
    if (p == nullptr) return nullptr;
    Fatal("Not an exact quotient !\n");
  }
  Poly f1 = F->_first;
  const C inv_f1 = inv(f1->_lc);
  Word m[TOV_MONOMIAL_WORDS];
  Poly q = nullptr;
  Poly* tail = &q;  // the quotient's monomials come in decreasing order
  List f = F;
  while (p != nullptr && f != nullptr) {
    Poly g = f->_first;
    if (g != nullptr && Ord::is_sub(deg(p), deg(g))) {
      Ord::sub(deg(p), deg(g), m);
      // Just the steps by the first member of F contribute to the quotient; steps by the other
      // members merely bring p down modulo them. The test compares pointers, and the monomial is
      // recorded before reduire consumes p and its leading coefficient.
      if (g == f1) {
        *tail = monom(m, ::mult(p->_lc, inv_f1));
        tail = &(*tail)->_rest;
      }
      p = reduire(g->_lc, p, minus(p->_lc), m, g);
      f = F;
    } else {
      f = f->_rest;
    }
  }
  // A head that no member divides means the division leaves a remainder, so p and the partial
  // quotient are released before the fatal error.
  if (p != nullptr) {
    kill_all(p);
    kill_all(q);
    Fatal("Not an exact quotient !\n");
  }
  return q;
}

// ---------------------------------------------------------------------------
// Header cells.

template <class I>
auto Dmp<I>::link_one(Poly p, unsigned n) -> Poly {
  Stats* s = Stats_Pool::take();
  s->sucre = 0;
  s->date = 0;
  s->nb_utilisation = 0;
  s->index = n;
  Poly h = new_term();
  D::set_pointer(h->_lc, s);
  Ord::null(deg(h));
  h->_rest = p;
  return h;
}

// Keeps a list of header cells in increasing index order. Putting index 4 into 1, 3, 7 gives 1, 3,
// 4, 7. The head is tested apart because inserting there changes the list's start, so the caller
// must use the returned list.
template <class I>
auto Dmp<I>::insert(Poly p, List l) -> List {
  const unsigned n = stats(p)->index;
  if (l == nullptr || stats(l->_first)->index > n) return Lists::cons(p, l);
  List c = l;
  while (c->_rest != nullptr && stats(c->_rest->_first)->index < n) c = c->_rest;
  c->_rest = Lists::cons(p, c->_rest);
  return l;
}

// Same insertion, but in decreasing order for cmp, which is given the polynomials behind the
// headers and not the headers themselves.
template <class I>
auto Dmp<I>::insert(Poly p, List l, Cmp cmp) -> List {
  if (l == nullptr || cmp(l->_first->_rest, p->_rest) < 0) return Lists::cons(p, l);
  List c = l;
  while (c->_rest != nullptr && cmp(c->_rest->_first->_rest, p->_rest) > 0) c = c->_rest;
  c->_rest = Lists::cons(p, c->_rest);
  return l;
}

template <class I>
auto Dmp<I>::find(unsigned n, List l) -> Poly {
  for (; l != nullptr; l = l->_rest)
    if (stats(l->_first)->index == n) return l->_first;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Homogenisation.

template <class I>
auto Dmp<I>::homog_d(Poly p, int k) -> Poly {
  check_variable(k, "homog_d");
  unsigned top = 0;
  bool same = true;
  // One pass finds the largest total degree and whether the degrees differ; a null p counts as
  // uniform and comes back at once.
  for (Poly t = p; t != nullptr; t = t->_rest) {
    const unsigned d = Ord::totalDegree(deg(t));
    if (t != p && d != top) same = false;
    if (d > top) top = d;
  }
  if (same) return p;
  // top is the maximum, so the unsigned difference cannot wrap. ranger sets the exponent and does
  // not add to it, so variable k should not occur in p beforehand. With h for variable k, x^2 + y
  // + 1 becomes x^2 + y*h + h^2.
  for (Poly t = p; t != nullptr; t = t->_rest) Ord::ranger(deg(t), top - Ord::totalDegree(deg(t)), k);
  return p;
}

template <class I>
auto Dmp<I>::homog_d(List l, int k) -> List {
  for (List c = l; c != nullptr; c = c->_rest) c->_first = homog_d(c->_first, k);
  return l;
}

template <class I>
auto Dmp<I>::de_homog_d(Poly p, int k) -> Poly {
  return zero_variable_d(p, k, "de_homog_d");
}

template <class I>
auto Dmp<I>::de_homog_d(List l, int) -> List {
  for (List c = l; c != nullptr; c = c->_rest) c->_first = de_homog_d(c->_first, Ord::n() - 1);
  return l;
}

// Tells whether a leading monomial in the cells from `from` up to, but not including, `to` divides
// e; a null `to` means the whole list.
template <class I>
bool Dmp<I>::reductible(const Word* e, List from, List to) {
  for (List c = from; c != nullptr && c != to; c = c->_rest)
    if (c->_first != nullptr && Ord::is_homog_sub(e, deg(c->_first))) return true;
  return false;
}

// Drops a polynomial when the leading monomial of a kept one before it divides its own. Later
// members are not looked at, so the order matters: x, x^2 shrinks to x, while x^2, x stays as it
// is. Null entries are kept.
template <class I>
auto Dmp<I>::menage_homog_d(List l) -> List {
  if (l == nullptr) return l;
  List kept = l;
  while (kept->_rest != nullptr) {
    List next = kept->_rest;
    if (next->_first != nullptr && reductible(deg(next->_first), l, next))
      kept->_rest = next->_rest;  // unlinked; the cell is not given back
    else
      kept = next;
  }
  return l;
}

// ---------------------------------------------------------------------------
// Staircase and dimension.

template <class I>
bool Dmp<I>::sousp(const Word* e) {
  for (List c = old_base; c != nullptr; c = c->_rest) {
    Poly lm = lead_of(c->_first);
    if (lm == nullptr) continue;
    if (want_qhomogene ? Ord::is_homog_sub(e, deg(lm)) : Ord::is_sub(e, deg(lm))) return false;
  }
  return true;
}

template <class I>
bool Dmp<I>::sousp_block1(const Word* e) {
  for (List c = old_base; c != nullptr; c = c->_rest) {
    Poly lm = lead_of(c->_first);
    if (lm != nullptr && Ord::is_sub(e, deg(lm))) return false;
  }
  return true;
}

namespace tov_dmp_detail {
// Replaces each monomial of s, in order, by its copies with variable v at
// exponent 0, 1, 2, ... for as long as keep(copy) holds; s goes back to
// the pool.  The exponents are bounded by the order's limit, so even a keep
// that always holds ends (fatally).
template <class X, class Keep>
typename X::Poly spread(typename X::Poly s, int v, Keep keep) {
  using Poly = typename X::Poly;
  typename X::Word e[TOV_MONOMIAL_WORDS];
  Poly r = nullptr;
  Poly* tail = &r;
  for (Poly m = s; m != nullptr; m = m->_rest) {
    safe_point();  // a staircase may be very large
    X::Ord::copy(e, X::deg(m));
    for (unsigned d = 0;; ++d) {
      X::Ord::ranger(e, d, v);
      // Stopping at the first refusal loses nothing for the staircase tests: once a leading
      // monomial divides e, it also divides e with a higher exponent of v.
      if (!keep(static_cast<const typename X::Word*>(e))) break;
      *tail = X::new_term(X::D::from_int(1), e);
      tail = &(*tail)->_rest;
    }
  }
  // The source list is released after the walk, since the loop still reads its links.
  X::kill_all(s);
  return r;
}
}  // namespace tov_dmp_detail

// Extends the monomials of s one variable at a time, starting at v. For the leading monomials x^2,
// x*y, y^2 and s = 1, the pass on x gives 1, x and the pass on y gives 1, y, x. The result is not
// sorted. Check first that the staircase is finite, or a pass runs into the exponent limit.
template <class I>
auto Dmp<I>::generer(Poly s, int v) -> Poly {
  // In the quasi-homogeneous case the last variable is the homogenising one and stays at exponent
  // 0.
  const int last = want_qhomogene ? Ord::n() - 1 : Ord::n();
  for (int j = v; j < last; ++j) s = tov_dmp_detail::spread<Dmp>(s, j, [](const Word* e) { return sousp(e); });
  return s;
}

template <class I>
auto Dmp<I>::generer_block1(Poly s, int v) -> Poly {
  const int last = nb_first_block_of();
  for (int j = v; j < last; ++j)
    s = tov_dmp_detail::spread<Dmp>(s, j, [](const Word* e) { return sousp_block1(e); });
  return s;
}

template <class I>
auto Dmp<I>::generer_degree(Poly s, int v, unsigned d) -> Poly {
  const int last = want_qhomogene ? Ord::n() - 1 : Ord::n();
  for (int j = v; j < last; ++j)
    s = tov_dmp_detail::spread<Dmp>(s, j, [d](const Word* e) { return is_degree(e, d); });
  return s;
}

// How many of the `count` first variables occur in e; `var` receives the
// last of them.
template <class I>
int Dmp<I>::variables_in(const Word* e, int count, int& var) {
  // var is left untouched when no variable occurs, so it means something only if the result is at
  // least 1.
  int vars = 0;
  for (int j = 0; j < count; ++j)
    if (Ord::extraire(e, j) != 0) {
      var = j;
      ++vars;
    }
  return vars;
}

// A leading monomial free of the `count` first variables makes the
// staircase empty (with the homogenising variable left aside it divides
// every monomial the enumeration looks at).
template <class I>
bool Dmp<I>::staircase_is_finite(int count) {
  std::vector<char> marked(count > 0 ? count : 1, 0);
  int found = 0;
  for (List c = old_base; c != nullptr; c = c->_rest) {
    Poly lm = lead_of(c->_first);
    if (lm == nullptr) continue;
    int var = -1;
    const int vars = variables_in(deg(lm), count, var);
    if (vars == 0) return true;
    if (vars == 1 && !marked[var]) {
      marked[var] = 1;
      ++found;
    }
  }
  return found == count;
}

// A null result has several meanings: no base, an infinite staircase, or a staircase emptied by a
// constant leading monomial. Callers that must tell them apart can use is_dim0.
template <class I>
auto Dmp<I>::irreductibles() -> Poly {
  if (old_base == nullptr) return nullptr;
  const int count = want_qhomogene ? Ord::n() - 1 : Ord::n();
  if (!staircase_is_finite(count)) return nullptr;
  return generer(unit_term(), 0);
}

template <class I>
auto Dmp<I>::irreductibles_block1() -> Poly {
  if (old_base == nullptr) return nullptr;
  if (!staircase_is_finite(nb_first_block_of())) return nullptr;
  return generer_block1(unit_term(), 0);
}

template <class I>
auto Dmp<I>::escalier(List B) -> Poly {
  return staircase_of(B, &irreductibles, &comp);
}

template <class I>
auto Dmp<I>::escalier_block1(List B) -> Poly {
  return staircase_of(B, &irreductibles_block1, &comp_lex);
}

template <class I>
auto Dmp<I>::staircase_of(List B, Poly (*enumerate)(), Cmp order) -> Poly {
  // enumerate takes no argument and finds the base through old_base, which therefore has to be set
  // first and still points to B afterwards.
  old_base = B;
  have_sentinelle = FALSE;
  Poly s = Pool::sort(enumerate(), order);
  // The flag is set to TRUE on leaving, whatever it was on entry.
  have_sentinelle = TRUE;
  return s;
}

// Returns the number of monomials under the staircase, 0 when a leading monomial is constant, and
// -1 when the staircase is infinite. Leading monomials x^2 and y^3 give 2 * 3 = 6; adding x*y
// leaves 1, x, y, y^2, so 4.
template <class I>
int Dmp<I>::is_dim0(List B) {
  const int count = want_qhomogene ? Ord::n() - 1 : Ord::n();
  old_base = B;
  std::vector<char> marked(count > 0 ? count : 1, 0);
  for (List c = B; c != nullptr; c = c->_rest) {
    Poly lm = lead_of(c->_first);
    if (lm == nullptr) continue;
    int var = -1;
    const int vars = variables_in(deg(lm), count, var);
    if (vars == 0) return 0;
    if (vars == 1) marked[var] = 1;
  }
  for (int j = 0; j < count; ++j)
    if (!marked[j]) return -1;
  Poly s = generer(unit_term(), 0);
  const int n = Pool::size(s);
  kill_all(s);
  return n;
}

template <class I>
int Dmp<I>::calculer_nb_solutions(List B) {
  have_sentinelle = FALSE;
  const int r = is_dim0(B);
  have_sentinelle = TRUE;
  return r;
}

template <class I>
int Dmp<I>::nb_sol_dim0(List B) {
  old_base = B;
  const int count = want_qhomogene ? Ord::n() - 1 : Ord::n();
  // A constant leading monomial passes this test too; generer then returns an empty list and the
  // count is 0.
  if (!staircase_is_finite(count)) return -1;
  Poly s = generer(unit_term(), 0);
  const int n = Pool::size(s);
  kill_all(s);
  return n;
}

// Counts distinct variables, so that two pure powers of one variable in a
// basis that is not reduced do not stand for two variables.
template <class I>
bool Dmp<I>::dimension0(List B) {
  const int n = Ord::n();
  std::vector<char> marked(n > 0 ? n : 1, 0);
  int found = 0;
  for (List c = B; c != nullptr && found < n; c = c->_rest) {
    Poly lm = lead_of(c->_first);
    if (lm == nullptr) continue;
    unsigned d = 0;
    // A constant leading monomial is settled before is_power, since it is a power of no variable
    // in particular.
    if (Ord::totalDegree(deg(lm)) == 0) return true;
    const int v = Ord::is_power(deg(lm), d);
    if (v >= 0 && !marked[v]) {
      marked[v] = 1;
      ++found;
    }
  }
  return found >= n;
}

template <class I>
auto Dmp<I>::all_monomes(unsigned d) -> Poly {
  Poly s = generer_degree(unit_term(), 0, d);
  if (want_homog) s = retain_only_deg(s, d);
  return Pool::sort(s, &comp);
}

template <class I>
auto Dmp<I>::retain_only_deg(Poly p, unsigned d) -> Poly {
  return filter_d(p, [d](Poly t) { return Ord::totalDegree(deg(t)) == d; });
}

template <class I>
void Dmp<I>::sparse_dim(Poly p) {
  memo_all_monoms = or_dd(memo_all_monoms, skel(p));
}

// Counts the distinct monomials gathered by sparse_dim(Poly) and empties the collection, so a
// second call in a row returns 0.
template <class I>
unsigned Dmp<I>::compute_sparse_dim() {
  const unsigned n = static_cast<unsigned>(Pool::size(memo_all_monoms));
  kill_all(memo_all_monoms);
  memo_all_monoms = nullptr;
  return n;
}

template <class I>
unsigned Dmp<I>::sparse_dim(List l) {
  for (; l != nullptr; l = l->_rest)
    if (l->_first != nullptr) sparse_dim(l->_first->_rest);
  return compute_sparse_dim();
}

// ---------------------------------------------------------------------------
// Other analyses.

template <class I>
auto Dmp<I>::internal_log(const Word* e, long c) -> Poly {
  Poly r = nullptr;
  Word x[TOV_MONOMIAL_WORDS];
  for (int j = 0; j < Ord::n(); ++j) {
    const unsigned d = Ord::extraire(e, j);
    if (d == 0) continue;
    Ord::null(x);
    Ord::ranger(x, 1, j);
    r = add_dd(r, monom(x, D::from_int(c * static_cast<long>(d))));
  }
  return r;
}

// Lists the linear forms log(head) - log(t) for the terms t after the head; coefficients play no
// part. x^2 + x*y + y gives x - y and 2x - y, and a single term gives an empty list.
template <class I>
auto Dmp<I>::log(Poly p) -> List {
  List r = nullptr;
  List* tail = &r;
  if (p == nullptr) return r;
  for (Poly t = p->_rest; t != nullptr; t = t->_rest) {
    *tail = Lists::cons(add_dd(internal_log(deg(p), 1), internal_log(deg(t), -1)), nullptr);
    tail = &(*tail)->_rest;
  }
  return r;
}

template <class I>
auto Dmp<I>::log_List(List l) -> List {
  List r = nullptr;
  for (; l != nullptr; l = l->_rest) r = Lists::Pool::append(r, log(l->_first));
  return r;
}

// Multiplies by c the coefficient of monomial e where it is one of the first two terms of a
// polynomial, then normalises that polynomial. Further terms are not examined.
template <class I>
void Dmp<I>::substitute(const Word* e, const C& c, List l) {
  for (; l != nullptr; l = l->_rest) {
    Poly f = l->_first;
    if (f == nullptr) continue;
    if (Ord::eq(deg(f), e)) {
      mult_d(f->_lc, c);
    } else if (f->_rest != nullptr && Ord::eq(deg(f->_rest), e)) {
      mult_d(f->_rest->_lc, c);
    } else {
      continue;
    }
    hMonic(f);
  }
}

template <class I>
void Dmp<I>::analyse_system(List l) {
  const int n = Ord::n();
  std::vector<unsigned> w(n > 0 ? n : 1, 1u);
  internal_analyse_system(l, w.data());
  Output("#weights <");
  for (int j = 0; j < n; ++j) Output("%u ", w[j]);
  Output(">\n");
}

// Rescales variables until the first two coefficients of each polynomial are 1 or -1, and gathers
// the factors in w. For x + 3y, x is replaced by 3x, giving 3x + 3y, then x + y, and the weight of
// x is multiplied by 3. For 2x + y it is y that takes the factor 2. The list is changed in place.
template <class I>
void Dmp<I>::internal_analyse_system(List l, unsigned* w) {
  if (!want_quiet) Fortran << "Analyse\n" << l << "\n";
  for (List c = l; c != nullptr; c = c->_rest)
    if (c->_first == nullptr || c->_first->_rest == nullptr) return;
  const auto plus_minus_one = [](const C& x) { return is_one(x) || is_neg_one(x); };
  for (;;) {
    List c = l;
    while (c != nullptr && plus_minus_one(c->_first->_lc) && plus_minus_one(c->_first->_rest->_lc)) c = c->_rest;
    if (c == nullptr) return;
    Poly f = c->_first;
    const bool leading = !plus_minus_one(f->_lc);
    // The term that must be a variable, and the factor.
    Poly var_term = leading ? f->_rest : f;
    const C factor = leading ? f->_lc : abs(f->_rest->_lc);
    unsigned d = 0;
    const int v = Ord::is_power(deg(var_term), d);
    // A factor can be absorbed just by a single variable to the first power.
    if (v < 0 || d != 1) Fatal("Erreur impossible dans analyse\n");
    if (!want_quiet) {
      Fortran_Print pr = Fortran;
      pr = print(pr, var_term);
      pr << " (" << v << ") -> " << factor << "*";
      print(pr, var_term) << "\n";
    }
    w[v] *= D::first_residue(factor);
    Word e[TOV_MONOMIAL_WORDS];
    // The monomial is copied because var_term belongs to the very list that substitute modifies.
    Ord::copy(e, deg(var_term));
    substitute(e, factor, l);
  }
}

template <class I>
auto Dmp<I>::next_not_retain(List l, int k) -> List {
  while (l != nullptr && is_eliminated(l->_first, k)) l = l->_rest;
  return l;
}

// Splits l in two without new cells: the polynomials for which is_eliminated holds are returned,
// the others go to out. With N for kept out and E for eliminated, N1 E1 N2 E2 N3 becomes N1 N2 N3
// in out and E2 E1 as the result, so the eliminated ones may change order.
template <class I>
auto Dmp<I>::retain_polys(List l, List& out, int k) -> List {
  List cur = l;
  while (cur != nullptr && !is_eliminated(cur->_first, k)) cur = cur->_rest;
  if (cur == nullptr) {
    out = l;
    return nullptr;
  }
  // Before each swap, the cells from cur up to s hold eliminated polynomials; the swap brings a
  // kept-out one down to cur and the boundary moves on by one.
  for (List s = next_not_retain(cur->_rest, k); s != nullptr; s = next_not_retain(s->_rest, k)) {
    Poly t = cur->_first;
    cur->_first = s->_first;
    s->_first = t;
    cur = cur->_rest;
  }
  // The boundary never left the first cell, so everything is eliminated and there is no link to
  // cut.
  if (cur == l) {
    out = nullptr;
    return l;
  }
  List before = l;
  while (before->_rest != cur) before = before->_rest;
  before->_rest = nullptr;
  out = l;
  return cur;
}

// Divides p in place by the largest monomial common to its terms and returns that monomial's total
// degree, or 0 if there is none. x^2*y + x*y^2 becomes x + y and the result is 2.
template <class I>
unsigned Dmp<I>::simpl_factor(Poly p) {
  if (p == nullptr) return 0;
  Word g[TOV_MONOMIAL_WORDS];
  Ord::copy(g, deg(p));
  // g is lowered to the smaller exponent of each variable in turn; once it is constant, further
  // terms cannot change it.
  for (Poly t = p->_rest; t != nullptr && Ord::totalDegree(g) != 0; t = t->_rest) Ord::zinf(g, deg(t), g);
  const unsigned d = Ord::totalDegree(g);
  if (d == 0) return 0;
  Poly gt = monom(g, D::from_int(1));
  print(Fortran << "Divise par ", gt) << "\n";
  kill_term(gt);
  for (Poly t = p; t != nullptr; t = t->_rest) Ord::sub(deg(t), g, deg(t));
  return d;
}

// k counts from 1, so the variable is k - 1, and k <= 0 stands for no variable and gives one. p is
// left intact. In lexicographic order with x first, x^2*y + 3x^2 + x and k = 1 give y + 3.
template <class I>
auto Dmp<I>::coeff(Poly p, int k) -> Poly {
  if (k <= 0 || p == nullptr) return one();
  check_variable(k - 1, "coeff");
  const unsigned d = Ord::extraire(deg(p), k - 1);
  Poly r = nullptr;
  Poly* tail = &r;
  // Stops at the first term with another exponent, so the order must put the terms sharing the
  // head's exponent together at the front.
  for (Poly t = p; t != nullptr && Ord::extraire(deg(t), k - 1) == d; t = t->_rest) {
    Poly c = new_term(copy(t->_lc), deg(t));
    Ord::ranger(deg(c), 0, k - 1);
    *tail = c;
    tail = &c->_rest;
  }
  return hMonic(r);
}

template <class I>
auto Dmp<I>::coeff(Poly p) -> Poly {
  if constexpr (L::nb_blocks == 2) {
    // The initial with respect to the first block: the head terms that
    // share the leading monomial's first-block part, without it.
    if (p == nullptr) return one();
    Word head[TOV_MONOMIAL_WORDS], part[TOV_MONOMIAL_WORDS];
    Ord::extract_block(head, deg(p), 0);
    Poly r = nullptr;
    Poly* tail = &r;
    for (Poly t = p; t != nullptr; t = t->_rest) {
      Ord::extract_block(part, deg(t), 0);
      // The terms sharing the head's first-block part are consecutive when the order compares the
      // first block before the second.
      if (!Ord::eq(part, head)) break;
      Ord::extract_block(part, deg(t), 1);
      *tail = new_term(copy(t->_lc), part);
      tail = &(*tail)->_rest;
    }
    return hMonic(r);
  } else if constexpr (L::has_degree) {
    // The one-block degree order has no main degree: a fatal error.
    Ord::mainDegree(p != nullptr ? deg(p) : nullptr);
    return nullptr;
  } else {
    return coeff(p, mainVariable(p));
  }
}

// Replaces, inside p, a multiple of q by its head with one power of variable k less. With p = 6x^2
// + 4x + 5, q = 3x + 2 and k for x, r is 2, the head becomes 2x, 4x is dropped because 4 / 2 is
// also 2, and 2x + 5 remains. Coefficients are compared, monomials are not. p is changed in place,
// q is kept.
template <class I>
auto Dmp<I>::GSL_form(Poly p, Poly q, int k) -> Poly {
  if (p == nullptr || q == nullptr) return p;
  check_variable(k, "GSL_form");
  const C r = quot(p->_lc, q->_lc);
  const unsigned e = Ord::extraire(deg(p), k);
  if (e > 0) Ord::ranger(deg(p), e - 1, k);
  p->_lc = r;
  Poly pt = p->_rest;
  for (Poly qt = q->_rest; qt != nullptr && pt != nullptr; qt = qt->_rest) {
    const C ratio = quot(pt->_lc, qt->_lc);
    if (comp_NEQ(ratio, r)) {
      Fortran << "Bad case(2) " << pt->_lc << " " << qt->_lc << " and " << ratio << "\n";
      // Terms already matched have been released, so p's old link is stale; both exits must hook
      // the remaining terms back on.
      p->_rest = pt;
      return p;
    }
    pt = kill_term(pt);
  }
  p->_rest = pt;
  return p;
}
