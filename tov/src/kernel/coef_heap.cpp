/*
 * Hands out coefficient memory by advancing a cursor through zones of 1,000,000 bytes, and takes
 * it back in bulk by moving the cursor down to a saved mark. A request that does not fit leads
 * from the allocator to enter_next_zone, which re-enters a zone kept in the table or has
 * give_block_memory cut a new one from the reserved range. To release memory, a caller restores
 * its mark and then passes handles on the surviving values to a compactor before allocating again,
 * as slide starts writing at the restored cursor. Both heaps draw on one reservation; a caller's
 * own heap works by being swapped into tov_bignum_heap.
 */
#include "src/kernel/coef_heap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"
#include "src/kernel/kept_blocks.h"
#include "src/kernel/vgf.h"

Coef_Heap tov_bignum_heap;
// The initialisers follow the field order of Coef_Heap and differ from the defaults only in the
// id, 2. The zone tables of both heaps stay null until init_Implement_VGF runs, which the slow
// allocators do on first use.
Coef_Heap tov_bignum_heap2{nullptr, nullptr, 0, 0, 0, TOV_ZONE_TABLE, nullptr, 2};
unsigned count_glisser_VGF = 0;

namespace {

// ---------------------------------------------------------------------------
// The reserved ranges.  Zones are cut from address space reserved without
// access, each made accessible when it is handed out.  The reservation grows
// with use, as a host process shares its address space (and its limit) with
// everything else: a first range of a few zones, then, each time the range
// is used up, as many zones again as are reserved so far, right above the
// range (the range grows) or else in a new range above it, so that zones
// keep coming in increasing address order.  The first range is placed
// midway between the program break and the mappings the system places from
// the top down, where the address space above it is free.

constexpr size_t kFirstRangeZones = 16;
constexpr size_t kMaxZones = 2 * static_cast<size_t>(TOV_ZONE_TABLE);  // both heaps' full tables

// The range new zones are cut from. used * TOV_ZONE_SIZE never exceeds bytes, and committed is a
// whole number of pages covering at least the zones handed out. When the range grows in place only
// bytes changes, so base, used and committed stay valid.
struct Range {
  unsigned char* base = nullptr;
  size_t bytes = 0;      // reserved from base
  size_t used = 0;       // zones handed out from base
  size_t committed = 0;  // accessible bytes from base
};
Range range;
size_t zones_before = 0;  // zones of the ranges given up (all handed out)

size_t page_size() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }
size_t whole_pages(size_t n) { return (n + page_size() - 1) / page_size() * page_size(); }
size_t zones_reserved() { return zones_before + range.bytes / TOV_ZONE_SIZE; }

// Reserves `bytes` at `at` exactly (fixed) or near it; null when refused.
unsigned char* reserve(void* at, size_t bytes, bool fixed) {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
#ifdef MAP_FIXED_NOREPLACE
  // With this flag the kernel refuses an occupied address instead of replacing the mapping there.
  // Where the flag is not defined or not known to the kernel, the address is a mere hint, hence
  // the comparison of p with at below.
  if (fixed) flags |= MAP_FIXED_NOREPLACE;
#endif
  void* p = mmap(at, bytes, PROT_NONE, flags, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  if (fixed && p != at) {  // taken elsewhere: not an extension
    munmap(p, bytes);
    return nullptr;
  }
  return static_cast<unsigned char*>(p);
}

// Learns where the system would place a mapping of this size by making one and removing it at
// once, then takes the midpoint between the program break and that address, rounded down to a
// page. With the break at 0x1000000 and the probe at 0x9000000 the result is 0x5000000. A null
// result makes the caller's mmap choose the place itself.
void* first_range_place(size_t bytes) {
  void* probe = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (probe == MAP_FAILED) return nullptr;
  munmap(probe, bytes);
  const std::uintptr_t low = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t high = reinterpret_cast<std::uintptr_t>(probe);
  if (high <= low) return nullptr;
  return reinterpret_cast<void*>((low + (high - low) / 2) / page_size() * page_size());
}

// Reserves room for more zones; smaller amounts when the system refuses.
bool grow_reservation() {
  const size_t reserved = zones_reserved();
  if (reserved >= kMaxZones) return false;
  // Doubles the reservation: 16 zones at first, then 16 more, then 32, then 64, capped so that the
  // total stays within kMaxZones. Each refusal halves the request, and the loop gives up after a
  // request for a single zone fails.
  for (size_t zones = std::min(std::max(kFirstRangeZones, reserved), kMaxZones - reserved); zones > 0; zones /= 2) {
    const size_t bytes = whole_pages(zones * TOV_ZONE_SIZE);
    if (range.base == nullptr) {
      if (unsigned char* p = reserve(first_range_place(bytes), bytes, false)) {
        range = Range{p, bytes, 0, 0};
        return true;
      }
      continue;
    }
    unsigned char* end = range.base + range.bytes;
    if (reserve(end, bytes, true) != nullptr) {
      range.bytes += bytes;
      return true;
    }
    unsigned char* p = reserve(end, bytes, false);
    // A range below the old one would break the increasing order of zones, so it is unmapped and a
    // smaller size is tried.
    if (p != nullptr && p > end) {
      // Growth is asked for only when the next zone does not fit, so used is here the full zone
      // count of the old range and zones_reserved stays exact.
      zones_before += range.used;
      range = Range{p, bytes, 0, 0};
      return true;
    }
    if (p != nullptr) munmap(p, bytes);
  }
  return false;
}

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
unsigned long hex(const void* p) { return static_cast<unsigned long>(address(p)); }

unsigned char* zone_start(const Coef_Heap& h, int i) { return reinterpret_cast<unsigned char*>(h.all_garbages[i]); }

// Enters the next kept zone, or a new one; false when none can be had.
bool enter_next_zone(Coef_Heap& h, bool new_zone_checks) {
  // Zones between cur_garbages and max_garbages were obtained earlier and left behind when the
  // cursor moved back. They are entered again in table order, without new memory and without the
  // checks below. The caller sets bot.
  if (h.cur_garbages < h.max_garbages) {
    h.tas = zone_start(h, h.cur_garbages);
    ++h.cur_garbages;
    return true;
  }
  if (h.cur_garbages >= static_cast<int>(h.limit_garbages)) return false;
  unsigned char* zone = give_block_memory();
  if (zone == nullptr) return false;
  h.all_garbages[h.cur_garbages] = reinterpret_cast<Implement_VGF>(zone);
  // slide compares plain addresses to tell which values lie below the cursor, so a zone placed
  // under its predecessor would make that test meaningless.
  if (new_zone_checks && h.cur_garbages > 0 && address(zone) < address(zone_start(h, h.cur_garbages - 1)))
    Fatal("Votre malloc ne donne pas des adresses croissantes!\n");
  if (h.cur_garbages > 0 && !want_quiet) {
    if (new_zone_checks) {
      Output("\n>>> Extend Memory (VGF) ");
      Date();
      Output(" %u alloc:%u\n", static_cast<unsigned>(h.cur_garbages), TOV_ZONE_SIZE);
    } else {
      Output("\n>>> Extend Memory(2nd) (VGF) ");
      Date();
      Output(" %d alloc %u\n", h.cur_garbages, TOV_ZONE_SIZE);
    }
  }
  h.tas = zone;
  ++h.cur_garbages;
  if (new_zone_checks && h.cur_garbages >= static_cast<int>(h.limit_garbages))
    Fatal("Limit for allocations: %u in VGF !\n", h.limit_garbages);
  h.max_garbages = h.cur_garbages;
  return true;
}

// A value of a zone's size or more gets a block of its own outside the zone table, so moving the
// cursor back does not reclaim it. The block is registered with tov_keep_block.
Implement_VGF big_request(size_t size) {
  Warning("%d >= %d !!\n", static_cast<int>(size), static_cast<int>(TOV_ZONE_SIZE));
  void* p = Tov_malloc(size);
  if (p == nullptr) Fatal("Pas assez de memoire pour *UN* entier (%d)!\n", static_cast<int>(size));
  tov_keep_block(p);
  return static_cast<Implement_VGF>(p);
}

Implement_VGF* new_zone_table() {
  void* t = Tov_malloc(sizeof(Implement_VGF) * TOV_ZONE_TABLE);
  if (t == nullptr) Fatal("Pas assez de memoire pour les entiers (%d,%d)!\n", 0, 0);
  return static_cast<Implement_VGF*>(t);
}

// The heap's variables as a full state, and back.
Garbage_State state_of(const Coef_Heap& h) {
  return Garbage_State{h.cur_garbages, h.max_garbages, h.lost_bignum, h.limit_garbages, h.tas, h.all_garbages, h.bot};
}
// cur_id is not part of a Garbage_State, so the heap keeps its own number in diagnostics whichever
// state it is given.
void set_from(Coef_Heap& h, const Garbage_State& s) {
  h.cur_garbages = s._cur_garbages;
  h.max_garbages = s._max_garbages;
  h.lost_bignum = s._lost_bignum;
  h.limit_garbages = s._limit_garbages;
  h.tas = s._bignum_tas;
  h.all_garbages = s._all_garbages;
  h.bot = s._bot_bignum_tas;
}

void print_zones(int cur, int max, const Implement_VGF* table) {
  for (int i = 0; i < max; ++i) Output(i < cur ? "x %lx\n" : "  %lx\n", hex(table[i]));
}

void zero_rest_of_zone(Coef_Heap& h) {
  if (h.tas != nullptr) std::memset(h.tas, 0, static_cast<size_t>(h.bot - h.tas));
}

// Values below `low` stay where they are.  Sources equal to the previous
// one (two handles on one value, or one handle given twice) follow the
// value that was moved for it.
void slide(unsigned n, VGF** handles) {
  // Reorders the caller's array. Going up in address order, the lowest value moves first and later
  // ones slide into the room left behind; in another order a copy could land on a value that has
  // not moved yet. Null handles sort to the front and are skipped.
  std::sort(handles, handles + n, [](const VGF* a, const VGF* b) { return address(a->_rep) < address(b->_rep); });
  // Read once, before any copy, because the cursor advances as values are moved. Values already
  // moved then lie at or above low and are not taken for values that were below the mark.
  const std::uintptr_t low = address(tov_bignum_heap.tas);
  Implement_VGF prev_src = nullptr;
  Implement_VGF prev_dst = nullptr;
  for (unsigned i = 0; i < n; ++i) {
    VGF* h = handles[i];
    Implement_VGF src = h->_rep;
    if (src == nullptr || address(src) < low) continue;
    // Suppose the cursor is at 1000 and two handles share a value at 1400. The first moves it to
    // 1000, and the second still reads 1400, equal to prev_src, so it is just pointed at 1000. If
    // instead the same handle is listed twice, its second visit reads 1000, equal to prev_dst, and
    // the value is not copied again.
    if (prev_src != nullptr && (src == prev_src || src == prev_dst)) {
      h->_rep = prev_dst;
      continue;
    }
    prev_src = src;
    copy_fast_VGF(h);
    prev_dst = h->_rep;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Zones and allocation.

unsigned char* give_block_memory() {
  // A new zone is memory the heap keeps: it counts against the bound.
  Tov_memory_take(TOV_ZONE_SIZE);
  // Tests whether one more zone fits. A successful growth may have replaced range altogether, so
  // the zone's address is computed only afterwards.
  if ((range.used + 1) * TOV_ZONE_SIZE > range.bytes && !grow_reservation()) return nullptr;
  unsigned char* zone = range.base + range.used * TOV_ZONE_SIZE;
  // Zones do not end on page boundaries, so access is opened up to the end of the page holding the
  // zone's last byte. With pages of 4096 bytes, the first zone opens 1,003,520 bytes and the
  // second extends this to 2,002,944, its first 3,520 bytes being accessible already.
  const size_t need = whole_pages((range.used + 1) * TOV_ZONE_SIZE);
  if (need > range.committed) {
    if (mprotect(range.base + range.committed, need - range.committed, PROT_READ | PROT_WRITE) != 0) return nullptr;
    range.committed = need;
  }
  // Counted only once the zone is accessible, so after a refused mprotect the next call tries the
  // same zone again.
  ++range.used;
  return zone;
}

size_t coef_heap_reserved_bytes() { return zones_reserved() * TOV_ZONE_SIZE; }

void init_Implement_VGF() {
  if (tov_bignum_heap.all_garbages == nullptr) tov_bignum_heap.all_garbages = new_zone_table();
  if (tov_bignum_heap2.all_garbages == nullptr) tov_bignum_heap2.all_garbages = new_zone_table();
}

// Reached when the inline allocator finds no room or no zone. Since size is below TOV_ZONE_SIZE
// past the first test, a freshly entered zone satisfies the request, and the loop allocates on its
// second pass at the latest.
Implement_VGF alloc_Implement_VGF_slow(size_t size) {
  if (size >= TOV_ZONE_SIZE) return big_request(size);
  Coef_Heap& h = tov_bignum_heap;
  if (h.all_garbages == nullptr) init_Implement_VGF();
  for (;;) {
    // The comparison is strict, so a request for exactly the bytes left moves on to the next zone:
    // with 400 bytes left, a request for 396 fits, while one for 400 abandons the zone and adds
    // 400 to lost_bignum.
    if (h.tas != nullptr && size < static_cast<size_t>(h.bot - h.tas)) {
      unsigned char* r = h.tas;
      h.tas += size;
      return reinterpret_cast<Implement_VGF>(r);
    }
    if (h.tas != nullptr) h.lost_bignum += static_cast<unsigned>(h.bot - h.tas);
    if (!enter_next_zone(h, true))
      Fatal("Pas assez de memoire pour les entiers (%d,%d)!\n", static_cast<int>(size), h.cur_garbages);
    h.bot = h.tas + TOV_ZONE_SIZE;
  }
}

// Works like the slow path of the main heap, but without the count of lost bytes and without the
// checks on address order and on reaching the limit.
Implement_VGF alloc_Implement_VGF_2(size_t size) {
  if (size >= TOV_ZONE_SIZE) return big_request(size);
  Coef_Heap& h = tov_bignum_heap2;
  if (h.all_garbages == nullptr) init_Implement_VGF();
  for (;;) {
    if (h.tas != nullptr && size < static_cast<size_t>(h.bot - h.tas)) {
      unsigned char* r = h.tas;
      h.tas += size;
      return reinterpret_cast<Implement_VGF>(r);
    }
    if (!enter_next_zone(h, false)) Fatal("Pas assez de memoire dans l'initialisation de la zone2!\n");
    h.bot = h.tas + TOV_ZONE_SIZE;
  }
}

// Empties the second heap in one step by going back to the start of its first zone. The other
// zones stay in the table and are entered again as the heap refills, so values allocated there
// before must no longer be used.
void reset_zone2() {
  Coef_Heap& h = tov_bignum_heap2;
  if (h.max_garbages < 1) return;
  h.tas = zone_start(h, 0);
  h.bot = h.tas + TOV_ZONE_SIZE;
  h.cur_garbages = 1;
}

void swap_zone() {
  std::swap(tov_bignum_heap, tov_bignum_heap2);
  // The count of lost bytes belongs to the main heap only.
  std::swap(tov_bignum_heap.lost_bignum, tov_bignum_heap2.lost_bignum);
}

// ---------------------------------------------------------------------------
// Marks and states.

void save_tov_state_VGF(Garbage_State* state) {
  const Coef_Heap& h = tov_bignum_heap;
  state->_cur_garbages = h.cur_garbages;
  state->_lost_bignum = h.lost_bignum;
  state->_bignum_tas = h.tas;
  state->_bot_bignum_tas = h.bot;
}

// Everything allocated since the mark is given up, yet its bytes stay intact until the next
// allocation. That interval is when the compactor must run on the values to be kept.
void restore_tov_state_VGF(const Garbage_State* state) {
  Coef_Heap& h = tov_bignum_heap;
  h.cur_garbages = state->_cur_garbages;
  h.lost_bignum = state->_lost_bignum;
  h.tas = state->_bignum_tas;
  h.bot = state->_bot_bignum_tas;
}

void export_save_tov_state(Garbage_State& state) { save_tov_state_VGF(&state); }
void export_restore_tov_state(Garbage_State& state) { restore_tov_state_VGF(&state); }

void full_save_tov_state_VGF(Garbage_State* state) { *state = state_of(tov_bignum_heap); }
void full_restore_tov_state_VGF(const Garbage_State* state) { set_from(tov_bignum_heap, *state); }

// Makes the caller's heap the main one and leaves the former main heap in state; a second call
// with the same state undoes it. Only the pointer to the zone table is exchanged, so the table
// must outlive its use by either side.
void swap_with_State(Garbage_State& state) {
  const Garbage_State mine = state_of(tov_bignum_heap);
  set_from(tov_bignum_heap, state);
  state = mine;
}

// Empties a saved heap but keeps its table, limit and max_garbages. With a null top and an index
// of 0, the first allocation after it is swapped in enters zone 0 again.
void restore_State(Garbage_State& state) {
  state._cur_garbages = 0;
  state._lost_bignum = 0;
  state._bignum_tas = nullptr;
  state._bot_bignum_tas = nullptr;
}

bool is_reset_state_VGF() { return tov_bignum_heap.tas == nullptr; }

// Gives the main heap the zones that state holds but does not use, as far as the table limit
// allows. They are taken from the end of state's table, so its zones in use keep their slots: with
// max 5 and cur 2, slots 4, 3 and 2 move. A count of zero or less moves nothing.
void tranfert_free_State(Garbage_State& state) {
  Coef_Heap& h = tov_bignum_heap;
  const int spare = state._max_garbages - state._cur_garbages;
  const int room = static_cast<int>(h.limit_garbages) - h.max_garbages;
  const int count = std::min(spare, room);
  for (int i = 0; i < count; ++i) h.all_garbages[h.max_garbages++] = state._all_garbages[--state._max_garbages];
}

// Prepares an empty heap without zones; its first allocation, once swapped in, requests one from
// give_block_memory. The table belongs to the caller and needs room for limit entries. Here size
// serves only for the message.
void creat_alloc_Implement_VGF(unsigned limit, unsigned size, Implement_VGF* table, Garbage_State& state) {
  state = Garbage_State{};
  state._limit_garbages = limit;
  state._all_garbages = table;
  Output("\n*** Creat Memory (VGF) ");
  Date();
  Output(" %u alloc:%u\n", static_cast<unsigned>(tov_bignum_heap.cur_garbages), size);
}

void creat_alloc_Implement_VGF(unsigned limit, unsigned size, Implement_VGF* table, Garbage_State& state, void* zone) {
  if (size < TOV_ZONE_SIZE) Fatal("You must give a zone of at least %u bytes\n", TOV_ZONE_SIZE);
  state = Garbage_State{};
  state._limit_garbages = limit;
  state._all_garbages = table;
  table[0] = static_cast<Implement_VGF>(zone);
  // The given zone is entered in the table as obtained but not in use, so the first allocation
  // takes it as a kept zone. Its use stops after TOV_ZONE_SIZE bytes, even if it is larger.
  state._max_garbages = 1;
  Output("\n*** Creat Memory with zone %lx (VGF) ", hex(zone));
  Date();
  Output(" %u alloc:%u\n", static_cast<unsigned>(tov_bignum_heap.cur_garbages), size);
}

void creat_alloc_Implement_VGF(unsigned k, unsigned limit, unsigned size, Implement_VGF* table, Garbage_State& state,
                               void* zone) {
  // Testing k for zero first also protects the remainder and the division below.
  if (k == 0 || k > limit) Fatal("In creat_alloc_Implement_VGF %u zones do not fit a table of %u\n", k, limit);
  if (size % k != 0) Fatal("In creat_alloc_Implement_VGF %u must be a product of %u\n", size, k);
  // Each zone gets an equal share, and the zones start that far apart. For 4,000,000 bytes and k =
  // 2 they start at offsets 0 and 2,000,000, and allocation uses the first 1,000,000 bytes of
  // each.
  const unsigned each = size / k;
  if (each < TOV_ZONE_SIZE) Fatal("You must give a zone of at least %u*%u bytes\n", k, TOV_ZONE_SIZE);
  state = Garbage_State{};
  state._limit_garbages = limit;
  state._all_garbages = table;
  for (unsigned i = 0; i < k; ++i)
    table[i] = reinterpret_cast<Implement_VGF>(static_cast<unsigned char*>(zone) + i * each);
  state._max_garbages = static_cast<int>(k);
  Output("\n*** Creat Memory with %u zone %lx (VGF) ", k, hex(zone));
  Date();
  Output(" %u alloc:%u\n", static_cast<unsigned>(tov_bignum_heap.cur_garbages), each);
}

// ---------------------------------------------------------------------------
// Compaction.

void compacteur_glissant(unsigned n, VGF** handles, Boolean) {
  if (n == 0) return;
  slide(n, handles);
  ++count_glisser_VGF;
}

void other_compacteur_glissant(unsigned n, VGF** handles) {
  if (n > 0) slide(n, handles);
}

void compacteur_glissant_dbl(unsigned n, VGF** handles) {
  if (n > 0) slide(n, handles);
}

void compacteur_glissant_zone2(unsigned n, VGF**) {
  if (n > 0) Fatal("copy2_fast_VGF not implemented\n");
}

unsigned Nb_glisser_VGF() { return count_glisser_VGF; }

// ---------------------------------------------------------------------------
// Diagnostics.

void how_much_BigNum_VGF() {
  const Coef_Heap& h = tov_bignum_heap;
  const unsigned long rest = h.tas != nullptr ? static_cast<unsigned long>(h.bot - h.tas) : 0;
  // Adds the ends of abandoned zones and the rest of the current one to the size_of_vectors term.
  // The message splits the sum into whole zones and a remainder: with 5 zones obtained, 3 in use
  // and 1,200,000 such bytes, it reports 3 zones + 200000.
  const unsigned long free_bytes = 12ul * size_of_vectors + h.lost_bignum + rest;
  Output("BIGNUMS(VGF): nb garbages= %d, taille tov= %d, libre = %d tov + %d\n", h.max_garbages,
         static_cast<int>(TOV_ZONE_SIZE),
         static_cast<int>(h.max_garbages - h.cur_garbages + free_bytes / TOV_ZONE_SIZE),
         static_cast<int>(free_bytes % TOV_ZONE_SIZE));
}

void info_tov_state_VGF() {
  const Coef_Heap& h = tov_bignum_heap;
  Output(
      "limit_garbages: %d cur_garbages: %d, lost_bignum=%u, tov_bignum_tas=%lx, bot_bignum_tas=%lx "
      "max_garbages: %d all_garbages: %lx \n",
      static_cast<int>(h.limit_garbages), h.cur_garbages, h.lost_bignum, hex(h.tas), hex(h.bot), h.max_garbages,
      hex(h.all_garbages));
  print_zones(h.cur_garbages, h.max_garbages, h.all_garbages);
}

void info_tov_state_VGF(const Garbage_State& s) {
  Output(
      "limit_garbages: %d cur_garbages: %d, lost_bignum=%u, tov_bignum_tas=%lx, bot_bignum_tas=%lx "
      "max_garbages: %d all_garbages: %lx\n",
      static_cast<int>(s._limit_garbages), s._cur_garbages, s._lost_bignum, hex(s._bignum_tas), hex(s._bot_bignum_tas),
      s._max_garbages, hex(s._all_garbages));
  print_zones(s._cur_garbages, s._max_garbages, s._all_garbages);
}

// Reports how far the top has moved since the previous call, marking a downward move with
// asterisks. The first call has nothing to compare with and only records the position.
void info_GC_VGF() {
  static bool first = true;
  static std::uintptr_t previous = 0;
  const std::uintptr_t now = address(tov_bignum_heap.tas);
  if (!first) {
    const long change = static_cast<long>(now - previous);
    Stderr(change < 0 ? "*** tov_bignum_tas=%lx --> %ld ***\n" : "tov_bignum_tas=%lx --> %ld\n",
           static_cast<unsigned long>(now), change);
  }
  first = false;
  previous = now;
}

void Tov_rechercher_pointer(const void* p) {
  if (p == nullptr) {
    Stderr("\n find nil pointer !\n");
    return;
  }
  for (const Coef_Heap* h : {&tov_bignum_heap, &tov_bignum_heap2}) {
    // Goes up to max_garbages, so a pointer into a kept zone that is not in use is reported too.
    // Blocks made by big_request are in no table and are not found; then only the closing line
    // with the two heap ids appears.
    for (int i = 0; i < h->max_garbages; ++i) {
      const std::uintptr_t start = address(h->all_garbages[i]);
      if (address(p) >= start && address(p) < start + TOV_ZONE_SIZE)
        Stderr("\nfind pointer in zone Z%d at slot %d ", h->cur_id, i + 1);
    }
  }
  Stderr(" [Z%d Z%d]\n", tov_bignum_heap.cur_id, tov_bignum_heap2.cur_id);
}

void force_tozero_heap() {
  Coef_Heap& h = tov_bignum_heap;
  Stderr("Set %d bytes to 0!\n", h.tas != nullptr ? static_cast<int>(h.bot - h.tas) : 0);
  zero_rest_of_zone(h);
}

// Clears the memory the main heap holds beyond its cursor, namely the rest of the current zone and
// all kept zones after it. Values below the cursor are untouched, but values still waiting to be
// slid down after a restore would be wiped.
void debug_Zone_VGF() {
  Coef_Heap& h = tov_bignum_heap;
  Output("debug_Zone_VGF\n");
  zero_rest_of_zone(h);
  for (int i = h.cur_garbages; i < h.max_garbages; ++i) std::memset(zone_start(h, i), 0, TOV_ZONE_SIZE);
}
