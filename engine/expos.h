// Exponent vectors (packed fixed-width exponents) and the engine object pools.
//
// An exponent-vector object is sz_Expos bytes: word 0 is a header (the
// monomial's hash when the object is a monomial of a polynomial), the packed
// exponents follow.  Monomial pointers address the object; the exponent
// operations below take the address one word further.  Bare vectors (lcms,
// cofactors) keep their exponents from the object's first word.
#ifndef QUARN_EXPOS_H
#define QUARN_EXPOS_H

#include <cstring>
#include <type_traits>

#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

using Expos = UI32*;

constexpr UI32 kHashSize = 902303;  // slots of the monomial hash table

extern UI32 nb_of_affine_variables;
extern UI32 real_nb_of_affine_variables;
extern UI32 nb_of_variables;             // with the homogenising variable, in slot n
extern UI32 nb_of_blocks_of_variables;   // packed words
extern UI32 max_nb_of_variables;         // index of the last slot (padding included)
extern UI32 sz_Expos;                    // bytes of one object
extern UI32 var_second_block;            // first slot of the second block
extern UI32 hash_preprocess[];           // hash weight per slot
extern int want_lex_mode;
extern int QUARN(want_quiet);  // Quarn_int_want_quiet

void set_Expos(UI32 n);

// ---- pools ----
// A pool hands out objects given back (a free list threaded through their
// first word) before fresh ones.  Fresh objects come from blocks of 100,000
// in zone 3, in address order, taken one after the other as they are needed
// (so that a block costs no more memory traffic than the objects used).
struct Pool {
  void* root;
  std::size_t size;
  const char* name;
  char* fresh;
  char* fresh_end;
};
extern Pool pool_Expos, pool_List_Expos;  // their roots: root_of_Expos, root_of_List_Expos
extern UI64 ct_obj_alloc;

// A block for count objects of the given size, from zone 3.
void* generate(std::size_t count, std::size_t size, const char* name);

inline void* pool_pop(Pool& p) {
  if (p.root) {
    void* o = p.root;
    std::memcpy(&p.root, o, sizeof(void*));
    return o;
  }
  if (!p.fresh || p.fresh + p.size > p.fresh_end) {
    p.fresh = static_cast<char*>(generate(100000, p.size, p.name));
    p.fresh_end = p.fresh + 100000 * p.size;
  }
  void* o = p.fresh;
  p.fresh += p.size;
  return o;
}
// Forgets every object of the pool; its blocks are abandoned to zone 3.
inline void pool_empty(Pool& p) { p.root = p.fresh = p.fresh_end = nullptr; }
inline void pool_push(Pool& p, void* o) {
  std::memcpy(o, &p.root, sizeof(void*));
  p.root = o;
}

inline Expos Quarn_new_Expos() { return static_cast<Expos>(pool_pop(pool_Expos)); }
inline int kill_Expos(Expos e) {
  if (e) pool_push(pool_Expos, e);
  return 0;
}
Expos new_heap_Expos();
Expos zero_Expos();  // a pool monomial object with all exponents zero, as the address of its exponents
void restore_memory_obj_0();
void restore_memory_obj_1();
void restore_memory_obj();

// ---- slots ----
inline UI32 extraire_Expos(const UI32* a, UI32 i) {
  return (a[i / kSlotsPerWord] >> ((i % kSlotsPerWord) * kSlotBits)) & kSlotMask;
}
inline void ranger_Expos(UI32* a, UI32 v, UI32 i) {
  UI32 shift = (i % kSlotsPerWord) * kSlotBits;
  UI32& w = a[i / kSlotsPerWord];
  w = (w & ~(kSlotMask << shift)) | ((v & kSlotMask) << shift);
}
inline void ranger_add_Expos(UI32* a, UI32 v, UI32 i) { ranger_Expos(a, extraire_Expos(a, i) + v, i); }

inline UI32* set_null_Expos(UI32* a) {
  for (UI32 w = 0; w < nb_of_blocks_of_variables; w++) a[w] = 0;
  return a;
}
inline int is_null_Expos(const UI32* a) {
  for (UI32 w = 0; w < nb_of_blocks_of_variables; w++)
    if (a[w]) return 0;
  return 1;
}
inline int eq_Expos(const UI32* a, const UI32* b) {
  for (UI32 w = 0; w < nb_of_blocks_of_variables; w++)
    if (a[w] != b[w]) return 0;
  return 1;
}
inline int eq_Expos3(const UI32* a, const UI32* b, const UI32* d) {
  for (UI32 w = 0; w < nb_of_blocks_of_variables; w++)
    if (a[w] != b[w] + d[w]) return 0;
  return 1;
}
inline void add_Expos(UI32* d, const UI32* a, const UI32* b) {
  for (UI32 w = 0; w < nb_of_blocks_of_variables; w++) d[w] = a[w] + b[w];
}
// 1 when b divides a.
inline int is_sub_Expos1(const UI32* a, const UI32* b) {
  for (UI32 w = nb_of_blocks_of_variables; w-- > 0;)
    if ((a[w] - b[w]) & kBorrowMask) return 0;
  return 1;
}
inline int is_sub_in_place_Expos(const UI32* a, const UI32* b, UI32* d) {
  for (UI32 w = 0; w < nb_of_blocks_of_variables; w++) {
    d[w] = a[w] - b[w];
    if (d[w] & kBorrowMask) return 0;
  }
  return 1;
}

// ---- slots as an array ----
// On this little-endian target slot i of packed exponents is the i-th unit
// of kExposBytes bytes from their start: loops over every slot can run on a
// plain array, which the compiler vectorises.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "slot i is the i-th unit of the packed words");
using SlotUnit = std::conditional_t<kSlotBits == 16, UI16, UI8>;
typedef SlotUnit __attribute__((may_alias)) SlotAlias;
inline SlotAlias* slot_units(UI32* a) { return reinterpret_cast<SlotAlias*>(a); }
inline const SlotAlias* slot_units(const UI32* a) { return reinterpret_cast<const SlotAlias*>(a); }

UI32 TotalDegree(const UI32* a);
Expos lcm_Expos(const UI32* a, const UI32* b);
// Writes lcm(a, b) into l and tells its total degree, its degree in the
// first block, its support mask (mask_Expos), whether a and b have no
// variable in common apart from the homogenising one, and whether a is the
// lcm itself.
struct LcmShape {
  UI32 degree;
  UI32 head_degree;
  UI64 mask;
  bool coprime;
  bool a_is_lcm;
};
LcmShape lcm_into_Expos(UI32* l, const UI32* a, const UI32* b);
// 1 when lcm(m, a) equals L.
int lcm_equals_Expos(const UI32* m, const UI32* a, const UI32* L);
// The number of words of a up to the last one that holds a nonzero slot of
// the first block (0 when the first block of a is zero): the first block's
// slots beyond them are zero.  m is the mask of a.
UI32 head_top_Expos(const UI32* a, UI64 m);

// ---- support masks ----
// A 64-bit signature of the nonzero slots of packed exponents: with at most
// 64 slots bit i stands for slot i; with more, bit g stands for the words
// g * mask_group_words to (g + 1) * mask_group_words - 1.  When b divides a,
// the mask of b has no bit outside the mask of a, so that one test on the
// masks answers most divisibility questions.
using ExposMask = UI64;
extern UI32 mask_group_words;  // 0: one bit per slot
ExposMask mask_Expos(const UI32* a);
// False when b cannot divide a.
inline bool mask_may_divide(ExposMask a, ExposMask b) { return (b & ~a) == 0; }
// is_sub_Expos1(a, b) for a b of mask mb, reading only the words that mb
// says may be nonzero in b (b is zero elsewhere).
int is_sub_masked_Expos(const UI32* a, const UI32* b, ExposMask mb);
// eq_Expos(a, b) for two vectors of the same mask m, reading only the words
// that m says may be nonzero.
int eq_masked_Expos(const UI32* a, const UI32* b, ExposMask m);
Expos nil_or_sub_Expos(const UI32* a, const UI32* b);
void in_place_copy_Expos(Expos* entry);
void copy_block1_Expos(UI32* d, const UI32* m);
int equal_block1_Expos(const UI32* m, const UI32* b);
int is_a_power_Expos(const UI32* m, UI32 k);
void sort_Expos_Adresses(Expos** s, std::size_t n);
// The first word of p minus the first word of q: for two polynomials, the
// difference of their creation numbers (an order by age).
inline I32 delta_index_poly(const void* p, const void* q) {
  return (I32)(*static_cast<const UI32*>(p) - *static_cast<const UI32*>(q));
}
int comp_Expos(const UI32* a, const UI32* b);
int comp5_Expos(const UI32* a, const UI32* b);
// The reverse lexicographic part of those orders over slots hi down to lo:
// at the first difference, the vector with the smaller exponent is the
// greater (1: a is greater).
int revlex_Expos(const UI32* a, const UI32* b, UI32 hi, UI32 lo);
// A prefix of the order of comp_Expos and comp5_Expos that is cheap to
// compare: the degree of the first block and its last exponents (the
// exponents of a monomial's objects, as those functions take them).  When
// the keys of two monomials differ, comp_keys orders them as both
// comparisons do; equal keys need the full comparison.
struct ExposKey {
  UI32 deg;
  UI64 rev;
};
ExposKey expos_key(const UI32* a);
inline int comp_keys(const ExposKey& a, const ExposKey& b) {
  if (a.deg != b.deg) return a.deg > b.deg ? 1 : -1;
  if (a.rev != b.rev) return a.rev > b.rev ? 1 : -1;
  return 0;
}

// Hash of packed exponents (the additive monomial hash).
inline UI32 hash_exponents(const UI32* a) {
  UI64 h = 0;
  for (UI32 i = 0; i <= max_nb_of_variables; i++) h += (UI64)extraire_Expos(a, i) * hash_preprocess[i];
  return (UI32)(h % kHashSize);
}

// ---- lists of exponent vectors ----
struct List_Expos {
  Expos value;
  List_Expos* next;
};
extern List_Expos* z_List_Expos;
List_Expos* Quarn_new_List_Expos();
List_Expos* kill_List_Expos(List_Expos* c);
List_Expos* init_Objet_List_Expos();
using Expos_before = int (*)(Expos, Expos);
List_Expos* merge_boolean_List_Expos(List_Expos* c, List_Expos* l, Expos_before before);
List_Expos* trier_boolean_List_Expos(List_Expos* l, Expos_before before);
List_Expos* append_List_Expos(List_Expos* a, List_Expos* b);

}  // namespace QUARN_NS
}  // namespace quarn

#endif
