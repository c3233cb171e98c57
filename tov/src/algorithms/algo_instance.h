// The algorithm packages of the server library (Buchberger with sugar,
// normal forms, the Groebner driver, the n-body computations) are templates
// over one algorithm instance type A: the polynomial instance they compute
// on, the pool traits of its critical pairs, and the block layout of its
// order.  TOV_ALGO_INSTANCE declares A for a polynomial instance DMP__O__C;
// the packages' named functions (`gbasis_SUGAR__DMP__BigDexp__VGF`, ...) are
// thin wrappers, written once in each package's names include
// (sugar_names.inc, ...) and emitted by the instance's headers.
#pragma once

#include "src/kernel/dmp.h"
#include "src/kernel/pool.h"

// A critical pair: its sugar, the two sugar polynomials (older first), a
// slot the algorithm does not use, the link, and inline after the cell the
// lcm of the two leading monomials in the order's packed layout (_lcmfij,
// reached through lcm_of).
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

// The names of the packages' functions for the instance whose order and
// coefficients TOV_DMP_ORDER and TOV_DMP_COEF name while a names include
// is read: TOV_ALGO_NAME(init_SUGAR__DMP, ) is init_SUGAR__DMP__BigDexp__VGF
// for BigDexp and VGF, TOV_ALGO_NAME(normalForm, _d) normalForm__BigDexp__VGF_d.
#define TOV_ALGO_CAT6_(a, b, c, d, e, f) a##b##c##d##e##f
#define TOV_ALGO_CAT6(a, b, c, d, e, f) TOV_ALGO_CAT6_(a, b, c, d, e, f)
#define TOV_ALGO_NAME(pre, post) TOV_ALGO_CAT6(pre, __, TOV_DMP_ORDER, __, TOV_DMP_COEF, post)

// What every package names for an instance, from its template Package over
// the algorithm instance: the package type PKG__DMP__O__C_Ops and its set-up
// (init_PKG__DMP__O__C, set_ and inter_info_).
#define TOV_ALGO_PACKAGE_NAMES(PKG, Package)                                                    \
  using TOV_ALGO_NAME(PKG##__DMP, _Ops) = Package<TOV_ALGO_NAME(ALGO__DMP, _Instance)>;         \
  extern template class Package<TOV_ALGO_NAME(ALGO__DMP, _Instance)>;                           \
  inline void TOV_ALGO_NAME(init_##PKG##__DMP, )() { TOV_ALGO_NAME(PKG##__DMP, _Ops)::init(); } \
  inline void TOV_ALGO_NAME(set_##PKG##__DMP, )(int n, int block = 0, unsigned third = 0) {     \
    TOV_ALGO_NAME(PKG##__DMP, _Ops)::set(n, block, third);                                      \
  }                                                                                             \
  inline void TOV_ALGO_NAME(inter_info_##PKG##__DMP, )() { TOV_ALGO_NAME(PKG##__DMP, _Ops)::inter_info(); }
