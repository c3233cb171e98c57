// Buchberger's algorithm with the sugar strategy on the polynomials in the
// two-block degree order over the multi-modular coefficients.
#include "src/algorithms/SUGAR__DMP__BigDDexp__VGF.h"

#include "src/algorithms/sugar_impl.h"

template class Object_Pool<SCrit__BigDDexp__VGF_Pool_Traits>;
template class Sugar<ALGO__DMP__BigDDexp__VGF_Instance>;
// Member templates are not instantiated with their class; the normal forms
// call this one from their own unit.
using Sugar_BigDDexp_VGF = Sugar<ALGO__DMP__BigDDexp__VGF_Instance>;
template Sugar_BigDDexp_VGF::Poly Sugar_BigDDexp_VGF::find_appropriate<Sugar_BigDDexp_VGF::Plain_View>(
    const Sugar_BigDDexp_VGF::Word*, Sugar_BigDDexp_VGF::List);
