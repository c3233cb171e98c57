// The monomial hash table and symbolic preprocessing: one F4 step turns the
// selected polynomials and their cofactors into a matrix, has it reduced,
// and returns the new polynomials.
#ifndef QUARN_SYMBOLIC_H
#define QUARN_SYMBOLIC_H

#include <csignal>

#include "dpol.h"

namespace quarn {
inline namespace QUARN_NS {

// Twelve bytes a slot, packed: the table is touched all over by hashing,
// so its size is resident memory of every computation.
struct __attribute__((packed)) HashSlot {
  UI32* mono;  // exponents of the monomial stored here (one word past its object), or null
  // While the step's monomials are entered: the order in which this one
  // entered (its code).  Once the columns are sorted: its column position,
  // the rank in increasing monomial order.  Either with kProbedSlot.
  UI32 code;
};
static_assert(sizeof(HashSlot) == 12, "hash slots are packed");
// Set in a slot's code when a probe for another monomial passed over it.
constexpr UI32 kProbedSlot = 0x80000000u;
inline UI32 slot_code(const HashSlot& s) { return s.code & ~kProbedSlot; }
inline bool slot_probed(const HashSlot& s) { return (s.code & kProbedSlot) != 0; }
inline void set_slot_pos(HashSlot& s, UI32 pos) { s.code = (s.code & kProbedSlot) | pos; }

struct HashTable {
  UI32 count;  // codes in use
  HashSlot s[kHashSize];
  UI32 slot_of_code[kHashSize];  // indexed by code: the slot of that code; after the column sort, by position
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
UI32 find_code(UI32 hc, const UI32* c, Expos m, const HashTable* T);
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
