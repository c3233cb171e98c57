// The coefficient heap: a bump allocator over zones of 1,000,000 bytes,
// with marks (save and restore of its cursor) and a sliding compactor that
// copies the coefficients surviving a release down to the restored cursor.
//
// The zones of the heap come from address space reserved in proportion to
// the zones used, each range above the ones before, so that a zone taken
// later always lies above the zones taken before: the compactor relies on
// it.  A second heap of the same kind exists for callers that want one of
// their own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "admin/tov_types.h"

using Rep_VGF = std::uint32_t;
using Implement_VGF = Rep_VGF*;

class VGF;

constexpr unsigned TOV_ZONE_SIZE = 1000000;
constexpr unsigned TOV_ZONE_TABLE = 10000;

// A saved heap cursor.  A mark uses _cur_garbages, _lost_bignum,
// _bignum_tas and _bot_bignum_tas; a full state all seven fields.
struct Garbage_State {
  int _cur_garbages = 0;
  int _max_garbages = 0;
  unsigned _lost_bignum = 0;
  unsigned _limit_garbages = 0;
  unsigned char* _bignum_tas = nullptr;
  Implement_VGF* _all_garbages = nullptr;
  unsigned char* _bot_bignum_tas = nullptr;
};

// The variables of one heap.
struct Coef_Heap {
  unsigned char* tas = nullptr;  // next free byte (the top)
  unsigned char* bot = nullptr;  // end of the zone in use
  unsigned lost_bignum = 0;      // bytes left at the ends of abandoned zones
  int cur_garbages = 0;          // zones in use: index of the next zone to enter
  int max_garbages = 0;          // zones obtained so far
  unsigned limit_garbages = TOV_ZONE_TABLE;
  Implement_VGF* all_garbages = nullptr;  // start of each zone
  int cur_id = 1;                         // "Z1" in diagnostics
};

// The fields of the first heap stand for tov_bignum_tas, bot_bignum_tas,
// lost_bignum, cur_garbages, max_garbages, limit_garbages, all_garbages and
// tov_cur_id_garbage; those of the second for tov_bignum_tas2,
// bot_bignum_tas2, cur_garbages2, max_garbages2, limit_garbages2,
// all_garbages2 and tov_cur_id_garbage2.
extern Coef_Heap tov_bignum_heap;   // the heap of every coefficient
extern Coef_Heap tov_bignum_heap2;  // the second heap (id 2)
extern unsigned count_glisser_VGF;

Implement_VGF alloc_Implement_VGF_slow(size_t size);

// Bump allocation of `size` bytes (a multiple of 4).
inline Implement_VGF alloc_Implement_VGF(size_t size) {
  Coef_Heap& h = tov_bignum_heap;
  if (h.tas != nullptr && size < static_cast<size_t>(h.bot - h.tas)) {
    unsigned char* r = h.tas;
    h.tas += size;
    return reinterpret_cast<Implement_VGF>(r);
  }
  return alloc_Implement_VGF_slow(size);
}

// Allocates the two zone tables, once.
void init_Implement_VGF();
// One zone of TOV_ZONE_SIZE bytes from the reserved address space, above
// every zone handed out before; null when no more can be reserved.
unsigned char* give_block_memory();
// The address space reserved for zones so far (zones used and to come).
size_t coef_heap_reserved_bytes();

// Marks.
void save_tov_state_VGF(Garbage_State* state);
void restore_tov_state_VGF(const Garbage_State* state);
void export_save_tov_state(Garbage_State& state);
void export_restore_tov_state(Garbage_State& state);
void full_save_tov_state_VGF(Garbage_State* state);
void full_restore_tov_state_VGF(const Garbage_State* state);

// Heaps of a caller's own.
void swap_with_State(Garbage_State& state);
void restore_State(Garbage_State& state);
bool is_reset_state_VGF();
void tranfert_free_State(Garbage_State& state);
void creat_alloc_Implement_VGF(unsigned limit, unsigned size, Implement_VGF* table, Garbage_State& state);
void creat_alloc_Implement_VGF(unsigned limit, unsigned size, Implement_VGF* table, Garbage_State& state, void* zone);
void creat_alloc_Implement_VGF(unsigned k, unsigned limit, unsigned size, Implement_VGF* table, Garbage_State& state,
                               void* zone);

// The second heap.
Implement_VGF alloc_Implement_VGF_2(size_t size);
void reset_zone2();
void swap_zone();

// Sliding compaction: the handles' values are copied down to the top, in
// ascending address order.  Values that already lie below the top stay in
// place, and handles that share one value are moved together.
void compacteur_glissant(unsigned n, VGF** handles, Boolean verif);
void other_compacteur_glissant(unsigned n, VGF** handles);
void compacteur_glissant_dbl(unsigned n, VGF** handles);
void compacteur_glissant_zone2(unsigned n, VGF** handles);
unsigned Nb_glisser_VGF();

// Diagnostics.
void how_much_BigNum_VGF();
void info_tov_state_VGF();
void info_tov_state_VGF(const Garbage_State& state);
void info_GC_VGF();
void Tov_rechercher_pointer(const void* p);
void force_tozero_heap();
void debug_Zone_VGF();
