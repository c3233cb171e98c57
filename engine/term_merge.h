// Closing an input polynomial: terms whose coefficient is zero are dropped
// and terms with equal monomials are merged, so that no later step meets a
// repeated column or has to invert zero.
#ifndef QUARN_TERM_MERGE_H
#define QUARN_TERM_MERGE_H

#include <algorithm>

#include "expos.h"
#include "messages.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

// monos[i] addresses the exponents of term i (the polynomial is being
// filled), coefs[i] is its coefficient.  is_zero(c) tells a zero
// coefficient; add_into(dst, src) adds src to dst and tells whether the sum
// is zero.  Returns the number of terms left, ordered by decreasing
// exponents.  Scratch memory comes from the current zone and goes back.
template <class C, class IsZero, class AddInto>
UI32 merge_equal_terms(Expos* monos, C* coefs, UI32 n, IsZero is_zero, AddInto add_into) {
  UI32 m = 0;
  for (UI32 i = 0; i < n; i++) {
    if (!monos[i]) QUARN(Fatal)("full_sort_poly2: term %u has no exponents\n", i);
    if (is_zero(coefs[i])) continue;
    monos[m] = monos[i];
    coefs[m] = coefs[i];
    m++;
  }
  GC_State mark;
  QUARN(save_GC_state)(&mark);
  UI32* order = zalloc<UI32>(m ? m : 1);
  Expos* sorted_monos = zalloc<Expos>(m ? m : 1);
  C* sorted_coefs = zalloc<C>(m ? m : 1);
  for (UI32 i = 0; i < m; i++) order[i] = i;
  std::stable_sort(order, order + m, [&](UI32 a, UI32 b) { return comp5_Expos(monos[a], monos[b]) > 0; });
  for (UI32 i = 0; i < m; i++) {
    sorted_monos[i] = monos[order[i]];
    sorted_coefs[i] = coefs[order[i]];
  }
  UI32 k = 0;
  for (UI32 i = 0; i < m; i++) {
    if (k && eq_Expos(sorted_monos[i], monos[k - 1])) {
      if (add_into(coefs[k - 1], sorted_coefs[i])) k--;
      continue;
    }
    monos[k] = sorted_monos[i];
    coefs[k] = sorted_coefs[i];
    k++;
  }
  QUARN(restore_GC_state)(&mark);
  return k;
}

}  // namespace QUARN_NS
}  // namespace quarn

#endif
