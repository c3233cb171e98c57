// The algorithm packages of the server library (Buchberger with sugar,
// normal forms, the Groebner driver, the n-body computations) are templates
// over one algorithm instance type A: the polynomial instance they compute
// on, the pool traits of its critical pairs, and the block layout of its
// order.  TOV_ALGO_INSTANCE declares A for a polynomial instance DMP__O__C;
// the packages' named functions (`gbasis_SUGAR__DMP__BigDexp__VGF`, ...) are
// thin wrappers in the instance's headers of this folder.
#pragma once

#include "src/kernel/dmp.h"
#include "src/kernel/pool.h"

// A critical pair: its sugar, the two sugar polynomials (older first), a
// slot the algorithm does not use, the link, and inline after the cell the
// lcm of the two leading monomials in the order's packed layout.
template <class Poly>
struct SCrit_Cell {
  UI32 totdeg;
  Poly poli;
  Poly polj;
  Poly result;
  SCrit_Cell* _rest;
};

template <class Poly>
inline Order_Word* lcm_of(SCrit_Cell<Poly>* c) {
  return reinterpret_cast<Order_Word*>(c + 1);
}

template <class I>
struct SCrit_Pool_Traits : Pool_Traits_Base {
  using Cell = SCrit_Cell<typename Dmp<I>::Poly>;
  static constexpr Pool_Regime regime = Pool_Regime::Variable;
  static Cell*& link(Cell* c) { return c->_rest; }
  static int words() { return I::Layout::nb_block(); }
};

// Unlinks from a chain the cells for which drop(c) holds, handing each to
// release(c) once its successor is known, and keeps the others in order;
// the chain's cells are linked through _rest.
template <class Cell, class Drop, class Release>
Cell* unlink_if(Cell* c, Drop drop, Release release) {
  Cell* head = nullptr;
  Cell** tail = &head;
  while (c != nullptr) {
    Cell* next = c->_rest;
    if (drop(c)) {
      release(c);
    } else {
      *tail = c;
      tail = &c->_rest;
    }
    c = next;
  }
  *tail = nullptr;
  return head;
}

#define TOV_ALGO_INSTANCE(O, C)                                                            \
  struct SCrit__##O##__##C##_Pool_Traits : SCrit_Pool_Traits<DMP__##O##__##C##_Instance> { \
    static constexpr const char* name = "SCrit__" #O "__" #C;                              \
  };                                                                                       \
  struct ALGO__DMP__##O##__##C##_Instance {                                                \
    using Poly_Instance = DMP__##O##__##C##_Instance;                                      \
    using Pair_Traits = SCrit__##O##__##C##_Pool_Traits;                                   \
    static constexpr const char* suffix = "DMP__" #O "__" #C;                              \
    static int nb_first_block() { return nb_first_block_##O(); }                           \
  };
