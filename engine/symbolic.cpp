// The monomial hash table and symbolic preprocessing.
#include "symbolic.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "api.h"
#include "crit.h"
#include "lead_bound.h"
#include "matrix_rows.h"
#include "messages.h"
#include "reducer_index.h"
#include "zones.h"

namespace quarn {
// Runs one reduction step over a shared open-addressing table of monomials. A monomial's code is
// first its order of entry and, after sorting, its column position. symbolic_reduction enters the
// products of the selected polynomials, adds a reducer row for each column that has a divisor,
// sorts the columns, has the matrix built and solved, and writes the results over S. Codes change
// meaning at the sort, so the matrix can be built only after it. The table is emptied when a step
// starts, not when it ends, so its entries stay in place between steps.
inline namespace QUARN_NS {

HashTable Base_Exposants;
// Polled once per row and per column, and after the matrix is built. A step that sees it set
// leaves *room at 0 and S as it was.
volatile std::sig_atomic_t QUARN(stop_immediately) = 0;
int use_strong_order = 0;
int want_automatique = 0;
UI32 nb_of_renormed = 0;

namespace {

constexpr UI32 kFirstSlots = 1u << 12;
// Below kHashSize slots the table doubles once half of them are taken.
constexpr UI32 kLoadShift = 1;
constexpr UI32 kSpread = 2654435769u;  // 2^32 over the golden ratio

inline UI32 below(const HashTable* T, UI32 s) { return s ? s - 1 : T->size - 1; }

// The next size, its monomials entered again in the order of their codes:
// the codes stay, and the marks are set as the entries pass over each
// other, so that they tell what they told in the smaller table.
void grow_hash_table(HashTable* T) {
  UI32 size = !T->size ? kFirstSlots : 2 * T->size >= kHashSize ? kHashSize : 2 * T->size;
  HashSlot* s = static_cast<HashSlot*>(std::calloc(size, sizeof(HashSlot)));
  UI32* codes = s ? static_cast<UI32*>(std::realloc(T->slot_of_code, sizeof(UI32) * size)) : nullptr;
  if (!codes) {
    std::free(s);
    QUARN(Fatal)("Not enough memory for %u monomial slots\n", size);
  }
  HashSlot* old = T->s;
  T->s = s;
  T->slot_of_code = codes;
  T->size = size;
  T->mul = size == kHashSize ? 1 : kSpread;
  T->shift = size == kHashSize ? 0 : 32 - (UI32)__builtin_ctz(size);
  T->grow_at = size == kHashSize ? ~0u : size >> kLoadShift;
  for (UI32 c = 0; c < T->count; c++) {
    const HashSlot& o = old[codes[c]];
    UI32 full = o.hash & ~kSharedHash;
    UI32 h = home_slot(T, full);
    for (; s[h].mono; h = below(T, h)) {
      s[h].code |= kProbedSlot;
      if (s[h].hash == full) s[h].hash |= kSharedHash;
    }
    s[h] = HashSlot{o.mono, c, full};
    codes[c] = h;
  }
  std::free(old);
}

}  // namespace

void clear_hash_table_used() {
  HashTable* T = &Base_Exposants;
  for (UI32 c = 0; c < T->count; c++) T->s[T->slot_of_code[c]] = HashSlot{};
  T->count = 0;
  if (!T->size) grow_hash_table(T);
}

void empty_hash_table() {
  HashTable* T = &Base_Exposants;
  std::free(T->s);
  std::free(T->slot_of_code);
  *T = HashTable{};
  grow_hash_table(T);
}

UI32 hash_of(const UI32* c) { return c ? hash_exponents(c) : 0; }

void set_hash(Dpol p) {
  for (UI32 i = 0; i < p->nb_terms; i++) p->monos[i][0] = hash_exponents(p->monos[i] + 1);
}

namespace {

inline bool same_product(const UI32* e, const UI32* c, const UI32* m) {
  return c ? eq_Expos3(e, c, m + 1) : eq_Expos(e, m + 1);
}

// get_code past the home slot h of the hash `full`: on to the slot of the
// product, or the first free one.
int get_code_below(UI32 full, UI32 h, const UI32* c, Expos m, HashTable* T, UI32* code, Expos* mono) {
  HashSlot* slots = T->s;
  UI32 size = T->size;
  for (UI32 probes = 0;; probes++) {
    if (probes > size) {
      if (c)
        QUARN(Fatal)("Sorry the size of the matrix is too big ![1]\n");
      else
        QUARN(Fatal)("Sorry the size of the matrix is too big ![3]\n");
    }
    HashSlot& s = slots[h];
    if (!s.mono) {
      if (T->count >= T->grow_at) {
        // m is not in the table: it enters the next size from its home.
        grow_hash_table(T);
        slots = T->s;
        size = T->size;
        h = home_slot(T, full);
        probes = 0;
        continue;
      }
      UI32 k = T->count++;
      UI32* exps;
      if (c) {
        Expos o = Quarn_new_Expos();
        o[0] = full;
        add_Expos(o + 1, m + 1, c);
        exps = o + 1;
      } else {
        exps = m + 1;
      }
      s = HashSlot{exps, k, full};
      T->slot_of_code[k] = h;
      *code = k;
      *mono = exps - 1;
      return 1;
    }
    if ((s.hash & ~kSharedHash) == full) {
      if (same_product(s.mono, c, m)) {
        *code = slot_code(s);
        *mono = s.mono - 1;
        return 0;
      }
      s.hash |= kSharedHash;
    }
    s.code |= kProbedSlot;
    h = h ? h - 1 : size - 1;
  }
}

// Most monomials are found in their home slot.
inline int enter_code(UI32 hc, const UI32* c, Expos m, HashTable* T, UI32* code, Expos* mono) {
  UI32 full = product_hash(hc, c, m);
  UI32 h = home_slot(T, full);
  const HashSlot& s = T->s[h];
  if (s.hash == full && s.mono && same_product(s.mono, c, m)) {
    *code = slot_code(s);
    *mono = s.mono - 1;
    return 0;
  }
  return get_code_below(full, h, c, m, T, code, mono);
}

}  // namespace

int get_code(UI32 hc, const UI32* c, Expos m, HashTable* T, UI32* code, Expos* mono) {
  return enter_code(hc, c, m, T, code, mono);
}

UI32 find_code_below(UI32 full, UI32 h, const UI32* c, const UI32* m, const HashTable* T) {
  const HashSlot* slots = T->s;
  UI32 size = T->size;
  for (UI32 probes = 0;; probes++) {
    if (probes > size) {
      if (c)
        QUARN(Fatal)("Boucle infinie, erreur impossible dans find_code !\n");
      else
        QUARN(Fatal)("Boucle infinie, impossible dans find_code1 !\n");
    }
    const HashSlot& s = slots[h];
    if (!s.mono) {
      if (c)
        QUARN(Fatal)("Erreur impossible dans find_code !\n");
      else
        QUARN(Fatal)("Erreur impossible dans find_code1\n");
    }
    // The first monomial of its hash from the home slot down is the one
    // sought when none of the same hash came after it.
    if (s.hash == full || ((s.hash & ~kSharedHash) == full && same_product(s.mono, c, m))) return slot_code(s);
    h = h ? h - 1 : size - 1;
  }
}

// Finds the least exponent of each variable over all terms and divides it out: exponents (2,3) and
// (1,5) share (1,3) and become (1,0) and (0,2). While want_automatique is 0 it only counts the
// polynomial and changes nothing.
void renorm_poly(Dpol p) {
  UI32 n = p->nb_terms;
  if (n == 0) return;
  UI32 g[(10000 + kSlotsPerWord) / kSlotsPerWord + 1];
  std::memcpy(g, p->monos[0] + 1, 4 * nb_of_blocks_of_variables);
  for (UI32 t = 1; t < n && !is_null_Expos(g); t++) {
    const UI32* e = p->monos[t] + 1;
    for (UI32 i = 0; i <= max_nb_of_variables; i++) {
      UI32 x = extraire_Expos(e, i);
      if (x < extraire_Expos(g, i)) ranger_Expos(g, x, i);
    }
  }
  if (is_null_Expos(g)) return;
  for (UI32 i = 0; i < nb_of_affine_variables; i++) ranger_Expos(g, 0, i);
  if (is_null_Expos(g)) return;
  if (!want_automatique) {
    nb_of_renormed++;
    return;
  }
  for (UI32 t = 0; t < n; t++) {
    Expos o = Quarn_new_Expos();
    // Whole words can be subtracted because no exponent of g exceeds the one it is taken from, so
    // nothing borrows from a neighbour. The result goes to a new object, leaving the old monomial
    // intact for other holders.
    for (UI32 w = 0; w < nb_of_blocks_of_variables; w++) o[1 + w] = p->monos[t][1 + w] - g[w];
    o[0] = hash_exponents(o + 1);
    p->monos[t] = o;
  }
}

namespace {

// Parallel arrays: row k is sources[k] times cofactors[k], with the cofactor's hash in hashes[k]
// and the row's marks in origins[k].
struct StepRows {
  Dpol* origins;
  Dpol* sources;
  Expos* cofactors;
  UI32* hashes;
  UI32 k;
};

inline void check_room(UI32 k, UI32 room) {
  if (k > kMaxRows - 1) QUARN(Fatal)("Limite de Max_Index est a %u !%s", kMaxRows, "\n");
  if (k >= room) QUARN(Fatal)("Limite de to_do est a %u !%s", room, "\n");
}

// Inserts every term of p times c after the leading one; new codes are still
// to be examined for a reducer.
inline void insert_tail(Dpol p, UI32 hc, const UI32* c, I32* L) {
  for (UI32 t = 1; t < p->nb_terms; t++) {
    UI32 code;
    Expos mono;
    if (enter_code(hc, c, p->monos[t], &Base_Exposants, &code, &mono)) L[code] = 0;
  }
}

struct Column {
  UI64 rev;  // the key (ExposKey), its halves side by side to keep this at 24 bytes
  const UI32* mono;
  UI32 deg;
  UI32 slot;
};

// The columns in increasing monomial order: slot_of_code becomes indexed by
// position, and each slot takes its position.  The sort compares prefix keys
// held beside the slots' monomials, so most comparisons touch neither the
// table nor the exponents (the monomials are distinct: the order is total).
// The keys are malloc'd for the sort alone, outside the step's zone: on the
// widest tables they would exceed a zone chunk, and they are not needed
// while the matrix is built.
void sort_columns(HashTable* T, UI32 N) {
  Column* cols = static_cast<Column*>(std::malloc(sizeof(Column) * (N ? N : 1)));
  if (!cols) QUARN(Fatal)("Not enough memory to sort %u columns\n", N);
  for (UI32 i = 0; i < N; i++) {
    UI32 slot = T->slot_of_code[i];
    const UI32* mono = T->s[slot].mono;
    ExposKey key = expos_key(mono);
    cols[i] = Column{key.rev, mono, key.deg, slot};
  }
  int (*cmp)(const UI32*, const UI32*) = use_strong_order ? comp5_Expos : comp_Expos;
  std::sort(cols, cols + N, [cmp](const Column& a, const Column& b) {
    int c = comp_keys(ExposKey{a.deg, a.rev}, ExposKey{b.deg, b.rev});
    return (c ? c : cmp(a.mono, b.mono)) < 0;
  });
  for (UI32 i = 0; i < N; i++) {
    T->slot_of_code[i] = cols[i].slot;
    set_slot_pos(T->s[cols[i].slot], i);
  }
  std::free(cols);
}

}  // namespace

void symbolic_reduction(const UI32* A, Expos* B, UI32 r, Dpol* R, UI32 nR, Dpol* S, UI32* room,
                        const GC_State* outputs_at) {
  HashTable* T = &Base_Exposants;
  UI32 first = 0;
  while (first < r && !S[first]) first++;
  UI32 most_new = first < r ? lead_bound_for_step(R, nR, S[first], B[first]) : kNoLeadBound;
  if (most_new == 0) {
    // No row can become a new pivot: no matrix is needed.
    lead_bound_step_done(0);
    nb_of_renormed = 0;
    *room = 0;
    return;
  }
  StepRows rows;
  rows.origins = zalloc<Dpol>(kMaxRows);
  rows.sources = zalloc<Dpol>(kMaxRows);
  rows.cofactors = zalloc<Expos>(kMaxRows);
  rows.hashes = zalloc<UI32>(kMaxRows);
  rows.k = 0;
  I32* L = zalloc<I32>(kHashSize + 1);

  clear_hash_table_used();

  UI32 limit = *room;
  for (UI32 i = 0; i < r; i++) {
    if (QUARN(stop_immediately)) {
      *room = 0;
      return;
    }
    if (!S[i]) continue;
    Dpol p = S[i];
    const UI32* c = B[i];
    UI32 hc = hash_of(c);
    check_room(rows.k, limit);
    Dpol o = new_Dpol(0);
    o->w[kNewMark] = A[i];
    if (A[i] == 0) o->w[kNumber] = number(p);
    UI32 k = rows.k++;
    rows.origins[k] = o;
    rows.sources[k] = p;
    rows.cofactors[k] = B[i];
    rows.hashes[k] = hc;
    UI32 code;
    Expos mono;
    enter_code(hc, c, p->monos[0], T, &code, &mono);
    L[code] = 1;
    insert_tail(p, hc, c, L);
  }

  // Reducers for every column that is not yet a leading monomial.
  ReducerIndex index(R, nR);
  Expos x = nullptr;
  for (UI32 c = 0; c < T->count; c++) {
    if (QUARN(stop_immediately)) {
      *room = 0;
      return;
    }
    if (L[c] != 0) continue;
    const UI32* m = T->s[T->slot_of_code[c]].mono;
    if (!x) x = Quarn_new_Expos();
    Dpol q = index.first_divisor(m, x);
    if (!q) {
      L[c] = -1;
      continue;
    }
    L[c] = 1;
    check_room(rows.k, limit);
    Dpol o = new_Dpol(0);
    o->w[kNewMark] = 0;
    o->w[kNumber] = number(q);
    UI32 k = rows.k++;
    UI32 hx = hash_exponents(x);
    rows.origins[k] = o;
    rows.sources[k] = q;
    rows.cofactors[k] = x;
    rows.hashes[k] = hx;
    insert_tail(q, hx, x, L);
    x = nullptr;
  }
  if (x) kill_Expos(x);

  // Columns in increasing monomial order.
  UI32 N = T->count;
  sort_columns(T, N);
  if (!lead_bound_columns_agree(T, N)) most_new = kNoLeadBound;
  use_strong_order = 0;

  UI32 to_reduce = 0;
  for (UI32 k = 0; k < rows.k; k++) to_reduce += rows.origins[k]->w[kNewMark] != 0;
  Matrix_Row** M = zalloc<Matrix_Row*>(rows.k ? rows.k : 1);
  construire_Matrix(M, rows.origins, rows.sources, rows.cofactors, rows.hashes, rows.k, N, to_reduce, T);
  if (QUARN(stop_immediately)) {
    *room = 0;
    return;
  }
  if (!QUARN(want_quiet)) QUARN(Output)("\nMatrix %u x %u x %u: ", rows.k, N, to_reduce);
  if (want_pipe2) QUARN(Stderr)("(%ux%u)", rows.k, N);

  Dpol* out = zalloc<Dpol>(to_reduce ? to_reduce : 1);
  UI32 m = linear_solve(M, rows.k, N, to_reduce, out, T, outputs_at, most_new);
  lead_bound_step_done(m);

  nb_of_renormed = 0;
  for (UI32 i = 0; i < m; i++) {
    renorm_poly(out[i]);
    S[i] = out[i];
  }
  if (nb_of_renormed) {
    want_automatique = 1;
    if (nb_of_renormed > 1)
      for (UI32 i = 0; i < m; i++) renorm_poly(S[i]);
  }
  *room = m;
}

}  // namespace QUARN_NS
}  // namespace quarn

quarn::UI32 QUARN(find_code)(quarn::UI32 hc, const quarn::UI32* c, quarn::Expos m, const quarn::HashTable* T) {
  return quarn::find_code(hc, c, m, T);
}
