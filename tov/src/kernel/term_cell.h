// The cells of a polynomial instance (monomial order O, coefficient domain
// C): term cells, statistics records, and the lists of polynomials and of
// lists of polynomials, with their pools.
//
// A term cell holds the coefficient handle, the link to the next term and,
// inline after them, the packed monomial of the order's word count.  The
// term pool releases and copies the coefficient with the cell.
//
// The polynomial layer defines, for each instance, the functions that the
// lists of polynomials call on their elements and that are declared here:
// `Hash_DMP__O__C`, `out_DMP__O__C` and `out_protocol_DMP__O__C`.
#pragma once

#include "admin/tov_types.h"
#include "src/kernel/list.h"
#include "src/kernel/monomial_order.h"
#include "src/kernel/pool.h"

class BUS;

template <class L, class C>
struct Term_Cell {
  C _lc;
  Term_Cell* _rest;
};

// The monomial of a term cell.
template <class L, class C>
inline Order_Word* degree_of(Term_Cell<L, C>* t) {
  return reinterpret_cast<Order_Word*>(t + 1);
}

template <class L, class C>
struct Term_Pool_Traits : Pool_Traits_Base {
  using Cell = Term_Cell<L, C>;
  static constexpr Pool_Regime regime = Pool_Regime::Term;
  static Cell*& link(Cell* c) { return c->_rest; }
  static int words() { return L::nb_dbl_block(); }
  static void release(Cell* c) { kill(c->_lc); }
  static void copy_contents(Cell* c) { c->_lc = copy(c->_lc); }
};

// The statistics record of a polynomial with a header cell; the fourth
// word is its number or, in the pool, the link.
template <class L, class C>
struct Stats_Cell {
  unsigned sucre;  // sugar degree
  unsigned date;
  unsigned nb_utilisation;  // use count
  union {
    unsigned index;
    Stats_Cell* _rest;
  };
};

template <class L, class C>
struct Stats_Pool_Traits : Pool_Traits_Base {
  using Cell = Stats_Cell<L, C>;
  static Cell*& link(Cell* c) { return c->_rest; }
};

// Debugging aids: a list, a list of lists or a polynomial on the global
// printers, then a newline.  The element printers are those of the
// polynomial layer; these are templates, so that they are compiled where
// they are called, with those printers in sight.
#define TOV_DMP_LIST_DEBUG(O, C)                   \
  template <class Lst = List_DMP__##O##__##C>      \
  void pretty_List_DMP__##O##__##C(Lst l) {        \
    Pretty << l;                                   \
  }                                                \
  template <class Lst = List_DMP__##O##__##C>      \
  void fortran_List_DMP__##O##__##C(Lst l) {       \
    Fortran << l << '\n';                          \
  }                                                \
  template <class Lst = List_List_DMP__##O##__##C> \
  void fortran_List_List_DMP__##O##__##C(Lst l) {  \
    Fortran << l << '\n';                          \
  }                                                \
  template <class Lst = List_DMP__##O##__##C>      \
  void see1_##O##_##C(void* l) {                   \
    Pretty << static_cast<Lst>(l) << '\n';         \
  }                                                \
  template <class Poly = DMP__##O##__##C>          \
  void see2_##O##_##C(void* p) {                   \
    Pretty << static_cast<Poly>(p) << '\n';        \
  }                                                \
  template <class Lst = List_DMP__##O##__##C>      \
  void fsee1_##O##_##C(void* l) {                  \
    Fortran << static_cast<Lst>(l) << '\n';        \
  }                                                \
  template <class Poly = DMP__##O##__##C>          \
  void fsee2_##O##_##C(void* p) {                  \
    Fortran << static_cast<Poly>(p) << '\n';       \
  }

#define TOV_DMP_CELLS(O, C)                                                                                  \
  using sDMP__##O##__##C = Term_Cell<O##_Layout, C>;                                                         \
  using DMP__##O##__##C = sDMP__##O##__##C*;                                                                 \
  using Stats_DMP__##O##__##C = Stats_Cell<O##_Layout, C>;                                                   \
  struct DMP__##O##__##C##_Pool_Traits : Term_Pool_Traits<O##_Layout, C> {                                   \
    static constexpr const char* name = "DMP__" #O "__" #C;                                                  \
  };                                                                                                         \
  struct Statistiques_DMP__##O##__##C##_Pool_Traits : Stats_Pool_Traits<O##_Layout, C> {                     \
    static constexpr const char* name = "Statistiques_DMP__" #O "__" #C;                                     \
  };                                                                                                         \
  extern template class Object_Pool<DMP__##O##__##C##_Pool_Traits>;                                          \
  extern template class Object_Pool<Statistiques_DMP__##O##__##C##_Pool_Traits>;                             \
  TOV_POOL_FUNCTIONS(DMP__##O##__##C, DMP__##O##__##C##_Pool_Traits)                                         \
  TOV_POOL_FUNCTIONS(Statistiques_DMP__##O##__##C, Statistiques_DMP__##O##__##C##_Pool_Traits)               \
  inline Order_Word* degree_DMP__##O##__##C(DMP__##O##__##C t) { return degree_of(t); }                      \
  UI32 Hash_DMP__##O##__##C(DMP__##O##__##C p, UI32 h);                                                      \
  void out_DMP__##O##__##C(BUS& bus, DMP__##O##__##C p);                                                     \
  void out_protocol_DMP__##O##__##C(BUS& bus, DMP__##O##__##C p, Boolean flag);                              \
  struct List_DMP__##O##__##C##_Traits {                                                                     \
    using Elem = DMP__##O##__##C;                                                                            \
    static constexpr const char* name = "List_DMP__" #O "__" #C;                                             \
    static Elem copy(Elem p) { return copy_DMP__##O##__##C(p); }                                             \
    static void kill_all(Elem p) { kill_all_DMP__##O##__##C(p); }                                            \
    static int size(Elem p) { return size_DMP__##O##__##C(p); }                                              \
    static UI32 hash(Elem p, UI32 h) { return Hash_DMP__##O##__##C(p, h); }                                  \
    static void out(BUS& bus, Elem p) { out_DMP__##O##__##C(bus, p); }                                       \
    static void out_protocol(BUS& bus, Elem p, Boolean flag) { out_protocol_DMP__##O##__##C(bus, p, flag); } \
  };                                                                                                         \
  extern template class Object_Pool<List_Pool_Traits<List_DMP__##O##__##C##_Traits>>;                        \
  TOV_LIST_FUNCTIONS(List_DMP__##O##__##C, List_DMP__##O##__##C##_Traits)                                    \
  struct List_List_DMP__##O##__##C##_Traits : List_of_Lists_Traits<List_DMP__##O##__##C##_Traits> {          \
    static constexpr const char* name = "List_List_DMP__" #O "__" #C;                                        \
  };                                                                                                         \
  extern template class Object_Pool<List_Pool_Traits<List_List_DMP__##O##__##C##_Traits>>;                   \
  TOV_LIST_FUNCTIONS(List_List_DMP__##O##__##C, List_List_DMP__##O##__##C##_Traits)                          \
  TOV_DMP_LIST_DEBUG(O, C)
