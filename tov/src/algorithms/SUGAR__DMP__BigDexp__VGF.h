// The sugar algorithm on the polynomials in the degree order over the
// multi-modular coefficients: its named functions and state.
#pragma once

#include "src/algorithms/algo_instance.h"
#include "src/algorithms/sugar.h"
#include "src/kernel/DMP__BigDexp__VGF.h"

// Must come before the alias below: it declares ALGO__DMP__BigDexp__VGF_Instance, the template
// argument there, and the pool traits of its pairs.
TOV_ALGO_INSTANCE(BigDexp, VGF)

using SUGAR__DMP__BigDexp__VGF_Ops = Sugar<ALGO__DMP__BigDexp__VGF_Instance>;
// Keeps including files from instantiating the class implicitly; the program needs one matching
// explicit instantiation, or the non-inline members fail to link.
extern template class Sugar<ALGO__DMP__BigDexp__VGF_Instance>;
using SCrit__BigDexp__VGF = SUGAR__DMP__BigDexp__VGF_Ops::Pair;
using s_SCrit__BigDexp__VGF = SCrit_Cell<DMP__BigDexp__VGF>;

inline void init_SUGAR__DMP__BigDexp__VGF() { SUGAR__DMP__BigDexp__VGF_Ops::init(); }
// A call with n alone forwards (n, 0, 0).
inline void set_SUGAR__DMP__BigDexp__VGF(int n, int block = 0, unsigned third = 0) {
  SUGAR__DMP__BigDexp__VGF_Ops::set(n, block, third);
}
inline void inter_info_SUGAR__DMP__BigDexp__VGF() { SUGAR__DMP__BigDexp__VGF_Ops::inter_info(); }
// A reference to the package's own function pointer: assigning through this name changes the
// handler the class holds.
inline void (*&SUGAR__DMP__BigDexp__VGF_handler)() = SUGAR__DMP__BigDexp__VGF_Ops::handler;

inline List_DMP__BigDexp__VGF gbasis_SUGAR__DMP__BigDexp__VGF(List_DMP__BigDexp__VGF l, int redcrit, int info,
                                                              BUS* bus = nullptr) {
  return SUGAR__DMP__BigDexp__VGF_Ops::gbasis(l, redcrit, info, bus);
}
// Differs from the function above only in the capital G, with the same parameters, so a mistyped
// case still compiles.
inline List_DMP__BigDexp__VGF Gbasis_SUGAR__DMP__BigDexp__VGF(List_DMP__BigDexp__VGF l, int redcrit, int info,
                                                              BUS* bus = nullptr) {
  return SUGAR__DMP__BigDexp__VGF_Ops::Gbasis(l, redcrit, info, bus);
}
// Returns nothing and takes G by value, so the caller's own list variable keeps its value.
inline void minGbasis_SUGAR__DMP__BigDexp__VGF(List_DMP__BigDexp__VGF G) { SUGAR__DMP__BigDexp__VGF_Ops::minGbasis(G); }

// The state that the command loop and the main program read.
inline int& dim_of_basis_SUGAR__DMP__BigDexp__VGF = SUGAR__DMP__BigDexp__VGF_Ops::dim_of_basis;
// Like the one above, an alias and not a snapshot: copy the value to keep it across later changes.
inline Sugar_Stop& last_stop_SUGAR__DMP__BigDexp__VGF = SUGAR__DMP__BigDexp__VGF_Ops::last_stop;

// The debug printers of pairs and pair lists.
inline Fortran_Print operator<<(Fortran_Print pr, SCrit__BigDexp__VGF c) {
  return SUGAR__DMP__BigDexp__VGF_Ops::print_pair(pr, c);
}
inline Basic_Print operator<<(Basic_Print pr, SCrit__BigDexp__VGF c) {
  return SUGAR__DMP__BigDexp__VGF_Ops::print_pair(pr, c);
}
// A pair and a list of pairs have the same type, so overloading cannot tell them apart; the list
// printer needs its own name.
inline Fortran_Print pseudo_list(Fortran_Print pr, SCrit__BigDexp__VGF c) {
  return SUGAR__DMP__BigDexp__VGF_Ops::pseudo_list(pr, c);
}
inline Basic_Print pseudo_list(Basic_Print pr, SCrit__BigDexp__VGF c) {
  return SUGAR__DMP__BigDexp__VGF_Ops::pseudo_list(pr, c);
}
