// Object pools: per-type free lists of fixed-size cells, refilled in blocks
// from Tov_malloc and never returned to the system, with a bottom-up merge
// sort and a sorted insertion over chains of cells.
//
// A cell is the element's own structure; one of its pointer fields (the
// link) chains cells both in the free list and in the user's chains, and a
// chain ends with a null link.  The free list is kept so that consecutive
// allocations come out already chained: the link of each cell handed out
// points to the cell the next allocation returns.  Operations that build a
// spine of k cells take them by k consecutive allocations and rely on it.
//
// A traits type T describes one pooled type: its cell, its link, its name
// (pasted into the messages), the size regime and, for term cells, how the
// coefficient is released and copied.  The named functions of a pool
// (`new_DMP__BigDexp__VGF`, ...) are thin wrappers emitted by the
// TOV_POOL_* macros.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"
#include "admin/tov_types.h"
#include "src/kernel/kept_blocks.h"

enum class Pool_Regime {
  Fixed,     // the structure's size, 500 cells a block
  Variable,  // a fixed part plus the order's exponent words, 500 a block
  Term,      // polynomial terms: rounded to 16 bytes, 50,000 a block
};

// Defaults for the traits: cells whose contents need nothing on release or
// copy.
struct Pool_Traits_Base {
  static constexpr Pool_Regime regime = Pool_Regime::Fixed;
  template <class Cell>
  static void release(Cell*) {}
  template <class Cell>
  static void copy_contents(Cell*) {}
};

template <class T>
class Object_Pool {
 public:
  using Cell = typename T::Cell;

  // For the pool N_Pool of a type N, these are also known as root_N, z_N,
  // stat_tov_N and last_Objet_N.
  static inline Cell* root = nullptr;           // head of the free list
  static inline Cell* z = nullptr;              // sentinel of the sorts, linked to itself
  static inline unsigned stat_tov = 0;          // blocks taken so far
  static inline int last_objet = -1;            // word count the pool was built for
  static inline size_t cell_size = 0;           // bytes per cell
  static inline unsigned last_block_cells = 0;  // usable cells of the last block

  static constexpr unsigned per_block = T::regime == Pool_Regime::Term ? 50000u : 500u;

  // The pools of the other word counts met so far, put aside with their
  // free cells, so that a process that alternates between numbers of
  // variables reuses its blocks instead of taking new ones at each change.
  struct Width_Pool {
    int words;
    Cell* root;
    Cell* z;
    unsigned stat_tov;
    size_t cell_size;
    unsigned last_block_cells;
  };
  static inline std::vector<Width_Pool> other_widths;
  static constexpr size_t alignment = T::regime == Pool_Regime::Term ? 16u : alignof(Cell);

  static Cell*& link(Cell* c) { return T::link(c); }

  static void init();
  static void refill();

  static Cell* take() {
    if (root == nullptr) init();
    Cell* c = root;
    if (link(c) == nullptr) {
      refill();
      link(c) = root;
    }
    root = link(c);
    return c;
  }
  // Returns c to the pool (releasing its contents when asked) and gives c's
  // old successor.
  static Cell* give_back(Cell* c, bool contents) {
    if (c == nullptr) return nullptr;
    if (contents) T::release(c);
    Cell* next = link(c);
    link(c) = root;
    root = c;
    return next;
  }
  static void give_back_all(Cell* c, bool contents) {
    if (c == nullptr) return;
    Cell* last = c;
    for (;;) {
      if (contents) T::release(last);
      if (link(last) == nullptr) break;
      last = link(last);
    }
    link(last) = root;
    root = c;
  }
  // Returns the chain c, whose cells were cut for w words, to the pool of
  // that width: the free list in use when it is w's, else the one put
  // aside for w (a cell given to the pool of a wider width would be
  // overrun).  Cells of a width with no pool left stay out of use.
  static void give_back_all_to_width(Cell* c, bool contents, int w) {
    if constexpr (T::regime == Pool_Regime::Fixed) {
      give_back_all(c, contents);
    } else {
      if (w == last_objet) return give_back_all(c, contents);
      auto kept =
          std::find_if(other_widths.begin(), other_widths.end(), [&](const Width_Pool& p) { return p.words == w; });
      if (c == nullptr || kept == other_widths.end()) return;
      Cell* last = c;
      for (;;) {
        if (contents) T::release(last);
        if (link(last) == nullptr) break;
        last = link(last);
      }
      link(last) = kept->root;
      kept->root = c;
    }
  }
  static Cell* copy_one(Cell* c) {
    Cell* r = take();
    std::memcpy(static_cast<void*>(r), c, cell_size);
    T::copy_contents(r);
    return r;
  }
  static Cell* copy_chain(Cell* c) {
    Cell* head = nullptr;
    Cell* prev = nullptr;
    for (; c != nullptr; c = link(c)) {
      Cell* r = copy_one(c);
      if (prev != nullptr)
        link(prev) = r;
      else
        head = r;
      prev = r;
    }
    if (prev != nullptr) link(prev) = nullptr;
    return head;
  }
  static Cell* append(Cell* a, Cell* b) {
    if (a == nullptr) return b;
    Cell* last = a;
    while (link(last) != nullptr) last = link(last);
    link(last) = b;
    return a;
  }
  static Cell* rest(Cell* c, unsigned n) {
    for (; n > 0 && c != nullptr; --n) c = link(c);
    return c;
  }
  static int size(Cell* c) {
    int n = 0;
    for (; c != nullptr; c = link(c)) ++n;
    return n;
  }

  static Cell* creat_zone(size_t bytes, void* mem);
  static void swap_zone(Cell*& other_root) { std::swap(root, other_root); }
  static int how_much();

  // Merge of two runs ended by the sentinel.  On equal keys the cell of
  // the second run comes first.
  template <class Cmp>
  static Cell* merge(Cell* a, Cell* b, Cmp cmp) {
    return merge_by(a, b, [&](Cell* x, Cell* y) { return cmp(x, y) >= 0; });
  }
  // b's cell comes first exactly when before(b, a); on a tie a's comes first.
  template <class Before>
  static Cell* merge_boolean(Cell* a, Cell* b, Before before) {
    return merge_by(a, b, [&](Cell* x, Cell* y) { return static_cast<bool>(before(y, x)); });
  }
  // Ascending by cmp.
  template <class Cmp>
  static Cell* sort(Cell* c, Cmp cmp) {
    return sort_by(c, [&](Cell* a, Cell* b) { return merge(a, b, cmp); });
  }
  template <class Before>
  static Cell* sort_boolean(Cell* c, Before before) {
    return sort_by(c, [&](Cell* a, Cell* b) { return merge_boolean(a, b, before); });
  }
  // Inserts the single cell x into the chain c before the first element e
  // with before(x, e), at the end when there is none.
  template <class Before>
  static Cell* insert(Cell* x, Cell* c, Before before) {
    if (c == nullptr || before(x, c)) {
      link(x) = c;
      return x;
    }
    Cell* p = c;
    while (link(p) != nullptr && !before(x, link(p))) p = link(p);
    link(x) = link(p);
    link(p) = x;
    return c;
  }

 private:
  static size_t word_count() {
    if constexpr (T::regime == Pool_Regime::Fixed)
      return 0;
    else
      return static_cast<size_t>(T::words());
  }
  // The size before rounding, as the statistics show it.
  static size_t raw_cell_size() {
    if constexpr (T::regime == Pool_Regime::Fixed)
      return sizeof(Cell);
    else
      return sizeof(Cell) + sizeof(std::int32_t) * word_count();
  }
  static size_t rounded_cell_size() { return (raw_cell_size() + alignment - 1) / alignment * alignment; }
  // Puts the current pool aside (a pool built for no word count, -1, is
  // dropped) and takes up the one of w words when there is one.
  static bool switch_width(int w) {
    if (last_objet >= 0 && root != nullptr) {
      Width_Pool current{last_objet, root, z, stat_tov, cell_size, last_block_cells};
      auto kept = std::find_if(other_widths.begin(), other_widths.end(),
                               [&](const Width_Pool& p) { return p.words == last_objet; });
      if (kept != other_widths.end())
        *kept = current;
      else
        other_widths.push_back(current);
    }
    const bool fresh = last_objet < 0;
    last_objet = w;
    auto found =
        std::find_if(other_widths.begin(), other_widths.end(), [&](const Width_Pool& p) { return p.words == w; });
    if (found == other_widths.end()) return false;
    const Width_Pool p = *found;
    other_widths.erase(found);
    if (fresh) return false;
    root = p.root;
    z = p.z;
    stat_tov = p.stat_tov;
    cell_size = p.cell_size;
    last_block_cells = p.last_block_cells;
    return true;
  }
  // Links `count` cells from `start` in address order, the last link null.
  static Cell* link_cells(unsigned char* start, size_t count) {
    for (size_t i = 0; i + 1 < count; ++i)
      link(reinterpret_cast<Cell*>(start + i * cell_size)) = reinterpret_cast<Cell*>(start + (i + 1) * cell_size);
    link(reinterpret_cast<Cell*>(start + (count - 1) * cell_size)) = nullptr;
    return reinterpret_cast<Cell*>(start);
  }
  // Moves mem up to the alignment; one cell fewer when it had to move.
  static unsigned char* aligned(void* mem, size_t& cells) {
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(mem);
    const std::uintptr_t up = (a + alignment - 1) / alignment * alignment;
    if (up != a && cells > 0) --cells;
    return static_cast<unsigned char*>(mem) + (up - a);
  }
  template <class Merge>
  static Cell* merge_by(Cell* a, Cell* b, Merge b_first);
  template <class Merge>
  static Cell* sort_by(Cell* c, Merge merge_runs);
};

template <class T>
void Object_Pool<T>::init() {
  if constexpr (T::regime != Pool_Regime::Fixed) {
    const int w = T::words();
    if (w == last_objet && root != nullptr) return;
    if (switch_width(w)) return;
  }
  stat_tov = 0;
  cell_size = rounded_cell_size();
  refill();
  z = take();
  link(z) = z;
}

template <class T>
void Object_Pool<T>::refill() {
  if (cell_size == 0) cell_size = rounded_cell_size();
  const size_t size = cell_size * per_block;
  void* block = Tov_malloc(size);
  if (block == nullptr)
    Fatal("\nPas assez de memoire dans tov_%s pour %u octets\n", T::name, static_cast<unsigned>(size));
  tov_keep_block(block);
  ++stat_tov;
  size_t cells = per_block;
  unsigned char* start = aligned(block, cells);
  if (T::regime == Pool_Regime::Term && !want_quiet) {
    char text[160];
    std::snprintf(text, sizeof text, "\n>>> Extend Memory (%s) ", T::name);
    Inform(text);
    Date();
    Output(" %u alloc:%u octets\n", stat_tov, static_cast<unsigned>(size));
  }
  last_block_cells = static_cast<unsigned>(cells);
  root = link_cells(start, cells);
}

template <class T>
typename Object_Pool<T>::Cell* Object_Pool<T>::creat_zone(size_t bytes, void* mem) {
  if (cell_size == 0) cell_size = rounded_cell_size();
  size_t cells = bytes / cell_size;
  unsigned char* start = aligned(mem, cells);
  if (T::regime == Pool_Regime::Term) {
    Output("\n*** Creat Memory (%s) ", T::name);
    Date();
    Output(" alloc:%u octets\n", static_cast<unsigned>(bytes));
  }
  if (cells == 0) return nullptr;
  return link_cells(start, cells);
}

template <class T>
int Object_Pool<T>::how_much() {
  int free_cells = 0;
  for (Cell* c = root; c != nullptr; c = link(c)) ++free_cells;
  Output("Nb block %s = %d, Nb elts par block= %u, taille elt= %u,\n libre = %d block(s) + %d\n", T::name,
         static_cast<int>(stat_tov), per_block, static_cast<unsigned>(raw_cell_size()),
         free_cells / static_cast<int>(per_block), free_cells % static_cast<int>(per_block));
  return free_cells;
}

template <class T>
template <class Merge>
typename Object_Pool<T>::Cell* Object_Pool<T>::merge_by(Cell* a, Cell* b, Merge b_first) {
  if (a == z) return b;
  if (b == z) return a;
  Cell* head;
  if (b_first(a, b)) {
    head = b;
    b = link(b);
  } else {
    head = a;
    a = link(a);
  }
  Cell* tail = head;
  while (a != z && b != z) {
    if (b_first(a, b)) {
      link(tail) = b;
      tail = b;
      b = link(b);
    } else {
      link(tail) = a;
      tail = a;
      a = link(a);
    }
  }
  link(tail) = a != z ? a : b;
  return head;
}

// Bottom-up: runs of 1, 2, 4, ... cells, ended by the sentinel, are merged
// pairwise behind a head cell until the first run of a pass is the whole
// chain.
template <class T>
template <class Merge>
typename Object_Pool<T>::Cell* Object_Pool<T>::sort_by(Cell* c, Merge merge_runs) {
  if (c == nullptr || link(c) == nullptr) return c;
  Cell* last = c;
  while (link(last) != nullptr) last = link(last);
  link(last) = z;
  Cell* head = take();
  link(head) = c;
  for (size_t run = 1;; run *= 2) {
    Cell* todo = link(head);
    Cell* tail = head;
    bool whole = false;
    bool first_pair = true;
    while (todo != z) {
      Cell* a = todo;
      Cell* t = a;
      for (size_t i = 1; i < run && link(t) != z; ++i) t = link(t);
      Cell* b = link(t);
      link(t) = z;
      if (first_pair && b == z) {
        link(tail) = a;
        whole = true;
        break;
      }
      first_pair = false;
      Cell* next = z;
      if (b != z) {
        t = b;
        for (size_t i = 1; i < run && link(t) != z; ++i) t = link(t);
        next = link(t);
        link(t) = z;
      }
      link(tail) = merge_runs(a, b);
      while (link(tail) != z) tail = link(tail);
      todo = next;
    }
    if (whole) break;
  }
  Cell* sorted = link(head);
  give_back(head, false);
  last = sorted;
  while (link(last) != z) last = link(last);
  link(last) = nullptr;
  return sorted;
}

// ---------------------------------------------------------------------------
// The named functions of a pool N with traits T.  TOV_POOL_CORE serves
// every pooled type, lists included; TOV_POOL_CHAIN adds the chain
// operations whose list forms differ (lists have their own, src/list.h).

#define TOV_POOL_CORE(N, T)                                                                                        \
  using N##_Pool = Object_Pool<T>;                                                                                 \
  using Comparateur_##N = int (*)(N##_Pool::Cell*, N##_Pool::Cell*);                                               \
  using Comparateur_boolean_##N = Boolean (*)(N##_Pool::Cell*, N##_Pool::Cell*);                                   \
  inline void init_Objet_##N() { N##_Pool::init(); }                                                               \
  inline void tov_##N() { N##_Pool::refill(); }                                                                    \
  inline N##_Pool::Cell* new_##N() { return N##_Pool::take(); }                                                    \
  inline N##_Pool::Cell* alloc_##N() { return N##_Pool::root; }                                                    \
  inline N##_Pool::Cell* kill_top_##N(N##_Pool::Cell* c) { return N##_Pool::give_back(c, false); }                 \
  inline N##_Pool::Cell* free_##N(N##_Pool::Cell* c) { return N##_Pool::give_back(c, false); }                     \
  inline void free_all_##N(N##_Pool::Cell* c) { N##_Pool::give_back_all(c, false); }                               \
  inline N##_Pool::Cell* append_##N(N##_Pool::Cell* a, N##_Pool::Cell* b) { return N##_Pool::append(a, b); }       \
  inline int size_##N(N##_Pool::Cell* c) { return N##_Pool::size(c); }                                             \
  inline N##_Pool::Cell* creat_zone_##N(size_t bytes, void* mem) { return N##_Pool::creat_zone(bytes, mem); }      \
  inline void swap_zone_##N(N##_Pool::Cell*& root) { N##_Pool::swap_zone(root); }                                  \
  inline int how_much_##N() { return N##_Pool::how_much(); }                                                       \
  inline N##_Pool::Cell* trier_##N(N##_Pool::Cell* c, Comparateur_##N cmp) { return N##_Pool::sort(c, cmp); }      \
  inline N##_Pool::Cell* trier_boolean_##N(N##_Pool::Cell* c, Comparateur_boolean_##N before) {                    \
    return N##_Pool::sort_boolean(c, before);                                                                      \
  }                                                                                                                \
  inline N##_Pool::Cell* internal_merge_##N(N##_Pool::Cell* a, N##_Pool::Cell* b, Comparateur_##N cmp) {           \
    return N##_Pool::merge(a, b, cmp);                                                                             \
  }                                                                                                                \
  inline N##_Pool::Cell* internal_merge_boolean_##N(N##_Pool::Cell* a, N##_Pool::Cell* b,                          \
                                                    Comparateur_boolean_##N before) {                              \
    return N##_Pool::merge_boolean(a, b, before);                                                                  \
  }                                                                                                                \
  inline N##_Pool::Cell* merge_boolean_##N(N##_Pool::Cell* x, N##_Pool::Cell* c, Comparateur_boolean_##N before) { \
    return N##_Pool::insert(x, c, before);                                                                         \
  }

#define TOV_POOL_CHAIN(N)                                                                     \
  inline N##_Pool::Cell* kill_##N(N##_Pool::Cell* c) { return N##_Pool::give_back(c, true); } \
  inline void kill_all_##N(N##_Pool::Cell* c) { N##_Pool::give_back_all(c, true); }           \
  inline N##_Pool::Cell* copy_one_##N(N##_Pool::Cell* c) { return N##_Pool::copy_one(c); }    \
  inline N##_Pool::Cell* copy_##N(N##_Pool::Cell* c) { return N##_Pool::copy_chain(c); }      \
  inline N##_Pool::Cell* rest_##N(N##_Pool::Cell* c, unsigned n) { return N##_Pool::rest(c, n); }

// A full pool: the core and the chain operations.
#define TOV_POOL_FUNCTIONS(N, T) \
  TOV_POOL_CORE(N, T)            \
  TOV_POOL_CHAIN(N)
