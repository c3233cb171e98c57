// Finding the reducer of a column: the first polynomial of the reducer
// table, in its order, whose leading monomial divides the column's monomial.
//
// When the table is sorted by decreasing leading exponents (lexicographic,
// slot 0 first), as the reducer table of the F4 steps is, a divisor is never lexicographically larger than what it
// divides, so the scan starts at the first entry not larger than the
// monomial; a degree bound and a bit mask of the variables present reject
// most candidates before the exact test.  The answer is the same as a scan
// of the whole table from its start.
#ifndef QUARN_REDUCER_INDEX_H
#define QUARN_REDUCER_INDEX_H

#include "dpol.h"

namespace quarn {
inline namespace QUARN_NS {

class ReducerIndex {
 public:
  ReducerIndex(Dpol* R, UI32 n);  // storage from the current zone
  // The first divisor of m (packed exponents), with m / lm(q) written to x;
  // null when there is none.
  Dpol first_divisor(const UI32* m, UI32* x) const;

 private:
  UI32 lower_bound(const UI32* m) const;
  Dpol* R_;
  UI32 n_;
  UI64* mask_;
  UI32* degree_;
  bool sorted_;  // decreasing lexicographic order: the prefix above m can be skipped
};

UI64 variable_mask(const UI32* e);
// Lexicographic comparison, slot 0 first: 1 when a > b.
int lex_compare(const UI32* a, const UI32* b);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
