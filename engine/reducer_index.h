// Finding the reducer of a column: the first polynomial of the reducer
// table, in its order, whose leading monomial divides the column's monomial.
//
// The table is sorted by decreasing leading exponents (lexicographic, slot
// 0 first), as `reductors` keeps the reducer table of the F4 steps.  A
// divisor is never lexicographically larger than what it divides, so the
// scan starts at the first entry not larger than the monomial.  The answer
// is the same as a scan of the whole table from its start.  Nothing is
// computed over the whole table when the index is made: the table grows
// with every step, while a step looks at the few entries its columns need.
#ifndef QUARN_REDUCER_INDEX_H
#define QUARN_REDUCER_INDEX_H

#include "dpol.h"

namespace quarn {
inline namespace QUARN_NS {

class ReducerIndex {
 public:
  ReducerIndex(Dpol* R, UI32 n);
  // The first divisor of m (packed exponents), with m / lm(q) written to x;
  // null when there is none.
  Dpol first_divisor(const UI32* m, UI32* x) const;

 private:
  UI32 lower_bound(const UI32* m) const;
  Dpol* R_;
  UI32 n_;
};

// Lexicographic comparison, slot 0 first: 1 when a > b.
int lex_compare(const UI32* a, const UI32* b);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
