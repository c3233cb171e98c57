// Pools for per-computation objects: every initialisation hands out the
// blocks the pool has already taken again, from the first one, before it
// takes a new block from Tov_malloc.  Everything handed out before the
// initialisation is abandoned with it, so a computation that runs again and
// again (or that a fatal error cut short) does not take more memory than
// the largest one needed.
//
// TOV_RECYCLED_POOL(T) declares, before the pool of traits T is used, that
// its init and refill are the recycling ones; TOV_RECYCLED_POOL_DEFINE(T),
// in the pool's instantiation unit, defines them.
#pragma once

#include <cstddef>
#include <vector>

#include "admin/files.h"
#include "admin/report.h"
#include "src/kernel/kept_blocks.h"
#include "src/kernel/pool.h"

#define TOV_RECYCLED_POOL(T)   \
  template <>                  \
  void Object_Pool<T>::init(); \
  template <>                  \
  void Object_Pool<T>::refill();

// The blocks a recycled pool has taken, in the order taken, and the next
// one to hand out again.
struct Recycled_Blocks {
  struct Block {
    void* mem;
    size_t bytes;
  };
  std::vector<Block> blocks;
  size_t next = 0;
};

template <class T>
Recycled_Blocks& recycled_blocks() {
  static Recycled_Blocks b;
  return b;
}

#define TOV_RECYCLED_POOL_DEFINE(T)                                                                         \
  template <>                                                                                               \
  void Object_Pool<T>::init() {                                                                             \
    last_objet = static_cast<int>(word_count());                                                            \
    recycled_blocks<T>().next = 0;                                                                          \
    stat_tov = 0;                                                                                           \
    cell_size = rounded_cell_size();                                                                        \
    refill();                                                                                               \
    z = take();                                                                                             \
    link(z) = z;                                                                                            \
  }                                                                                                         \
                                                                                                            \
  /* The next block taken before that holds a cell of the current size, */                                  \
  /* else a new one. */                                                                                     \
  template <>                                                                                               \
  void Object_Pool<T>::refill() {                                                                           \
    Recycled_Blocks& r = recycled_blocks<T>();                                                              \
    if (cell_size == 0) cell_size = rounded_cell_size();                                                    \
    unsigned char* start = nullptr;                                                                         \
    size_t cells = 0;                                                                                       \
    while (start == nullptr && r.next < r.blocks.size()) {                                                  \
      const Recycled_Blocks::Block b = r.blocks[r.next++];                                                  \
      cells = b.bytes / cell_size;                                                                          \
      start = aligned(b.mem, cells);                                                                        \
      if (cells == 0) start = nullptr;                                                                      \
    }                                                                                                       \
    if (start == nullptr) {                                                                                 \
      const size_t size = cell_size * per_block;                                                            \
      void* block = Tov_malloc(size);                                                                       \
      if (block == nullptr)                                                                                 \
        Fatal("\nPas assez de memoire dans tov_%s pour %u octets\n", T::name, static_cast<unsigned>(size)); \
      tov_keep_block(block);                                                                                \
      r.blocks.push_back({block, size});                                                                    \
      r.next = r.blocks.size();                                                                             \
      cells = per_block;                                                                                    \
      start = aligned(block, cells);                                                                        \
    }                                                                                                       \
    ++stat_tov;                                                                                             \
    last_block_cells = static_cast<unsigned>(cells);                                                        \
    root = link_cells(start, cells);                                                                        \
  }
