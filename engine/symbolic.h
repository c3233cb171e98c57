// The monomial hash table and symbolic preprocessing: one F4 step turns the
// selected polynomials and their cofactors into a matrix, has it reduced,
// and returns the new polynomials.
#ifndef QUARN_SYMBOLIC_H
#define QUARN_SYMBOLIC_H

#include <csignal>

#include "dpol.h"

namespace quarn {
inline namespace QUARN_NS {

struct HashSlot {
  UI32* mono;  // exponents of the monomial stored here (one word past its object), or null
  // While the step's monomials are entered: the order in which this one
  // entered (its code).  Once the columns are sorted: its column position,
  // the rank in increasing monomial order.  Either with kProbedSlot.
  UI32 code;
  // The monomial's hash, so that a probe passes other monomials without
  // reading their exponents; with kSharedHash when a monomial of the same
  // hash was entered after it (and lies further down).
  UI32 hash;
};
static_assert(sizeof(HashSlot) == 16, "hash slots are four words");
// Set in a slot's code when a probe for another monomial passed over it.
constexpr UI32 kProbedSlot = 0x80000000u;
constexpr UI32 kSharedHash = 0x80000000u;
inline UI32 slot_code(const HashSlot& s) { return s.code & ~kProbedSlot; }
inline bool slot_probed(const HashSlot& s) { return (s.code & kProbedSlot) != 0; }
inline void set_slot_pos(HashSlot& s, UI32 pos) { s.code = (s.code & kProbedSlot) | pos; }

// The table starts small and doubles while a step enters monomials, up to
// kHashSize slots, so that a step touches only the pages its monomials
// need.  At kHashSize slots a monomial's home slot is its hash; in a
// smaller table it is the top bits of the hash times an odd constant, which
// spreads the near hashes of near monomials over the whole table.  Codes
// are the order in which monomials enter: the size never shows in the
// columns.  The table goes back to its first size at engine initialisation.
struct HashTable {
  UI32 count;          // codes in use
  UI32 size;           // slots: a power of two below kHashSize, or kHashSize
  UI32 mul, shift;     // home slot = (hash * mul) >> shift, in 32 bits (1 and 0 at kHashSize slots)
  UI32 grow_at;        // the count from which the table doubles before entering a monomial
  HashSlot* s;         // size slots
  UI32* slot_of_code;  // room for size codes; indexed by code: the slot of that code; after the column sort, by position
};

extern HashTable Base_Exposants;
constexpr UI32 kMaxRows = 500000;

extern volatile std::sig_atomic_t QUARN(stop_immediately);  // Quarn_int_stop_immediately, Quarn_stop_immediately
extern int use_strong_order;
extern int want_automatique;
extern UI32 nb_of_renormed;

inline UI32 Max_Code(const HashTable* T) { return T->count; }
void set_hash(Dpol p);
UI32 hash_of(const UI32* cofactor);  // 0 for a null cofactor
int get_code(UI32 hc, const UI32* c, Expos m, HashTable* T, UI32* code, Expos* mono);

// The hash of m times the cofactor c (of hash hc), or m's own without one.
inline UI32 product_hash(UI32 hc, const UI32* c, const UI32* m) {
  if (!c) return m[0];
  UI32 h = hc + m[0];
  return h >= kHashSize ? h - kHashSize : h;
}
inline UI32 home_slot(const HashTable* T, UI32 hash) { return (hash * T->mul) >> T->shift; }
// find_code past the home slot h of the hash `full`.
UI32 find_code_below(UI32 full, UI32 h, const UI32* c, const UI32* m, const HashTable* T);
// The position of m (times c), a monomial known to be in the table.  The
// home slot answers alone when no probe passed over it, or when it holds a
// monomial of the same hash entered first and alone with it.
inline UI32 find_code(UI32 hc, const UI32* c, Expos m, const HashTable* T) {
  UI32 full = product_hash(hc, c, m);
  UI32 h = home_slot(T, full);
  const HashSlot& s = T->s[h];
  if (s.hash == full || !slot_probed(s)) return slot_code(s);
  return find_code_below(full, h, c, m, T);
}
struct GC_State;
// With outputs_at, a mark of zone 2, the new polynomials are made from that
// mark on, over the polynomials above it: the caller's, dead once the
// matrix is reduced (the rows being reduced keep residues of their own).
void symbolic_reduction(const UI32* A, Expos* B, UI32 r, Dpol* R, UI32 nR, Dpol* S, UI32* room,
                        const GC_State* outputs_at = nullptr);
void renorm_poly(Dpol p);

}  // namespace QUARN_NS
}  // namespace quarn

QUARN_EXPORT quarn::UI32 QUARN(find_code)(quarn::UI32 hc, const quarn::UI32* c, quarn::Expos m,
                                          const quarn::HashTable* T);  // Quarn_int_find_code

#endif
