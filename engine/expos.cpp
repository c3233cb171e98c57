// Exponent vectors, their order, and the engine object pools.
#include "expos.h"

#include "list_sort.h"
#include "messages.h"
#include "platform/stable_sort.h"
#include "zones.h"

namespace quarn {
// Implements packed exponent vectors, with several small slots to a 32-bit word, along with their
// arithmetic, their monomial orders, and the pools and lists that hold them. set_Expos has to run
// first: it fixes the word count, the object size and the hash weights that the rest relies on. An
// object is one header word followed by the packed words; some routines take the object and others
// the bare vector one word further on, so callers must keep the two apart. The comparisons split
// the slots at var_second_block and order the first block before the second.
inline namespace QUARN_NS {

UI32 nb_of_affine_variables = 0;
UI32 real_nb_of_affine_variables = 0;
UI32 nb_of_variables = 1;
UI32 nb_of_blocks_of_variables = 1;
UI32 max_nb_of_variables = kSlotsPerWord - 1;
UI32 sz_Expos = 8;
UI32 var_second_block = 0;
UI32 hash_preprocess[10001 + kSlotsPerWord];
int want_lex_mode = 0;
int QUARN(want_quiet) = 1;
UI32 mask_group_words = 0;

Pool pool_Expos = {nullptr, 8, "Expos", nullptr, nullptr};
Pool pool_List_Expos = {nullptr, sizeof(List_Expos), "List_Expos", nullptr, nullptr};
UI64 ct_obj_alloc = 0;
List_Expos* z_List_Expos = nullptr;

void set_Expos(UI32 n) {
  nb_of_affine_variables = real_nb_of_affine_variables = n;
  nb_of_variables = n + 1;
  nb_of_blocks_of_variables = (n + 1 + kSlotsPerWord - 1) / kSlotsPerWord;
  max_nb_of_variables = kSlotsPerWord * nb_of_blocks_of_variables - 1;
  sz_Expos = 4 * nb_of_blocks_of_variables + 4;
  if (pool_Expos.size != sz_Expos) pool_empty(pool_Expos);
  pool_Expos.size = sz_Expos;
  if (want_lex_mode) var_second_block = n ? n - 1 : 0;
  if (!QUARN(want_quiet) && !want_lex_mode)
    QUARN(Output)("Blocks %u %u\n", var_second_block, n - var_second_block);
  for (UI32 i = 0; i <= max_nb_of_variables; i++)
    hash_preprocess[i] = hash_weight(i, max_nb_of_variables + 1, kHashSize);
  mask_group_words = nb_of_variables <= 64 ? 0 : (nb_of_blocks_of_variables + 63) / 64;
}

void* generate(std::size_t count, std::size_t size, const char* name) {
  std::size_t bytes = count * size + 4;
  swap_zone3();
  char* block = static_cast<char*>(QUARN(alloc)(bytes));
  swap_zone3();
  // Counted before the null test, so the total reported on failure includes the request that
  // failed.
  ct_obj_alloc += bytes;
  if (!block) {
    QUARN(Stderr)("Number of total alloc: %u*2^32+%u\n", (unsigned)(ct_obj_alloc >> 32), (unsigned)ct_obj_alloc);
    QUARN(Fatal)("Pas assez de memoire %u for %s !\n", (unsigned)(count * size), name);
  }
  return block;
}

Expos new_heap_Expos() { return static_cast<Expos>(QUARN(alloc)(sz_Expos)); }

Expos zero_Expos() {
  Expos e = Quarn_new_Expos();
  std::memset(e, 0, sz_Expos);
  // The result is the bare vector; the pool's object starts one word earlier, and that is the
  // address to give back.
  return e + 1;
}

void restore_memory_obj_0() { pool_empty(pool_Expos); }
void restore_memory_obj_1() { pool_empty(pool_List_Expos); }
void restore_memory_obj() {
  restore_memory_obj_0();
  restore_memory_obj_1();
}

UI32 TotalDegree(const UI32* a) {
  if (!a) return 0;
  const SlotAlias* s = slot_units(a);
  UI32 d = 0;
  for (UI32 i = 0; i <= max_nb_of_variables; i++) d += s[i];
  return d;
}

namespace {
// The slot-wise maximum of a and b over slots lo..hi-1 into l; adds up its
// slots, those of a and the slot-wise minima, and ORs its slots into any.
inline void lcm_slots(SlotAlias* l, const SlotAlias* a, const SlotAlias* b, UI32 lo, UI32 hi, UI32& sum,
                      UI32& sum_a, UI32& mins, UI32& any) {
  for (UI32 i = lo; i < hi; i++) {
    UI32 x = a[i], y = b[i];
    UI32 m = x > y ? x : y;
    l[i] = (SlotUnit)m;
    sum += m;
    sum_a += x;
    mins += x + y - m;
    any |= m;
  }
}
}  // namespace

// The slots a bit of the mask stands for at a time, split where the first
// block ends.
LcmShape lcm_into_Expos(UI32* l, const UI32* a, const UI32* b) {
  const SlotAlias *x = slot_units(a), *y = slot_units(b);
  SlotAlias* z = slot_units(l);
  UI32 k = var_second_block, ns = max_nb_of_variables + 1, h = nb_of_affine_variables;
  UI32 span = mask_group_words ? mask_group_words * kSlotsPerWord : 1;
  UI32 head = 0, rest = 0, sum_a = 0, mins = 0;
  ExposMask mask = 0;
  for (UI32 lo = 0, bit = 0; lo < ns; lo += span, bit++) {
    UI32 hi = lo + span < ns ? lo + span : ns;
    UI32 any = 0;
    if (lo < k && k < hi) {
      lcm_slots(z, x, y, lo, k, head, sum_a, mins, any);
      lcm_slots(z, x, y, k, hi, rest, sum_a, mins, any);
    } else {
      lcm_slots(z, x, y, lo, hi, lo < k ? head : rest, sum_a, mins, any);
    }
    // (Padding slots past the variables are zero.)
    mask |= (ExposMask)(any != 0) << bit;
  }
  UI32 xh = x[h], yh = y[h];
  mins -= xh < yh ? xh : yh;  // the homogenising variable does not count
  // a divides the lcm: it is the lcm when their degrees are equal.
  return LcmShape{head + rest, head, mask, mins == 0, sum_a == head + rest};
}

Expos lcm_Expos(const UI32* a, const UI32* b) {
  Expos l = Quarn_new_Expos();
  lcm_into_Expos(l, a, b);
  return l;
}

int lcm_equals_Expos(const UI32* m, const UI32* a, const UI32* L) {
  const SlotAlias *x = slot_units(m), *y = slot_units(a), *z = slot_units(L);
  for (UI32 i = 0; i <= max_nb_of_variables; i++)
    if ((x[i] > y[i] ? x[i] : y[i]) != z[i]) return 0;
  return 1;
}

UI32 head_top_Expos(const UI32* a, ExposMask m) {
  UI32 k = var_second_block;
  if (k == 0) return 0;
  UI32 w = (k - 1) / kSlotsPerWord;
  UI32 last = (k - 1) % kSlotsPerWord;
  UI32 keep = last + 1 == kSlotsPerWord ? ~0u : (1u << ((last + 1) * kSlotBits)) - 1;
  if (a[w] & keep) return w + 1;
  if (!mask_group_words) {
    while (w-- > 0)
      if (a[w]) return w + 1;
    return 0;
  }
  // The words below w, from the last down, in the groups the mask names.
  const UI32 G = mask_group_words;
  while (w > 0) {
    UI32 g = (w - 1) / G;
    ExposMask below = m & (g >= 63 ? ~ExposMask(0) : (ExposMask(2) << g) - 1);
    if (!below) return 0;
    UI32 top = 63 - (UI32)__builtin_clzll(below);
    UI32 from = top == g ? w : (top + 1) * G;
    for (UI32 x = from; x-- > top * G;)
      if (a[x]) return x + 1;
    w = top * G;
  }
  return 0;
}

ExposMask mask_Expos(const UI32* a) {
  ExposMask m = 0;
  if (!mask_group_words) {
    const SlotAlias* s = slot_units(a);
    for (UI32 i = 0; i < nb_of_variables; i++) m |= (ExposMask)(s[i] != 0) << i;
    return m;
  }
  UI32 nw = nb_of_blocks_of_variables;
  for (UI32 g = 0, w = 0; w < nw; g++) {
    UI32 end = w + mask_group_words < nw ? w + mask_group_words : nw;
    UI32 any = 0;
    for (; w < end; w++) any |= a[w];
    m |= (ExposMask)(any != 0) << g;
  }
  return m;
}

int eq_masked_Expos(const UI32* a, const UI32* b, ExposMask m) {
  if (!mask_group_words) return eq_Expos(a, b);
  UI32 nw = nb_of_blocks_of_variables;
  for (; m; m &= m - 1) {
    UI32 w = (UI32)__builtin_ctzll(m) * mask_group_words;
    UI32 end = w + mask_group_words < nw ? w + mask_group_words : nw;
    for (; w < end; w++)
      if (a[w] != b[w]) return 0;
  }
  return 1;
}

int is_sub_masked_Expos(const UI32* a, const UI32* b, ExposMask mb) {
  if (!mask_group_words) return is_sub_Expos1(a, b);
  UI32 nw = nb_of_blocks_of_variables;
  for (; mb; mb &= mb - 1) {
    UI32 w = (UI32)__builtin_ctzll(mb) * mask_group_words;
    UI32 end = w + mask_group_words < nw ? w + mask_group_words : nw;
    for (; w < end; w++)
      if ((a[w] - b[w]) & kBorrowMask) return 0;
  }
  return 1;
}

// Quotient a / b of bare vectors, null when it is 1. b must divide a: whole words are subtracted,
// and a larger exponent in b would borrow from the neighbouring slot. With 8-bit slots, 0x0302 -
// 0x0101 = 0x0201.
Expos nil_or_sub_Expos(const UI32* a, const UI32* b) {
  Expos d = Quarn_new_Expos();
  UI32 any = 0;
  for (UI32 w = 0; w < nb_of_blocks_of_variables; w++) any |= (d[w] = a[w] - b[w]);
  if (!any) {
    kill_Expos(d);
    return nullptr;
  }
  return d;
}

// Redirects this one entry to a fresh copy, header included. Other entries sharing the old object
// keep the old address, and the slide in dpol.cpp redirects them itself.
void in_place_copy_Expos(Expos* entry) {
  Expos c = new_heap_Expos();
  // A slid copy may overlap its own old place.
  std::memmove(c, *entry, 4 * (nb_of_blocks_of_variables + 1));
  *entry = c;
}

void copy_block1_Expos(UI32* d, const UI32* m) {
  // Clearing first leaves the second-block slots at zero, so d prints as the first block alone. m
  // is an object with its header, d a bare vector.
  set_null_Expos(d);
  for (UI32 i = 0; i < var_second_block; i++) ranger_Expos(d, extraire_Expos(m + 1, i), i);
}

int equal_block1_Expos(const UI32* m, const UI32* b) {
  for (UI32 i = 0; i < var_second_block; i++)
    if (extraire_Expos(m + 1, i) != extraire_Expos(b, i)) return 0;
  return 1;
}

int is_a_power_Expos(const UI32* m, UI32 k) {
  if (!m || k == 0) return 1;
  int nonzero = 0;
  for (UI32 i = 0; i < k; i++)
    if (extraire_Expos(m + 1, i)) nonzero++;
  // True for x^3 and for a constant, false for x*y; only the first k variables count.
  return nonzero <= 1;
}

void sort_Expos_Adresses(Expos** s, std::size_t n) {
  // Sorts by the address each entry holds, which makes entries sharing an object neighbours.
  // Integers are compared because the order of unrelated pointers is unspecified.
  stable_sort_array(s, n, [](const Expos* a, const Expos* b) { return (std::uintptr_t)*a < (std::uintptr_t)*b; });
}

namespace {
static_assert(kSlotBits == 8 || kSlotBits == 16, "slot sums assume 8- or 16-bit slots");

// The bits of the slots lo..hi that lie in word w of a packed vector.
inline UI32 slot_range_mask(UI32 w, UI32 lo, UI32 hi) {
  // Word w must overlap lo..hi, or the unsigned differences wrap. With 8-bit slots, w = 1, lo = 5
  // and hi = 6 give from 1, to 2 and the mask 0x00FFFF00.
  UI32 first = w * kSlotsPerWord;
  UI32 from = lo > first ? lo - first : 0;
  UI32 to = hi < first + kSlotsPerWord - 1 ? hi - first : kSlotsPerWord - 1;
  UI32 bits = (to - from + 1) * kSlotBits;
  // A full word is handled apart, since shifting a 32-bit value by 32 is undefined.
  UI32 m = bits >= 32 ? ~0u : (1u << bits) - 1;
  return m << (from * kSlotBits);
}

// The sum of the slots of one word, adding neighbours in place (each
// partial sum has room for the carry).
inline UI32 word_slot_sum(UI32 x) {
  // For 0x01020304 the pairs add to 0x00030007, then the halves to 10.
  if (kSlotBits == 8) x = (x & 0x00FF00FFu) + ((x >> 8) & 0x00FF00FFu);
  return (x & 0xFFFFu) + (x >> 16);
}

// Degree reverse lexicographic comparison of slots hi down to lo: at the
// first difference, the smaller exponent is the greater vector.  A word at
// a time: the highest differing bit lies in the highest differing slot.
inline int revlex(const UI32* a, const UI32* b, UI32 hi, UI32 lo) {
  for (UI32 w = hi / kSlotsPerWord + 1; w-- > lo / kSlotsPerWord;) {
    UI32 d = (a[w] ^ b[w]) & slot_range_mask(w, lo, hi);
    if (!d) continue;
    // Rounds the highest differing bit down to the start of its slot: bit 18 gives shift 16 with
    // 8-bit slots. d is nonzero here, as __builtin_clz requires.
    UI32 shift = (31 - __builtin_clz(d)) / kSlotBits * kSlotBits;
    UI32 x = (a[w] >> shift) & kSlotMask, y = (b[w] >> shift) & kSlotMask;
    return x < y ? 1 : -1;
  }
  return 0;
}
inline int compare_sums(const UI32* a, const UI32* b, UI32 lo, UI32 hi) {
  UI32 sa = 0, sb = 0;
  for (UI32 w = lo / kSlotsPerWord; w <= hi / kSlotsPerWord; w++) {
    UI32 m = slot_range_mask(w, lo, hi);
    sa += word_slot_sum(a[w] & m);
    sb += word_slot_sum(b[w] & m);
  }
  return sa == sb ? 0 : (sa > sb ? 1 : -1);
}
}  // namespace

// Compares the first block by degree and then reverse lexicographically, the second reverse
// lexicographically alone. Returns 1 when a is greater, -1 when it is smaller, 0 on a tie.
int comp_Expos(const UI32* a, const UI32* b) {
  UI32 k = var_second_block, h = nb_of_variables - 1;
  int c;
  if (k > 0) {
    if ((c = compare_sums(a, b, 0, k - 1))) return c;
    if ((c = revlex(a, b, k - 1, 0))) return c;
  }
  if (h >= k) return revlex(a, b, h, k);
  return 0;
}

// Differs from comp_Expos in weighing the second block's degree first. With no first block, (1,0)
// against (0,2) is greater there but smaller here, as 1 < 2.
int comp5_Expos(const UI32* a, const UI32* b) {
  UI32 k = var_second_block, h = nb_of_variables - 1;
  int c;
  if (k > 0) {
    if ((c = compare_sums(a, b, 0, k - 1))) return c;
    if ((c = revlex(a, b, k - 1, 0))) return c;
  }
  if (h >= k) {
    if ((c = compare_sums(a, b, k, h))) return c;
    return revlex(a, b, h, k);
  }
  return 0;
}

int revlex_Expos(const UI32* a, const UI32* b, UI32 hi, UI32 lo) { return revlex(a, b, hi, lo); }

// Summarises the first block so that comparing deg, then rev, agrees with comp_Expos. Equal keys
// settle nothing: the second block and any slots beyond the 64 bits are left out. With 8-bit slots
// and a first block (3,1), deg is 4 and rev 0xFEFC.
ExposKey expos_key(const UI32* a) {
  ExposKey key{0, 0};
  UI32 k = var_second_block;
  for (UI32 i = 0; i < k; i++) key.deg += extraire_Expos(a, i);
  // The first difference from the last slot down decides, the smaller
  // exponent giving the greater monomial.
  for (UI32 i = k, kept = 0; i-- > 0 && kept < 64 / kSlotBits; kept++)
    key.rev = (key.rev << kSlotBits) | (kSlotMask - extraire_Expos(a, i));
  return key;
}

// ---- lists ----

List_Expos* Quarn_new_List_Expos() { return static_cast<List_Expos*>(pool_pop(pool_List_Expos)); }

List_Expos* kill_List_Expos(List_Expos* c) {
  if (!c) return nullptr;
  // The link is read before the cell goes back to the pool. The value it holds is not released.
  List_Expos* next = c->next;
  pool_push(pool_List_Expos, c);
  return next;
}

List_Expos* init_Objet_List_Expos() {
  z_List_Expos = Quarn_new_List_Expos();
  z_List_Expos->value = nullptr;
  // The sentinel links to itself, so stepping on from it stays on it.
  z_List_Expos->next = z_List_Expos;
  return z_List_Expos;
}

List_Expos* merge_boolean_List_Expos(List_Expos* c, List_Expos* l, Expos_before before) {
  // Walking the address of the link makes insertion at the front no special case: l itself is then
  // updated. The new cell goes after those it does not precede, equal ones included.
  List_Expos** at = &l;
  while (*at && !before(c->value, (*at)->value)) at = &(*at)->next;
  c->next = *at;
  *at = c;
  return l;
}

List_Expos* append_List_Expos(List_Expos* a, List_Expos* b) {
  if (!a) return b;
  List_Expos* t = a;
  while (t->next) t = t->next;
  t->next = b;
  return a;
}

List_Expos* trier_boolean_List_Expos(List_Expos* l, Expos_before before) {
  if (!l || !l->next) return l;
  if (!z_List_Expos) init_Objet_List_Expos();
  // A scratch cell for the merge, given back to the pool once the sorted list is known.
  List_Expos* head = Quarn_new_List_Expos();
  // The next element of the second run goes first only when before(second,
  // first) holds: equal elements keep their order.
  List_Expos* first = bottom_up_sort(l, z_List_Expos, head,
                                     [&](const List_Expos* a, const List_Expos* b) { return before(b->value, a->value) != 0; });
  kill_List_Expos(head);
  return first;
}

}  // namespace QUARN_NS
}  // namespace quarn
