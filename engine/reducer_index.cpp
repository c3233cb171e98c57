// The reducer search of symbolic preprocessing.
#include "reducer_index.h"

#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

UI64 variable_mask(const UI32* e) {
  UI64 m = 0;
  for (UI32 i = 0; i < nb_of_variables; i++)
    if (extraire_Expos(e, i)) m |= UI64(1) << (i % 64);
  return m;
}

int lex_compare(const UI32* a, const UI32* b) {
  for (UI32 i = 0; i < nb_of_variables; i++) {
    UI32 x = extraire_Expos(a, i), y = extraire_Expos(b, i);
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}

ReducerIndex::ReducerIndex(Dpol* R, UI32 n) : R_(R), n_(n), sorted_(true) {
  mask_ = zalloc<UI64>(n ? n : 1);
  degree_ = zalloc<UI32>(n ? n : 1);
  for (UI32 i = 0; i < n; i++) {
    mask_[i] = variable_mask(lm(R[i]));
    degree_[i] = TotalDegree(lm(R[i]));
    if (i && lex_compare(lm(R[i - 1]), lm(R[i])) < 0) sorted_ = false;
  }
}

UI32 ReducerIndex::lower_bound(const UI32* m) const {
  UI32 lo = 0, hi = n_;
  while (lo < hi) {
    UI32 mid = lo + (hi - lo) / 2;
    if (lex_compare(lm(R_[mid]), m) > 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

Dpol ReducerIndex::first_divisor(const UI32* m, UI32* x) const {
  UI64 mm = variable_mask(m);
  UI32 dm = TotalDegree(m);
  for (UI32 i = sorted_ ? lower_bound(m) : 0; i < n_; i++) {
    if ((mask_[i] & ~mm) || degree_[i] > dm) continue;
    if (is_sub_in_place_Expos(m, lm(R_[i]), x)) return R_[i];
  }
  return nullptr;
}

}  // namespace QUARN_NS
}  // namespace quarn
