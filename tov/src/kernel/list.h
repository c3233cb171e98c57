// Singly linked lists over an element type, with their cells from a pool.
//
// An element traits type LT gives the element type, the list's name and
// the element operations the list needs: a deep copy, a release, a size,
// a hash and the channel writers.  Elements are shared unless an operation
// says it copies: most operations build or change spines only.  The named
// functions of a list type (`cons_List_DMP__BigDexp__VGF`, ...) are thin
// wrappers emitted by TOV_LIST_FUNCTIONS.
#pragma once

#include "admin/bus.h"
#include "admin/printers.h"
#include "src/kernel/pool.h"

template <class E>
struct List_Cell {
  E _first;
  List_Cell* _rest;
};

template <class LT>
struct List_Pool_Traits : Pool_Traits_Base {
  using Cell = List_Cell<typename LT::Elem>;
  static constexpr const char* name = LT::name;
  static Cell*& link(Cell* c) { return c->_rest; }
};

template <class LT>
struct List_Ops {
  using Elem = typename LT::Elem;
  using Cell = List_Cell<Elem>;
  using Pool = Object_Pool<List_Pool_Traits<LT>>;

  static void init() { Pool::init(); }
  static Cell* cons(Elem p, Cell* l) {
    Cell* c = Pool::take();
    c->_first = p;
    c->_rest = l;
    return c;
  }
  static Elem first(Cell* l) { return l->_first; }
  static Cell* rest(Cell* l) { return l->_rest; }
  static Cell* safe_rest(Cell* l) { return l != nullptr ? l->_rest : nullptr; }
  // Element n counted from 1; n <= 1 gives the first; none past the end.
  static Elem elt(Cell* l, int n) {
    if (l == nullptr) return Elem{};
    for (int i = 1; i < n; ++i) {
      l = l->_rest;
      if (l == nullptr) return Elem{};
    }
    return l->_first;
  }
  static int size_first(Cell* l) { return l != nullptr ? LT::size(l->_first) : -1; }

  // A new spine holding the elements of a, then those of b.
  static Cell* concat(Cell* a, Cell* b) {
    Cell* head = Pool::take();
    Cell* tail = head;
    for (Cell* from : {a, b})
      for (Cell* c = from; c != nullptr; c = c->_rest) {
        Cell* n = Pool::take();
        n->_first = c->_first;
        tail->_rest = n;
        tail = n;
      }
    tail->_rest = nullptr;
    Cell* r = head->_rest;
    Pool::give_back(head, false);
    return r;
  }
  // A new spine in reverse order.
  static Cell* reverse(Cell* l) {
    Cell* r = nullptr;
    for (; l != nullptr; l = l->_rest) r = cons(l->_first, r);
    return r;
  }
  // Removes every cell holding p itself; the elements are not freed.
  static Cell* remove(Elem p, Cell* l) {
    while (l != nullptr && l->_first == p) l = Pool::give_back(l, false);
    for (Cell* c = l; c != nullptr && c->_rest != nullptr;) {
      if (c->_rest->_first == p)
        c->_rest = Pool::give_back(c->_rest, false);
      else
        c = c->_rest;
    }
    return l;
  }
  // A new spine and a copy of every element.
  static Cell* copy_all(Cell* l) {
    Cell* head = nullptr;
    Cell* tail = nullptr;
    for (; l != nullptr; l = l->_rest) {
      Cell* n = Pool::take();
      n->_first = LT::copy(l->_first);
      if (tail != nullptr)
        tail->_rest = n;
      else
        head = n;
      tail = n;
    }
    if (tail != nullptr) tail->_rest = nullptr;
    return head;
  }
  // Every element released, then the spine.
  static void kill_all(Cell* l) {
    for (Cell* c = l; c != nullptr; c = c->_rest) LT::kill_all(c->_first);
    Pool::give_back_all(l, false);
  }
  static UI32 hash(Cell* l, UI32 h) {
    for (; l != nullptr; l = l->_rest) h = ((h << 8) + LT::hash(l->_first, 0)) % 16777213u;
    return h;
  }
  static void out(BUS& bus, Cell* l) {
    bus << MSG_TOV_Begin;
    for (; l != nullptr; l = l->_rest) LT::out(bus, l->_first);
    bus << MSG_TOV_End;
  }
  static void out_protocol(BUS& bus, Cell* l, Boolean flag) {
    bus << MSG_TOV_Begin;
    for (; l != nullptr; l = l->_rest) LT::out_protocol(bus, l->_first, flag);
    bus << MSG_TOV_End;
  }
};

// The element traits of a list whose elements are lists of LT.
template <class LT>
struct List_of_Lists_Traits {
  using Elem = List_Cell<typename LT::Elem>*;
  using Inner = List_Ops<LT>;
  static Elem copy(Elem l) { return Inner::copy_all(l); }
  static void kill_all(Elem l) { Inner::kill_all(l); }
  static int size(Elem l) { return Inner::Pool::size(l); }
  static UI32 hash(Elem l, UI32 h) { return Inner::hash(l, h); }
  static void out(BUS& bus, Elem l) { Inner::out(bus, l); }
  // The inner lists are written with the flag false.
  static void out_protocol(BUS& bus, Elem l, Boolean) { Inner::out_protocol(bus, l, FALSE); }
};

// ---------------------------------------------------------------------------
// Text forms: each element by its own printer.

namespace tov_list_detail {
template <class P, class E>
P print(P pr, List_Cell<E>* l, const char* empty, const char* open, const char* sep, const char* close) {
  if (l == nullptr) return pr << empty;
  pr = pr << open;
  for (List_Cell<E>* c = l; c != nullptr; c = c->_rest) {
    if (c != l) pr = pr << sep;
    pr = pr << c->_first;
  }
  return pr << close;
}
}  // namespace tov_list_detail

template <class E>
Basic_Print operator<<(Basic_Print pr, List_Cell<E>* l) {
  return tov_list_detail::print(pr, l, "[]", "[", ",", "]");
}
template <class E>
Fortran_Print operator<<(Fortran_Print pr, List_Cell<E>* l) {
  return tov_list_detail::print(pr, l, "[]", "[", ",", "]");
}
template <class E>
Vardo_Print operator<<(Vardo_Print pr, List_Cell<E>* l) {
  return tov_list_detail::print(pr, l, "{}", "{", " , ", "}");
}
template <class E>
Lisp_Print operator<<(Lisp_Print pr, List_Cell<E>* l) {
  return tov_list_detail::print(pr, l, "NIL", "(", " ", ")");
}

// A list whose polynomials each start with a statistics header cell; its
// printers skip that cell.
template <class LT>
class Garb_List {
 public:
  using Cell = List_Cell<typename LT::Elem>;
  Cell* _rep = nullptr;
  Garb_List() = default;
  Garb_List(Cell* l) : _rep(l) {}  // NOLINT: converts like the list it marks
  operator Cell*() const { return _rep; }
};

namespace tov_list_detail {
template <class P, class LT>
P print_garb(P pr, const Garb_List<LT>& g, const char* empty, const char* open, const char* sep, const char* close) {
  if (g._rep == nullptr) return pr << empty;
  pr = pr << open;
  for (auto* c = g._rep; c != nullptr; c = c->_rest) {
    if (c != g._rep) pr = pr << sep;
    pr = pr << c->_first->_rest;
  }
  return pr << close;
}
}  // namespace tov_list_detail

template <class LT>
Basic_Print operator<<(Basic_Print pr, const Garb_List<LT>& g) {
  return tov_list_detail::print_garb(pr, g, "[]", "[", " , ", "]");
}
template <class LT>
Lisp_Print operator<<(Lisp_Print pr, const Garb_List<LT>& g) {
  return tov_list_detail::print_garb(pr, g, "NIL", "(", " ", ")");
}

// ---------------------------------------------------------------------------
// The named functions of a list type L over element traits LT.

#define TOV_LIST_FUNCTIONS(L, LT)                                          \
  using s##L = List_Cell<LT::Elem>;                                        \
  using L = s##L*;                                                         \
  using L##_Ops = List_Ops<LT>;                                            \
  using Garb_##L = Garb_List<LT>;                                          \
  TOV_POOL_CORE(L, List_Pool_Traits<LT>)                                   \
  inline void init_##L() { L##_Ops::init(); }                              \
  inline L cons_##L(LT::Elem p, L l) { return L##_Ops::cons(p, l); }       \
  inline LT::Elem first_##L(L l) { return L##_Ops::first(l); }             \
  inline L rest_##L(L l) { return L##_Ops::rest(l); }                      \
  inline L safe_rest_##L(L l) { return L##_Ops::safe_rest(l); }            \
  inline L rest_##L(L l, unsigned n) { return L##_Ops::Pool::rest(l, n); } \
  inline LT::Elem elt_##L(L l, int n) { return L##_Ops::elt(l, n); }       \
  inline int size_first_##L(L l) { return L##_Ops::size_first(l); }        \
  inline L concat_##L(L a, L b) { return L##_Ops::concat(a, b); }          \
  inline L reverse_##L(L l) { return L##_Ops::reverse(l); }                \
  inline L delete_##L(LT::Elem p, L l) { return L##_Ops::remove(p, l); }   \
  inline L copy_all_##L(L l) { return L##_Ops::copy_all(l); }              \
  inline L copy_##L(L l) { return L##_Ops::copy_all(l); }                  \
  inline L kill_##L(L c) { return L##_Ops::Pool::give_back(c, false); }    \
  inline void kill_all_##L(L l) { L##_Ops::kill_all(l); }                  \
  inline UI32 Hash_##L(L l, UI32 h) { return L##_Ops::hash(l, h); }        \
  inline void out_##L(BUS& bus, L l) { L##_Ops::out(bus, l); }             \
  inline void out_protocol_##L(BUS& bus, L l, Boolean flag) { L##_Ops::out_protocol(bus, l, flag); }
