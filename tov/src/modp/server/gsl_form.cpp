// The value form of the rational univariate form, over the normal-form
// package's in-place form.
#include "src/modp/NORMAL__DMP__DRLDRL__GFC.h"
#include "src/modp/server/commands.h"

namespace modp_server {

List_DMP__DRLDRL__GFC GSL_form(List_DMP__DRLDRL__GFC l) {
  using Lists = DMP__DRLDRL__GFC_Ops::Lists;
  if (Lists::Pool::size(l) < 2) return l;
  List_DMP__DRLDRL__GFC s = Lists::Pool::sort(Lists::copy_all(l), &DMP__DRLDRL__GFC_Ops::comp_List);
  ::GSL_form(s);  // leaves s as it is when its last polynomial is short
  return s;
}

}  // namespace modp_server
