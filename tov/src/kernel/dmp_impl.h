// The out-of-line operations of the distributed polynomials, compiled once
// per instance by its unit under pool/: set-up, construction, arithmetic,
// accessors and the compaction drivers.  The reduction helpers and
// analyses, the input and output forms, and the example systems follow in
// the headers included at the end.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "admin/report.h"
#include "src/kernel/dmp.h"

// ---------------------------------------------------------------------------
// Set-up.

template <class I>
unsigned Dmp<I>::max_coef_from_text(const char* text) {
  char* end = nullptr;
  // strtol does not reset errno on success, so it is cleared here; otherwise an older ERANGE would
  // turn a valid number into the largest bound below.
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  while (end != nullptr && (*end == ' ' || *end == '\t' || *end == '\n')) ++end;
  // Blanks after the number were skipped just above, so "12 " is accepted. "12x" stops on the x,
  // and an empty text leaves end equal to text; both fall back to the default with a warning.
  if (end == text || end == nullptr || *end != '\0') {
    Warning("TOV_MAX_COEF=\"%s\" is not a number: %u is used\n", text, DEFAULT_MAX_COEF);
    return DEFAULT_MAX_COEF;
  }
  // This test precedes the range test because a number too negative for a long comes back as
  // LONG_MIN with errno set to ERANGE, and it has to end as 1, not as the largest bound.
  if (v < 1) {
    Warning("TOV_MAX_COEF=%ld is below 1: 1 is used\n", v);
    return 1;
  }
  // Here v is at least 1, so the cast to unsigned long loses nothing. ERANGE covers a number too
  // large for a long, which strtol returns as LONG_MAX.
  if (errno == ERANGE || static_cast<unsigned long>(v) > LARGEST_MAX_COEF) {
    Warning("TOV_MAX_COEF=\"%s\" is above %u: %u is used\n", text, LARGEST_MAX_COEF, LARGEST_MAX_COEF);
    return LARGEST_MAX_COEF;
  }
  return static_cast<unsigned>(v);
}

template <class I>
void Dmp<I>::init() {
  static bool done = false;
  if (done) return;
  done = true;
  const char* text = std::getenv("TOV_MAX_COEF");
  max_coef = text != nullptr ? max_coef_from_text(text) : DEFAULT_MAX_COEF;
  D::init();
  Ord::init();
  Lists::init();
  List_Lists::init();
  Stats_Pool::init();
}

template <class I>
void Dmp<I>::set(int n, int first_block, int extra) {
  Ord::set_nb_var(n, first_block, extra);
  Pool::init();
}

template <class I>
void Dmp<I>::check_variable(int k, const char* who) {
  if (k < 0 || k >= Ord::n()) Fatal("%s: variable %d does not exist (%d variables)\n", who, k, Ord::n());
}

// ---------------------------------------------------------------------------
// Construction.

template <class I>
auto Dmp<I>::monom(const Word* a, const Word* b, const C& c) -> Poly {
  Poly t = new_term();
  t->_lc = c;
  t->_rest = nullptr;
  Ord::add(a, b, deg(t));
  return t;
}

// h must hold one exponent for each of the Ord::n() variables. The monomial is cleared first
// because the loop stores the exponents one variable at a time into a new cell.
template <class I>
auto Dmp<I>::monom_raw(const UI16* h, const C& c) -> Poly {
  Poly t = new_term();
  t->_lc = c;
  t->_rest = nullptr;
  Ord::null(deg(t));
  for (int j = 0; j < Ord::n(); ++j) Ord::ranger(deg(t), h[j], j);
  return t;
}

template <class I>
auto Dmp<I>::unit_term() -> Poly {
  Poly t = new_term();
  t->_lc = D::from_int(1);
  t->_rest = nullptr;
  Ord::null(deg(t));
  return t;
}

// Relinks the kept cells in their original order and kills the others, without allocating. keep
// may change the term it is given, as differentiate_d does, but must leave _rest alone since the
// loop reads it afterwards. After a kill the last kept cell still points at the dead one until
// *tail is written again, which is why the final null is needed.
template <class I>
template <class Keep>
auto Dmp<I>::filter_d(Poly p, Keep keep) -> Poly {
  Poly r = nullptr;
  Poly* tail = &r;
  while (p != nullptr) {
    if (!keep(p)) {
      p = kill_term(p);
      continue;
    }
    *tail = p;
    tail = &p->_rest;
    p = p->_rest;
  }
  *tail = nullptr;
  return r;
}

// c is stored without a test, so a zero c gives one term with a zero coefficient and not the null
// pointer that stands for the empty polynomial elsewhere.
template <class I>
auto Dmp<I>::Coerce_from_d(const C& c) -> Poly {
  Poly t = new_term();
  t->_lc = c;
  t->_rest = nullptr;
  Ord::null(deg(t));
  return t;
}

// Builds new cells with the monomials of p in the same order and each coefficient set to 1; p is
// left as it was.
template <class I>
auto Dmp<I>::skel(Poly p) -> Poly {
  Poly r = nullptr;
  Poly* tail = &r;
  for (; p != nullptr; p = p->_rest) {
    *tail = new_term(D::from_int(1), deg(p));
    tail = &(*tail)->_rest;
  }
  return r;
}

// Unlinks the leading term of the first polynomial, writing its exponents to h and its residues to
// r. With an empty list or an empty first polynomial h and r keep their old contents, so the
// caller has to test for that beforehand.
template <class I>
void Dmp<I>::extract_raw_first(List l, UI16* h, UI32*& r) {
  if (l == nullptr || l->_first == nullptr) return;
  Poly t = l->_first;
  l->_first = t->_rest;
  Ord::out_memory(h, deg(t));
  r = D::residues(t->_lc);
  Pool::give_back(t, false);
}

// ---------------------------------------------------------------------------
// Arithmetic.

template <class I>
auto Dmp<I>::add_dd(Poly a, Poly b) -> Poly {
  Poly r = nullptr;
  Poly* tail = &r;
  while (a != nullptr && b != nullptr) {
    const int g = Ord::greater(deg(a), deg(b));
    if (g > 0) {
      *tail = a;
      tail = &a->_rest;
      a = a->_rest;
    } else if (g < 0) {
      *tail = b;
      tail = &b->_rest;
      b = b->_rest;
    } else {
      add_d(a->_lc, b->_lc);
      b = kill_term(b);
      if (is_zero(a->_lc)) {
        a = kill_term(a);
      } else {
        *tail = a;
        tail = &a->_rest;
        a = a->_rest;
      }
    }
  }
  *tail = a != nullptr ? a : b;
  // At most one chain is left here. It is already sorted and its terms are below those linked so
  // far, so it is attached whole.
  return r;
}

// Merges like add_dd but takes the union of the monomials: on a tie a's term stays with its
// coefficient and b's is killed without being added. Both chains are used up.
template <class I>
auto Dmp<I>::or_dd(Poly a, Poly b) -> Poly {
  Poly r = nullptr;
  Poly* tail = &r;
  while (a != nullptr && b != nullptr) {
    const int g = Ord::greater(deg(a), deg(b));
    if (g < 0) {
      *tail = b;
      tail = &b->_rest;
      b = b->_rest;
      continue;
    }
    if (g == 0) b = kill_term(b);
    *tail = a;
    tail = &a->_rest;
    a = a->_rest;
  }
  *tail = a != nullptr ? a : b;
  return r;
}

// Multiplies p by c times m in place. The order of the terms survives because adding the same
// exponents to both sides does not change a comparison of monomials. c is a reference and must not
// be a coefficient of p: it would change when its own term is multiplied, and the later terms
// would get the new value.
template <class I>
auto Dmp<I>::dec(const C& c, const Word* m, Poly p) -> Poly {
  Word mm[TOV_MONOMIAL_WORDS];
  Ord::copy(mm, m);  // m may be the monomial of one of p's terms
  const bool unit = is_one(c);
  for (Poly t = p; t != nullptr; t = t->_rest) {
    if (!unit) mult_d(t->_lc, c);
    Ord::add(deg(t), mm, deg(t));
  }
  return p;
}

// The copying counterpart of dec: new cells receive the monomials of p shifted by m, and coef
// computes each coefficient from the source term. p is only read, so the same operand can serve
// for several products.
template <class I>
template <class Coef>
auto Dmp<I>::shifted_copy(const Word* m, Poly p, Coef coef) -> Poly {
  Poly r = nullptr;
  Poly* tail = &r;
  for (; p != nullptr; p = p->_rest) {
    Poly t = new_term();
    t->_lc = coef(p);
    Ord::add(m, deg(p), deg(t));
    *tail = t;
    tail = &t->_rest;
  }
  *tail = nullptr;
  return r;
}

// For c equal to 1 the product is replaced by copy, which still gives the new terms coefficients
// of their own.
template <class I>
auto Dmp<I>::copy_dec(const C& c, const Word* m, Poly p) -> Poly {
  if (is_one(c)) return shifted_copy(m, p, [](Poly t) { return copy(t->_lc); });
  return shifted_copy(m, p, [&c](Poly t) { return ::mult(c, t->_lc); });
}

// The sum over the terms t of b of c_t * m_t * a, a loop so that long
// operands do not deepen the stack.  The terms are taken from the last one
// up, each product going in front of the sum of the later ones (whose
// monomials are mostly smaller, which keeps each addition short); the first
// term of b takes a itself, once every copy is made.
template <class I>
auto Dmp<I>::mult_dd(Poly a, Poly b) -> Poly {
  if (a == nullptr || b == nullptr) {
    kill_all(a);
    kill_all(b);
    return nullptr;
  }
  // Reverses b in place, so that its last term comes first. This destroys b's links, hence a and b
  // must be separate chains, even for a square.
  Poly reversed = nullptr;
  while (b != nullptr) {
    Poly next = b->_rest;
    b->_rest = reversed;
    reversed = b;
    b = next;
  }
  Poly r = nullptr;
  while (reversed != nullptr) {
    Poly next = reversed->_rest;
    // A null next marks the original first term of b, the one that may use up a. With a = x + 1
    // and b = x - 1 the first pass copies -x - 1, the second turns a into x^2 + x, and the sum is
    // x^2 - 1.
    Poly part = next != nullptr ? copy_dec(reversed->_lc, deg(reversed), a) : dec(reversed->_lc, deg(reversed), a);
    r = add_dd(part, r);
    kill_term(reversed);
    reversed = next;
  }
  return r;
}

// Computes the same product as mult_dd but lets the shorter operand drive the loop, so that there
// are fewer merges, and skips its zero coefficients. Both operands are used up. Swapping them
// relies on the coefficients commuting.
template <class I>
auto Dmp<I>::mul_dd(Poly a, Poly b) -> Poly {
  if (a == nullptr || b == nullptr) {
    kill_all(a);
    kill_all(b);
    return nullptr;
  }
  Poly s = a, g = b;
  if (Pool::size(b) < Pool::size(a)) {
    s = b;
    g = a;
  }
  while (s != nullptr && is_zero(s->_lc)) s = kill_term(s);
  // The longer operand g can be changed in place only by the last product that needs it, so that
  // term is found beforehand. If s has the coefficients 2, 0, 5, 0, the term with 2 uses a copy of
  // g, the zero is skipped, and the term with 5 takes g itself.
  Poly last = nullptr;  // the last term of s with a non-zero coefficient
  for (Poly t = s; t != nullptr; t = t->_rest)
    if (!is_zero(t->_lc)) last = t;
  if (last == nullptr) {
    kill_all(g);
    return nullptr;
  }
  Poly r = nullptr;
  while (s != nullptr) {
    if (s == last) {
      r = add_dd(r, dec(s->_lc, deg(s), g));
      // Kills the term just used together with the zero terms that may follow it.
      kill_all(s);
      break;
    }
    if (!is_zero(s->_lc)) r = add_dd(r, copy_dec(s->_lc, deg(s), g));
    s = kill_term(s);
  }
  return r;
}

template <class I>
auto Dmp<I>::rotate(const Word* m, Poly p) -> Poly {
  return shifted_copy(m, p, [](Poly) { return D::from_int(1); });
}

// The monomial is copied first because m may belong to a term of p, and the loop would then change
// it midway.
template <class I>
auto Dmp<I>::rotate_d(const Word* m, Poly p) -> Poly {
  Word mm[TOV_MONOMIAL_WORDS];
  Ord::copy(mm, m);
  for (Poly t = p; t != nullptr; t = t->_rest) Ord::add(deg(t), mm, deg(t));
  return p;
}

// Works in place and, as in dec, c must not refer to a coefficient of p. No term is removed, so a
// zero c leaves a chain of zero terms; scal_Monom is the variant that kills its term in that case.
template <class I>
auto Dmp<I>::scal(const C& c, Poly p) -> Poly {
  if (is_one(c)) return p;
  for (Poly t = p; t != nullptr; t = t->_rest) mult_d(t->_lc, c);
  return p;
}

template <class I>
auto Dmp<I>::copy_scal(const C& c, Poly p) -> Poly {
  if (is_one(c)) return copy_poly(p);
  Poly r = nullptr;
  Poly* tail = &r;
  for (; p != nullptr; p = p->_rest) {
    *tail = new_term(::mult(c, p->_lc), deg(p));
    tail = &(*tail)->_rest;
  }
  return r;
}

template <class I>
auto Dmp<I>::inv_scal(const C& c, Poly p) -> Poly {
  for (Poly t = p; t != nullptr; t = t->_rest) quot_d(t->_lc, c);
  return p;
}

template <class I>
auto Dmp<I>::scal_Monom(const C& c, Poly t) -> Poly {
  if (is_one(c)) return t;
  if (is_zero(c)) return kill_term(t);
  mult_d(t->_lc, c);
  return t;
}

template <class I>
auto Dmp<I>::neg_d(Poly p) -> Poly {
  for (Poly t = p; t != nullptr; t = t->_rest) ::neg_d(t->_lc);
  return p;
}

// The inverse is computed into its own variable before the loop, since the first step already
// turns the leading coefficient into 1. The leading coefficient must be invertible; a null or
// already monic p comes back untouched.
template <class I>
auto Dmp<I>::hMonic(Poly p) -> Poly {
  if (p == nullptr || is_one(p->_lc)) return p;
  const C c = inv(p->_lc);
  for (Poly t = p; t != nullptr; t = t->_rest) mult_d(t->_lc, c);
  return p;
}

template <class I>
auto Dmp<I>::hMonic_List(List l) -> List {
  for (List c = l; c != nullptr; c = c->_rest) hMonic(c->_first);
  return l;
}

// Terms without x_k vanish; the others get their coefficient multiplied by the exponent, which is
// then lowered by one: 3*x^2*y gives 6*x*y for x. The surviving terms all lose the same factor
// x_k, so they stay sorted and distinct and no new sort is needed.
template <class I>
auto Dmp<I>::differentiate_d(Poly p, int k) -> Poly {
  check_variable(k, "differentiate_d");
  return filter_d(p, [k](Poly t) {
    const unsigned d = Ord::extraire(deg(t), k);
    if (d == 0) return false;
    mult_d(t->_lc, D::from_int(static_cast<long>(d)));
    // In characteristic p the exponent may vanish: no zero term is kept.
    if (is_zero(t->_lc)) return false;
    Ord::ranger(deg(t), d - 1, k);
    return true;
  });
}

// Restores the form that the merges expect, with decreasing monomials, no duplicates and no zero
// terms, from a chain in any order. Sorting brings equal monomials together, and each run is then
// summed into its first cell.
template <class I>
auto Dmp<I>::normalize_d(Poly p) -> Poly {
  p = Pool::sort(p, &comp);
  Poly r = nullptr;
  Poly* tail = &r;
  Poly last = nullptr;      // the cell collecting the current run of equal monomials
  Poly* last_at = nullptr;  // where it is linked
  // Runs once a run is complete, since later equal terms can still change the sum. A zero cell is
  // killed and tail moves back to the link that pointed at it, so the next write replaces that
  // link. For 2x, -2x, 3 the x cell goes and 3 becomes the head.
  const auto close_run = [&] {
    if (last != nullptr && is_zero(last->_lc)) {
      kill_term(last);
      tail = last_at;
    }
  };
  while (p != nullptr) {
    Poly next = p->_rest;
    if (last != nullptr && Ord::eq(deg(last), deg(p))) {
      add_d(last->_lc, p->_lc);
      kill_term(p);
    } else {
      close_run();
      *tail = p;
      last_at = tail;
      tail = &p->_rest;
      last = p;
    }
    p = next;
  }
  close_run();
  *tail = nullptr;
  return r;
}

// Setting the exponent of x_k to 0 amounts to putting x_k = 1. Terms may then coincide or fall out
// of order, hence the normalization: x^2*y - x*y becomes y - y for x = 1, which is the null
// polynomial.
template <class I>
auto Dmp<I>::zero_variable_d(Poly p, int k, const char* who) -> Poly {
  check_variable(k, who);
  for (Poly t = p; t != nullptr; t = t->_rest) Ord::ranger(deg(t), 0, k);
  return normalize_d(p);
}

template <class I>
auto Dmp<I>::eval_var_one_d(Poly p, int k) -> Poly {
  return zero_variable_d(p, k, "eval_var_one");
}

// The list keeps its length: a polynomial that vanishes leaves a cell whose _first is null.
template <class I>
auto Dmp<I>::eval_var_one_List_d(List l, int k) -> List {
  for (List c = l; c != nullptr; c = c->_rest) c->_first = eval_var_one_d(c->_first, k);
  return l;
}

// ---------------------------------------------------------------------------
// Accessors and tests.

template <class I>
unsigned Dmp<I>::totalDegree(Poly p) {
  if (p == nullptr) return 0;
  // Where the monomials store their degree, the leading term alone is read, which relies on it
  // having the largest degree. Otherwise every term is examined, as a later one may have a higher
  // degree.
  if constexpr (L::has_degree) {
    return Ord::degree_slot(deg(p));
  } else {
    unsigned d = 0;
    for (; p != nullptr; p = p->_rest) {
      const unsigned e = Ord::totalDegree(deg(p));
      if (e > d) d = e;
    }
    return d;
  }
}

template <class I>
unsigned Dmp<I>::totalDegree_lead(Poly p) {
  if (p == nullptr) return 0;
  unsigned s = 0;
  for (int j = 0; j < Ord::n(); ++j) s += Ord::extraire(deg(p), j);
  return s;
}

// Compares term by term in chain order, so both polynomials must be sorted and free of zero terms
// for equal values to compare equal. A chain that is merely a prefix of the other is different.
template <class I>
bool Dmp<I>::eq(Poly a, Poly b) {
  for (; a != nullptr && b != nullptr; a = a->_rest, b = b->_rest)
    if (comp_NEQ(a->_lc, b->_lc) || !Ord::eq(deg(a), deg(b))) return false;
  return a == nullptr && b == nullptr;
}

namespace tov_dmp_detail {
// The largest f(cell) over a chain, `none` for an empty one.
template <class Cell, class T, class F>
T largest(Cell* c, T none, F f) {
  T best = none;
  for (; c != nullptr; c = c->_rest) {
    const T v = f(c);
    if (v > best) best = v;
  }
  return best;
}
}  // namespace tov_dmp_detail

template <class I>
int Dmp<I>::coef_size(Poly p) {
  return tov_dmp_detail::largest(p, 0, [](Poly t) { return size(t->_lc); });
}

template <class I>
double Dmp<I>::coef_log(Poly p) {
  return tov_dmp_detail::largest(p, 0.0, [](Poly t) { return estime_log(t->_lc); });
}

template <class I>
int Dmp<I>::coef_size(List l) {
  return tov_dmp_detail::largest(l, 0, [](List c) { return coef_size(c->_first); });
}

template <class I>
double Dmp<I>::coef_log(List l) {
  return tov_dmp_detail::largest(l, 0.0, [](List c) { return coef_log(c->_first); });
}

// True when the test holds for each monomial, and so also for the null polynomial.
template <class I>
bool Dmp<I>::is_eliminated(Poly p, int k) {
  for (; p != nullptr; p = p->_rest)
    if (!Ord::is_eliminated(deg(p), k)) return false;
  return true;
}

// Returns the index of the one variable that occurs in p. -1 stands for two cases, no variable at
// all and at least two: x0^2 + 1 gives 0, while both 5 and x0*x1 give -1.
template <class I>
int Dmp<I>::is_univariate(Poly p) {
  int found = -1;
  for (; p != nullptr; p = p->_rest)
    for (int j = 0; j < Ord::n(); ++j) {
      if (Ord::extraire(deg(p), j) == 0) continue;
      if (found >= 0 && found != j) return -1;
      found = j;
    }
  return found;
}

template <class I>
UI32 Dmp<I>::Hash_Monom(Poly t) {
  return (Ord::Hash(deg(t), 0) + D::hash(t->_lc, 0)) % TOV_HASH_MODULUS;
}

// h carries the hash of what came before, so calls can be chained over several polynomials. The
// result depends on the order of the terms, so equal polynomials need the same term order to hash
// alike.
template <class I>
UI32 Dmp<I>::Hash(Poly p, UI32 h) {
  for (; p != nullptr; p = p->_rest) h = ((h << 8) + Hash_Monom(p)) % TOV_HASH_MODULUS;
  return h;
}

// ---------------------------------------------------------------------------
// Compaction drivers.  visit(add) calls add(handle) for each handle to keep
// and stops when add returns false (the array is full).

template <class I>
template <class Visit>
void Dmp<I>::gather_and_slide(const char* who, bool retry, Boolean verif, Visit visit) {
  // The statements after this return are still instantiated, so the coefficient type needs a
  // compact function even when it has no heap.
  if constexpr (!D::has_heap) return;
  unsigned bound = max_coef;
  for (;;) {
    std::unique_ptr<C*[]> handles(new (std::nothrow) C*[bound]);
    if (!handles) Fatal("No room for %u coefficient handles in %s\n", bound, who);
    unsigned n = 0;
    // The closure refers to n and handles, so visitors may take it by value and still fill the
    // same array. Each handle must be offered once, because the compactor would move a repeated
    // one twice.
    visit([&](C* h) {
      if (n >= bound) return false;
      handles[n++] = h;
      return n < bound;
    });
    // A full array counts as too small, because the visit stops at the handle that fills it and
    // cannot tell whether others follow. With a bound of 4, three handles are compacted, while
    // exactly four lead to another pass with 8.
    if (n < bound) {
      D::compact(n, handles.get(), verif);
      return;
    }
    // Without retry the first overflow is fatal. Otherwise the next pass allocates a new array and
    // repeats the visit from the start, so nothing is compacted from a partial collection.
    if (!retry) Fatal("Trop d'entiers a glisser dans %s !\n", who);
    Erreur("Trop d'entiers a glisser dans %s !\n", who);
    // Checked before doubling, which would otherwise wrap around and give a smaller array.
    if (bound > UINT_MAX / 2) Fatal("Too many coefficients to slide in %s\n", who);
    bound *= 2;
  }
}

namespace tov_dmp_detail {
// Offers the handles of every term of p; false once the array is full.
template <class Poly, class Add>
bool terms(Poly p, Add& add) {
  for (; p != nullptr; p = p->_rest)
    if (!add(&p->_lc)) return false;
  return true;
}
// The same over every polynomial of a list.
template <class List, class Add>
bool list_terms(List l, Add& add) {
  for (; l != nullptr; l = l->_rest)
    if (!terms(l->_first, add)) return false;
  return true;
}
}  // namespace tov_dmp_detail

// The && chain passes on the refusal of add, so nothing more is offered once the array is full.
// The coefficient a is listed next to the terms and must not share its handle with one of them.
template <class I>
void Dmp<I>::glisser(C& a, Poly p, Poly q) {
  const std::string C_ = I::coef_name;
  const std::string who =
      std::string("glisser_") + I::name + "(" + C_ + "& a," + C_ + "& b," + C_ + "& c," + I::name + " p," + I::name + " q)";
  gather_and_slide(who.c_str(), true, FALSE, [&](auto add) {
    add(&a) && tov_dmp_detail::terms(p, add) && tov_dmp_detail::terms(q, add);
  });
}

template <class I>
void Dmp<I>::glisser(C& a, C& b, Poly p) {
  const std::string C_ = I::coef_name;
  const std::string who = std::string("glisser_") + I::name + "(" + C_ + "& a," + C_ + "& b," + I::name + " p)";
  gather_and_slide(who.c_str(), true, FALSE,
                   [&](auto add) { add(&a) && add(&b) && tov_dmp_detail::terms(p, add); });
}

template <class I>
void Dmp<I>::glisser(C& a, C& b, C& c, Poly p, Poly q) {
  const std::string C_ = I::coef_name;
  const std::string who =
      std::string("glisser_") + I::name + "(" + C_ + "& a," + C_ + "& b," + C_ + "& c," + I::name + " p," + I::name + " q)";
  gather_and_slide(who.c_str(), true, FALSE, [&](auto add) {
    add(&a) && add(&b) && add(&c) && tov_dmp_detail::terms(p, add) && tov_dmp_detail::terms(q, add);
  });
}

template <class I>
void Dmp<I>::glisser(Poly p, Boolean verif) {
  const std::string who = std::string("glisser_") + I::name + "(" + I::name + " p,Boolean verif)";
  gather_and_slide(who.c_str(), true, verif, [&](auto add) { tov_dmp_detail::terms(p, add); });
}

template <class I>
void Dmp<I>::glisser_List(List l) {
  const std::string who = std::string("glisser_") + I::list_name + "(" + I::list_name + " l)";
  gather_and_slide(who.c_str(), true, FALSE, [&](auto add) { tov_dmp_detail::list_terms(l, add); });
}

// The one driver here that passes false for retry: a list with max_coef coefficients or more ends
// in Fatal instead of a larger array.
template <class I>
void Dmp<I>::glisser_List(List l, Boolean verif) {
  const std::string who = std::string("glisser_") + I::list_name + "(" + I::list_name + " l,Boolean verif)";
  gather_and_slide(who.c_str(), false, verif, [&](auto add) { tov_dmp_detail::list_terms(l, add); });
}

template <class I>
void Dmp<I>::glisser_List_List(LList l) {
  const std::string who = std::string("glisser_List_") + I::list_name + "(List_" + I::list_name + " l)";
  gather_and_slide(who.c_str(), true, FALSE, [&](auto add) {
    // The return leaves the whole visit, not just the current list, as the array is full by then.
    for (LList o = l; o != nullptr; o = o->_rest)
      if (!tov_dmp_detail::list_terms(o->_first, add)) return;
  });
}

// Starts at the second term of each polynomial, so the leading coefficients are not offered; empty
// polynomials are stepped over.
template <class I>
void Dmp<I>::glisser_garb_List(List l) {
  const std::string who = std::string("glisser_garb_") + I::list_name;
  gather_and_slide(who.c_str(), true, FALSE, [&](auto add) {
    for (List c = l; c != nullptr; c = c->_rest)
      if (c->_first != nullptr && !tov_dmp_detail::terms(c->_first->_rest, add)) return;
  });
}

// Counts the terms first and allocates exactly that many slots, so neither max_coef nor a retry
// comes into play. The handles go to compact_second_heap instead of compact.
template <class I>
void Dmp<I>::glisser2(Poly p) {
  if constexpr (!D::has_heap) return;
  unsigned n = 0;
  for (Poly t = p; t != nullptr; t = t->_rest) ++n;
  std::unique_ptr<C*[]> handles(new (std::nothrow) C*[n > 0 ? n : 1]);
  if (!handles) Fatal("No room for %u coefficient handles in glisser2_%s\n", n, I::name);
  n = 0;
  for (Poly t = p; t != nullptr; t = t->_rest) handles[n++] = &t->_lc;
  D::compact_second_heap(n, handles.get());
}

#include "src/kernel/dmp_analysis_impl.h"
#include "src/kernel/dmp_examples_impl.h"
#include "src/kernel/dmp_io_impl.h"

// The definitions of an instance's unit under pool/: its pools, its
// operations, and the element functions that its lists call.
#define TOV_DMP_UNIT(O, C)                                                                           \
  template class Object_Pool<DMP__##O##__##C##_Pool_Traits>;                                         \
  template class Object_Pool<Statistiques_DMP__##O##__##C##_Pool_Traits>;                            \
  template class Dmp<DMP__##O##__##C##_Instance>;                                                    \
  UI32 Hash_DMP__##O##__##C(DMP__##O##__##C p, UI32 h) { return DMP__##O##__##C##_Ops::Hash(p, h); } \
  void out_DMP__##O##__##C(BUS& bus, DMP__##O##__##C p) { DMP__##O##__##C##_Ops::out(bus, p); }      \
  void out_protocol_DMP__##O##__##C(BUS& bus, DMP__##O##__##C p, Boolean flag) {                     \
    DMP__##O##__##C##_Ops::out_protocol(bus, p, flag);                                               \
  }
