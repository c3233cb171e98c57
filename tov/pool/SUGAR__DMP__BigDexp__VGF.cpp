// Buchberger's algorithm with the sugar strategy on the polynomials in the
// degree order over the multi-modular coefficients.
#include "src/algorithms/SUGAR__DMP__BigDexp__VGF.h"

#include "src/algorithms/sugar_impl.h"

template class Object_Pool<SCrit__BigDexp__VGF_Pool_Traits>;
template class Sugar<ALGO__DMP__BigDexp__VGF_Instance>;
// Member templates are not instantiated with their class; the normal forms
// and the change of ordering call this one from their own units, and at
// higher optimisation no inlined copy is left behind for them.
using Sugar_BigDexp_VGF = Sugar<ALGO__DMP__BigDexp__VGF_Instance>;
template Sugar_BigDexp_VGF::Poly Sugar_BigDexp_VGF::find_appropriate<Sugar_BigDexp_VGF::Plain_View>(
    const Sugar_BigDexp_VGF::Word*, Sugar_BigDexp_VGF::List);
