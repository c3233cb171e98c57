// Engine memory zones: bump allocation in large chunks, marks, exchanges.
#ifndef QUARN_ZONES_H
#define QUARN_ZONES_H

#include "types.h"

namespace quarn {
inline namespace QUARN_NS {

// One zone slot.  Slot 1 (zone_slots[0]) is the current zone.  The fields of
// slots 2 and 3 stand for the names with the suffix 2 and 3 (cur_garbages2,
// max_garbages2, bignum_tas2, all_garbages3, ...).
struct ZoneSlot {
  char** all_garbages;   // the chunks this zone owns, in the order obtained
  I32 cur_garbages;      // chunks in use; the next one to open is at this index
  I32 max_garbages;      // chunks owned
  UI32 limit_garbages;   // room of the chunk table
  char* bignum_tas;      // next free byte of the open chunk
  char* bot_bignum_tas;  // end of the open chunk
  I32 cur_id_garbage;    // the zone's number (1, 2 or 3), whatever slot it is in
  char* huge_blocks;     // blocks of a chunk's size or more, chained through their first word
};

// A mark of one zone.
struct GC_State {
  I32 cur_garbages;
  I32 unused1, unused2;
  char* bignum_tas;
  char* bot_bignum_tas;
};

extern ZoneSlot zone_slots[3];
extern UI32 total_allocated;       // kilobytes obtained from the system
extern UI32 count_Quarn_xmalloc;   // accounted requests served
extern double kind_allocated[10];  // kilobytes per accounting kind

// Chunk size and system allocator; tests make them small and refusing.
extern std::size_t zone_chunk_size;
extern void* (*zone_system_malloc)(std::size_t);
extern void (*zone_system_free)(void*);
constexpr std::size_t kDefaultChunkSize = 15000000;
constexpr UI32 kLimitGarbages = 1000;

void* QUARN(alloc)(std::size_t n);                                          // Quarn_int_alloc
void* QUARN(alloc64)(std::size_t n);                                        // Quarn_int_alloc64
void QUARN(realloca)(void* p, std::size_t new_size, std::size_t old_size);  // Quarn_int_realloca
void QUARN(save_GC_state)(GC_State* s);           // Quarn_int_save_GC_state, Quarn_save_GC_state
void QUARN(restore_GC_state)(const GC_State* s);  // Quarn_int_restore_GC_state
void save_tov_state_z3(GC_State* s);
void restore_tov_state_z3(const GC_State* s);
void save_tov_state_z2(GC_State* s);
void restore_tov_state_z2(const GC_State* s);
void save_tov_state2(GC_State* s1, GC_State* s2);
void restore_tov_state2(const GC_State* s1, const GC_State* s2);
void restore_destroy_tov_state(const GC_State* s);
void QUARN(swap_zone)();  // Quarn_int_swap_zone, Quarn_swap_zone
void swap_zone3();
void* QUARN(xmalloc_spec)(std::size_t n, int kind);  // Quarn_int_xmalloc_spec
void* QUARN(xmalloc)(std::size_t n);                 // Quarn_int_xmalloc
// Plain malloc.  The global operator new and delete are not defined here on
// purpose: a plug-in lives in its host's process, and replacing them would
// replace the host's own allocator for every object of the host.  What the
// server library makes with new comes from the system allocator, as
// zmalloc does.
void* zmalloc(std::size_t n);
// Whether accounted requests come from big blocks (which are never freed).
bool zone_big_mode();
void see_state();  // the empty see_short_state and remap_vector are not provided
void Quarn_rechercher_pointer(const void* p);

bool zone_tables_exist();
void zone_allocate_tables();  // first engine initialisation
void zone_rewind_all();       // every slot back to no chunk in use, its huge blocks given back
// Gives the pages of every zone above its bump pointer back to the system
// (the chunks stay owned and mapped, and read as zeros when next touched):
// the zones' resident size drops to what is in use.  Only for points where
// nothing above the bump pointers is read again, such as the end of a
// computation; restoring a mark alone keeps the released bytes.
void zone_give_back_unused();
// The same for the zone in one slot (0: current, 1: second, 2: third).
void zone_give_back_unused_in(int slot);

// Sliding survivors down after a release: survivors in the released part of
// the current zone must be copied in the order they were allocated (chunk
// by chunk, then by address), which is not address order once a zone spans
// several chunks; everything else (below the mark, or in another zone) is
// copied after them, so that no copy lands on a survivor not yet copied.
struct SlideKey {
  int released;        // 1: in the released part of the current zone
  I32 chunk;           // its chunk index in the zone's table
  std::uintptr_t pos;  // its address
};
SlideKey slide_key(const void* p);
inline bool slide_before(const SlideKey& a, const SlideKey& b) {
  if (a.released != b.released) return a.released > b.released;
  if (a.chunk != b.chunk) return a.chunk < b.chunk;
  return a.pos < b.pos;
}

// Rounds a request so that every zone object is aligned for what it holds.
inline std::size_t zone_round(std::size_t n) { return (n + 7) & ~std::size_t(7); }

// Allocation in zone 3 (the long-lived zone) from anywhere.
inline void* alloc_in_zone3(std::size_t n) {
  swap_zone3();
  void* p = QUARN(alloc)(n);
  swap_zone3();
  return p;
}

template <class T>
inline T* zalloc(std::size_t count) {
  return static_cast<T*>(QUARN(alloc)(count * sizeof(T)));
}

}  // namespace QUARN_NS
}  // namespace quarn

#endif
