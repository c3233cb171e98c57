// The reducer search of symbolic preprocessing.
#include "reducer_index.h"

#include "zones.h"

namespace quarn {
// Looks up a monomial's reducer by binary search for a starting point, then a forward divisibility
// scan; both depend on R_ staying in descending lex_compare order.
inline namespace QUARN_NS {

int lex_compare(const UI32* a, const UI32* b) {
  for (UI32 i = 0; i < nb_of_variables; i++) {
    UI32 x = extraire_Expos(a, i), y = extraire_Expos(b, i);
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}

ReducerIndex::ReducerIndex(Dpol* R, UI32 n) : R_(R), n_(n) {}

UI32 ReducerIndex::lower_bound(const UI32* m) const {
  // Entries before lo are larger than m, those from hi on are not; lo ends at n_ when all are
  // larger.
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
  for (UI32 i = lower_bound(m); i < n_; i++)
    if (is_sub_in_place_Expos(m, lm(R_[i]), x)) return R_[i];
  return nullptr;
}

}  // namespace QUARN_NS
}  // namespace quarn
