// The sugar algorithm on the polynomials in the two-block order over the
// prime-field coefficients: its named functions and state.
#pragma once

#include "src/algorithms/algo_instance.h"
#include "src/algorithms/sugar.h"
#include "src/modp/DMP__DRLDRL__GFC.h"

TOV_ALGO_INSTANCE(DRLDRL, GFC)

using SUGAR__DMP__DRLDRL__GFC_Ops = Sugar<ALGO__DMP__DRLDRL__GFC_Instance>;
extern template class Sugar<ALGO__DMP__DRLDRL__GFC_Instance>;
using SCrit__DRLDRL__GFC = SUGAR__DMP__DRLDRL__GFC_Ops::Pair;
using s_SCrit__DRLDRL__GFC = SCrit_Cell<DMP__DRLDRL__GFC>;

inline void init_SUGAR__DMP__DRLDRL__GFC() { SUGAR__DMP__DRLDRL__GFC_Ops::init(); }
inline void set_SUGAR__DMP__DRLDRL__GFC(int n, int block = 0, unsigned third = 0) {
  SUGAR__DMP__DRLDRL__GFC_Ops::set(n, block, third);
}
inline void inter_info_SUGAR__DMP__DRLDRL__GFC() { SUGAR__DMP__DRLDRL__GFC_Ops::inter_info(); }
inline void (*&SUGAR__DMP__DRLDRL__GFC_handler)() = SUGAR__DMP__DRLDRL__GFC_Ops::handler;

inline List_DMP__DRLDRL__GFC gbasis_SUGAR__DMP__DRLDRL__GFC(List_DMP__DRLDRL__GFC l, int redcrit, int info,
                                                            BUS* bus = nullptr) {
  return SUGAR__DMP__DRLDRL__GFC_Ops::gbasis(l, redcrit, info, bus);
}
inline List_DMP__DRLDRL__GFC Gbasis_SUGAR__DMP__DRLDRL__GFC(List_DMP__DRLDRL__GFC l, int redcrit, int info,
                                                            BUS* bus = nullptr) {
  return SUGAR__DMP__DRLDRL__GFC_Ops::Gbasis(l, redcrit, info, bus);
}
inline void minGbasis_SUGAR__DMP__DRLDRL__GFC(List_DMP__DRLDRL__GFC G) { SUGAR__DMP__DRLDRL__GFC_Ops::minGbasis(G); }

// The state that the command loop and the main program read.
inline int& dim_of_basis_SUGAR__DMP__DRLDRL__GFC = SUGAR__DMP__DRLDRL__GFC_Ops::dim_of_basis;
inline Sugar_Stop& last_stop_SUGAR__DMP__DRLDRL__GFC = SUGAR__DMP__DRLDRL__GFC_Ops::last_stop;

// The debug printers of pairs and pair lists.
inline Fortran_Print operator<<(Fortran_Print pr, SCrit__DRLDRL__GFC c) {
  return SUGAR__DMP__DRLDRL__GFC_Ops::print_pair(pr, c);
}
inline Basic_Print operator<<(Basic_Print pr, SCrit__DRLDRL__GFC c) {
  return SUGAR__DMP__DRLDRL__GFC_Ops::print_pair(pr, c);
}
inline Fortran_Print pseudo_list(Fortran_Print pr, SCrit__DRLDRL__GFC c) {
  return SUGAR__DMP__DRLDRL__GFC_Ops::pseudo_list(pr, c);
}
inline Basic_Print pseudo_list(Basic_Print pr, SCrit__DRLDRL__GFC c) {
  return SUGAR__DMP__DRLDRL__GFC_Ops::pseudo_list(pr, c);
}
