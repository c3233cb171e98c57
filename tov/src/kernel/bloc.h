// Monomial blocks of the staircase: a block stands for the chain of
// monomials t, t*x, t*x^2, ... (x the last variable) found linearly
// independent modulo a degree-order basis.  It keeps the head monomial t
// as one term cell (whose coefficient is not used), the normal form of t
// and the chain's length.  Blocks and lists of blocks come from pools.
#pragma once

#include "src/kernel/DMP__BigDexp__VGF.h"

struct sBloc {
  DMP__BigDexp__VGF _monom;  // the head monomial, one term
  DMP__BigDexp__VGF _proj;   // its normal form; null once no longer needed
  I32 _length;               // the chain's length; 0: its first product is dependent
  sBloc* _rest;
};
using Bloc = sBloc*;

// Returning a block returns its head cell (with a zero coefficient) and its
// normal form; copying a block copies both.
struct Bloc_Pool_Traits : Pool_Traits_Base {
  using Cell = sBloc;
  static constexpr const char* name = "Bloc";
  static Cell*& link(Cell* c) { return c->_rest; }
  static void release(Cell* b);
  static void copy_contents(Cell* b);
};
extern template class Object_Pool<Bloc_Pool_Traits>;
// The pool of blocks: Bloc_Pool::root, z and stat_tov are root_Bloc, z_Bloc and stat_tov_Bloc.
TOV_POOL_CORE(Bloc, Bloc_Pool_Traits)

// Returns the next block of b's chain (null for a null b).
inline Bloc kill_Bloc(Bloc b) { return Bloc_Pool::give_back(b, true); }
inline void kill_all_Bloc(Bloc b) { Bloc_Pool::give_back_all(b, true); }
inline Bloc copy_one_Bloc(Bloc b) { return b != nullptr ? Bloc_Pool::copy_one(b) : nullptr; }
inline Bloc copy_Bloc(Bloc b) { return Bloc_Pool::copy_chain(b); }
inline Bloc rest_Bloc(Bloc b, unsigned n) { return Bloc_Pool::rest(b, n); }

// Blocks are not hashed: a fatal error.
[[noreturn]] UI32 Hash_Bloc(Bloc b, UI32 h);

struct List_Bloc_Traits {
  using Elem = Bloc;
  static constexpr const char* name = "List_Bloc";
  static Elem copy(Elem b) { return copy_Bloc(b); }
  static void kill_all(Elem b) { kill_all_Bloc(b); }
  static int size(Elem b) { return size_Bloc(b); }
  static UI32 hash(Elem b, UI32 h) { return Hash_Bloc(b, h); }
  // Blocks have no channel form.
  static void out(BUS&, Elem) {}
  static void out_protocol(BUS&, Elem, Boolean) {}
};
extern template class Object_Pool<List_Pool_Traits<List_Bloc_Traits>>;
// The list cell sList_Bloc and the list operations new_List_Bloc, init_List_Bloc, size_List_Bloc,
// cons_List_Bloc, ...; List_Bloc_Pool::root, z and stat_tov are root_List_Bloc, z_List_Bloc and stat_tov_List_Bloc.
TOV_LIST_FUNCTIONS(List_Bloc, List_Bloc_Traits)

// A single block prints nothing, so a list of blocks shows its framing only.
inline Basic_Print operator<<(Basic_Print pr, Bloc) { return pr; }
inline Fortran_Print operator<<(Fortran_Print pr, Bloc) { return pr; }
inline Vardo_Print operator<<(Vardo_Print pr, Bloc) { return pr; }
inline Lisp_Print operator<<(Lisp_Print pr, Bloc) { return pr; }

// A new block {monom, proj, length} in a new list cell in front of l.  The
// projection must be a monic polynomial: its leading coefficient is given
// a storage of its own, 1.
List_Bloc creat_List_Bloc(DMP__BigDexp__VGF monom, DMP__BigDexp__VGF proj, I32 length, List_Bloc l);
