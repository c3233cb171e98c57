// Engine memory zones and the accounted allocator.
#include "zones.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "messages.h"
#include "platform/big_blocks.h"

namespace quarn {
// Serves engine memory by bumping a pointer through large chunks, with three zones whose slot 0 is
// the one QUARN(alloc) uses. Swapping exchanges whole slots, so existing pointers stay valid and
// only the target of new requests changes. Restoring a mark lowers the bump pointer and the count
// of chunks in use but keeps the chunks as spares, which the zone reuses first and other zones may
// take over. Chunks, tables and huge blocks come from QUARN(xmalloc_spec), which either calls the
// system allocator or cuts pieces from big blocks.
inline namespace QUARN_NS {

ZoneSlot zone_slots[3] = {
    {nullptr, 0, 0, kLimitGarbages, nullptr, nullptr, 1, nullptr},
    {nullptr, 0, 0, kLimitGarbages, nullptr, nullptr, 2, nullptr},
    {nullptr, 0, 0, kLimitGarbages, nullptr, nullptr, 3, nullptr},
};
UI32 total_allocated = 0;
UI32 count_Quarn_xmalloc = 0;
double kind_allocated[10];
// Chunk ends are computed from this value wherever a chunk is examined, so it must not change once
// a chunk has been obtained.
std::size_t zone_chunk_size = kDefaultChunkSize;
void* (*zone_system_malloc)(std::size_t) = std::malloc;
void (*zone_system_free)(void*) = std::free;

namespace {

constexpr std::size_t kHugeHeader = 16;  // keeps the block's alignment

// Big-block mode of the accounted allocator.
bool xmalloc_initialised = false;
bool big_mode = false;
Big_Blocks big_blocks{1, 0, {}, {}};

// Kilobytes are truncated per request: 15000000 bytes add 14648, and a request under 1024 bytes
// adds nothing but is still counted.
void account(std::size_t n, int kind) {
  count_Quarn_xmalloc++;
  total_allocated += (UI32)(n / 1024);
  if (kind >= 0 && kind < 10) kind_allocated[kind] += (double)(n / 1024);
}

// Runs at the first accounted request, so the choice of big-block mode is fixed from then on. The
// first big block is taken here and charged to kind 0.
void init_xmalloc() {
  xmalloc_initialised = true;
  for (double& k : kind_allocated) k = 0;
  if (big_memory_requested()) {
    QUARN(Stderr)("Use Big Memory !\n");
    big_mode = true;
    if (!add_big_block(big_blocks, zone_system_malloc)) QUARN(Fatal)("fail to init QUARN(xmalloc)\n");
    total_allocated += (UI32)(kBigBlockSize / 1024);
    kind_allocated[0] += (double)(kBigBlockSize / 1024);
  }
}

// Big blocks are accounted whole, when they are taken, and every piece is
// counted as a request.
void* big_alloc(std::size_t n, int kind) {
  Big_Block_Piece piece = take_big_piece(big_blocks, n, zone_system_malloc);
  if (piece.status == Big_Block_Status::no_more_blocks)
    QUARN(Fatal)("Maximum of big allocation is %u\n", kMaxBigBlocks);
  if (piece.status == Big_Block_Status::too_big)
    QUARN(Fatal)("%u is too big (limit is %u)\n", (unsigned)n, (unsigned)kBigBlockSize);
  if (!piece.p) return nullptr;
  // The whole block is charged to the kind of the request that opened it; later pieces add no
  // kilobytes.
  if (piece.opened) {
    total_allocated += (UI32)(kBigBlockSize / 1024);
    if (kind >= 0 && kind < 10) kind_allocated[kind] += (double)(kBigBlockSize / 1024);
  }
  count_Quarn_xmalloc++;
  return piece.p;
}

[[noreturn]] void chunk_refused(std::size_t n) {
  zone_slots[0].bot_bignum_tas = nullptr;
  see_state();
  QUARN(Fatal)("Pas assez de memoire pour alloc (%d,%d)!\n", (int)n, zone_slots[0].cur_garbages);
}

// Opens a chunk for the current zone: a spare one of its own, else the last
// spare one of the zone in slot 2, then of slot 3, else a new one.
char* open_chunk(std::size_t n) {
  // Past the first test the zone has no spare left, so cur_garbages equals max_garbages and the
  // table entry at that index is free to write.
  ZoneSlot& z = zone_slots[0];
  if (z.cur_garbages < z.max_garbages) return z.all_garbages[z.cur_garbages++];
  for (int giver = 1; giver <= 2; giver++) {
    ZoneSlot& g = zone_slots[giver];
    if (g.all_garbages && g.cur_garbages < g.max_garbages) {
      // The giver's last chunk is beyond its chunks in use, and lowering max_garbages removes it
      // from that table, so a chunk has one owner at a time.
      char* c = g.all_garbages[--g.max_garbages];
      z.all_garbages[z.cur_garbages++] = c;
      z.max_garbages = z.cur_garbages;
      if ((UI32)z.cur_garbages >= z.limit_garbages)
        QUARN(Fatal)("Limit for allocations (%d-->%d): %u in $ !\n", g.cur_id_garbage, z.cur_id_garbage,
                     z.limit_garbages);
      return c;
    }
  }
  if ((UI32)z.cur_garbages >= z.limit_garbages) chunk_refused(n);
  char* c = static_cast<char*>(QUARN(xmalloc_spec)(zone_chunk_size, 1));
  if (!c) chunk_refused(n);
  z.all_garbages[z.cur_garbages++] = c;
  z.max_garbages = z.cur_garbages;
  // Reaching the limit is fatal at once, so the next call never writes past the table: with 1000
  // entries, 999 chunks can be in use.
  if ((UI32)z.cur_garbages >= z.limit_garbages) QUARN(Fatal)("Limit for allocations: %u in $ !\n", z.limit_garbages);
  return c;
}

}  // namespace

bool zone_tables_exist() { return zone_slots[0].all_garbages != nullptr; }

void zone_allocate_tables() {
  // The three tables are made together, so testing the current slot answers for all of them,
  // whatever swaps took place.
  if (zone_tables_exist()) return;
  for (ZoneSlot& z : zone_slots) {
    z.all_garbages = static_cast<char**>(QUARN(xmalloc_spec)(kLimitGarbages * sizeof(char*), 3));
    if (!z.all_garbages) QUARN(Fatal)("Pas assez de memoire pour alloc (%d,%d)!\n", 4000, 0);
    std::memset(z.all_garbages, 0, kLimitGarbages * sizeof(char*));
  }
}

void zone_rewind_all() {
  for (ZoneSlot& z : zone_slots) {
    // Nothing of a zone outlives a rewind: its huge blocks go back to the
    // system (in big-block mode they are slices of big blocks, kept).
    while (char* b = z.huge_blocks) {
      // The link to the next block lies in the block's first word and must be read before the
      // block is freed.
      std::memcpy(&z.huge_blocks, b, sizeof(char*));
      if (!big_mode) zone_system_free(b);
    }
  }
  // Tested only after the huge blocks, because a huge request can be served before the tables
  // exist.
  if (!zone_tables_exist()) return;
  for (ZoneSlot& z : zone_slots) {
    z.cur_garbages = 0;
    z.bignum_tas = nullptr;
    z.bot_bignum_tas = nullptr;
  }
}

namespace {
// The whole pages of [from, to) go back to the system.
void give_back_pages(char* from, char* to) {
  static const std::uintptr_t page = (std::uintptr_t)sysconf(_SC_PAGESIZE);
  std::uintptr_t a = ((std::uintptr_t)from + page - 1) & ~(page - 1);
  std::uintptr_t e = (std::uintptr_t)to & ~(page - 1);
  if (e > a) madvise((void*)a, e - a, MADV_DONTNEED);
}
}  // namespace

void zone_give_back_unused_in(int slot) {
  ZoneSlot& z = zone_slots[slot];
  if (!z.all_garbages) return;
  if (z.cur_garbages > 0 && z.bignum_tas) give_back_pages(z.bignum_tas, z.bot_bignum_tas);
  // Chunks from cur_garbages on are spares, so they are released in full.
  for (I32 c = z.cur_garbages; c < z.max_garbages; c++)
    give_back_pages(z.all_garbages[c], z.all_garbages[c] + zone_chunk_size);
}

void zone_give_back_unused() {
  for (int slot = 0; slot < 3; slot++) zone_give_back_unused_in(slot);
}

void* QUARN(alloc)(std::size_t n) {
  if (n >= zone_chunk_size) {
    QUARN(Output)("#C %u >= %u !!\n", (unsigned)n, (unsigned)zone_chunk_size);
    // Chained to the current zone by a header of its own, so that the next
    // rewind gives it back instead of losing it.
    char* p = static_cast<char*>(QUARN(xmalloc_spec)(n + kHugeHeader, 1));
    if (!p) {
      see_state();
      QUARN(Fatal)("Pas assez de memoire pour *UN* alloc (%u)!\n", (unsigned)n);
    }
    std::memcpy(p, &zone_slots[0].huge_blocks, sizeof(char*));
    zone_slots[0].huge_blocks = p;
    return p + kHugeHeader;
  }
  // Every object is aligned for what it holds.
  n = zone_round(n);
  // Rounding can pass the end when the chunk size is not a multiple of 8: with chunks of 1003
  // bytes, 1001 rounds to 1008 and is cut to 1003.
  if (n > zone_chunk_size) n = zone_chunk_size;
  ZoneSlot& z = zone_slots[0];
  // The comparison is strict: with 24 bytes left, a request for 24 opens another chunk and the
  // rest of this one stays unused until a mark in it is restored.
  if (z.bignum_tas && (std::size_t)(z.bot_bignum_tas - z.bignum_tas) > n) {
    char* p = z.bignum_tas;
    z.bignum_tas += n;
    return p;
  }
  if (!z.all_garbages) zone_allocate_tables();
  char* c = open_chunk(n);
  z.bignum_tas = c + n;
  z.bot_bignum_tas = c + zone_chunk_size;
  return c;
}

// Call it after the mark is restored and before anything new is allocated, since the bump pointer
// is what separates kept from released.
SlideKey slide_key(const void* p) {
  const ZoneSlot& z = zone_slots[0];
  const char* q = static_cast<const char*>(p);
  SlideKey k{0, 0, (std::uintptr_t)p};
  if (!z.all_garbages) return k;
  // Most survivors lie in the open chunk, just above the mark.
  if (z.bignum_tas && q >= z.bignum_tas && q < z.bot_bignum_tas) {
    k.released = 1;
    k.chunk = z.cur_garbages - 1;
    return k;
  }
  // Starts at the open chunk, because earlier ones lie wholly below the mark, and runs through the
  // spares, where released objects still lie.
  for (I32 c = z.cur_garbages > 0 ? z.cur_garbages - 1 : 0; c < z.max_garbages; c++) {
    const char* start = z.all_garbages[c];
    if (q < start || q >= start + zone_chunk_size) continue;
    if (c == z.cur_garbages - 1 && z.bignum_tas && q < z.bignum_tas) return k;
    k.released = 1;
    k.chunk = c;
    return k;
  }
  return k;
}

// Returns an address that is a multiple of 16. The 16 spare bytes cover the shift, at most 15:
// from 1000 the result is 1008.
void* QUARN(alloc64)(std::size_t n) {
  std::size_t total = n + (n % 8 ? 4 : 0) + 16;
  std::uintptr_t p = (std::uintptr_t)QUARN(alloc)(total);
  return (void*)((p + 15) & ~std::uintptr_t(15));
}

// Shrinks the latest object of the current zone's open chunk by moving the bump pointer; the
// pointer argument is ignored. Sizes are rounded as in QUARN(alloc): going from 100 to 40 bytes
// frees 104 - 40 = 64.
void QUARN(realloca)(void*, std::size_t new_size, std::size_t old_size) {
  if (new_size > old_size) QUARN(Fatal)("Aie dans realloc ou erreur impossible !\n");
  zone_slots[0].bignum_tas -= zone_round(old_size);
  zone_slots[0].bignum_tas += zone_round(new_size);
}

namespace {
void save_slot(int i, GC_State* s) {
  s->cur_garbages = zone_slots[i].cur_garbages;
  s->unused1 = s->unused2 = 0;
  s->bignum_tas = zone_slots[i].bignum_tas;
  s->bot_bignum_tas = zone_slots[i].bot_bignum_tas;
}
// Leaves max_garbages and huge_blocks alone: chunks opened since the mark become spares, and huge
// blocks last until zone_rewind_all. A mark belongs to a zone but is restored by slot, so the same
// zone must be back in that slot.
void restore_slot(int i, const GC_State* s) {
  zone_slots[i].cur_garbages = s->cur_garbages;
  zone_slots[i].bignum_tas = s->bignum_tas;
  zone_slots[i].bot_bignum_tas = s->bot_bignum_tas;
}
}  // namespace

void QUARN(save_GC_state)(GC_State* s) { save_slot(0, s); }
void QUARN(restore_GC_state)(const GC_State* s) { restore_slot(0, s); }
void save_tov_state_z3(GC_State* s) { save_slot(2, s); }
void restore_tov_state_z3(const GC_State* s) { restore_slot(2, s); }
void save_tov_state_z2(GC_State* s) { save_slot(1, s); }
void restore_tov_state_z2(const GC_State* s) { restore_slot(1, s); }
void save_tov_state2(GC_State* s1, GC_State* s2) {
  save_slot(0, s1);
  save_slot(1, s2);
}
void restore_tov_state2(const GC_State* s1, const GC_State* s2) {
  restore_slot(0, s1);
  restore_slot(1, s2);
}
// Clears only the free end of the open chunk; spare chunks keep their old bytes.
void restore_destroy_tov_state(const GC_State* s) {
  restore_slot(0, s);
  ZoneSlot& z = zone_slots[0];
  if (z.bignum_tas && z.bot_bignum_tas > z.bignum_tas)
    std::memset(z.bignum_tas, 0, (std::size_t)(z.bot_bignum_tas - z.bignum_tas));
}

void QUARN(swap_zone)() { std::swap(zone_slots[0], zone_slots[1]); }
void swap_zone3() { std::swap(zone_slots[0], zone_slots[2]); }

void* QUARN(xmalloc_spec)(std::size_t n, int kind) {
  if (!xmalloc_initialised) init_xmalloc();
  if (big_mode) return big_alloc(n, kind);
  void* p = zone_system_malloc(n);
  account(n, kind);
  return p;
}

void* QUARN(xmalloc)(std::size_t n) { return QUARN(xmalloc_spec)(n, 0); }

// Plain malloc: neither cleared, nor accounted, nor sent through zone_system_malloc.
void* zmalloc(std::size_t n) { return std::malloc(n); }

bool zone_big_mode() { return big_mode; }

void see_state() {
  for (int i = 0; i < 3; i++) {
    const ZoneSlot& z = zone_slots[i];
    QUARN(Stderr)("Heap %d\n", i + 1);
    QUARN(Stderr)("  bignum_tas=%p  bot_bignum_tas=%p  cur_garbages=%d  max_garbages=%d\n", (void*)z.bignum_tas,
                  (void*)z.bot_bignum_tas, z.cur_garbages, z.max_garbages);
  }
  QUARN(Stderr)(" Total number of malloc: %u\n", count_Quarn_xmalloc);
}

// Searches only chunks in use, not spares or huge blocks. Chunk positions are printed from 1, and
// the last line gives the zone numbers in slot order.
void Quarn_rechercher_pointer(const void* p) {
  const char* q = static_cast<const char*>(p);
  for (const ZoneSlot& z : zone_slots) {
    if (!z.all_garbages || z.cur_garbages <= 0) continue;
    for (int c = 0; c < z.cur_garbages; c++) {
      const char* start = z.all_garbages[c];
      if (start && q >= start && q < start + zone_chunk_size)
        QUARN(Stderr)("find pointer in zone Z%d at slot %d ", z.cur_id_garbage, c + 1);
    }
  }
  QUARN(Stderr)(" [Z%d Z%d", zone_slots[0].cur_id_garbage, zone_slots[1].cur_id_garbage);
  QUARN(Stderr)(" Z%d", zone_slots[2].cur_id_garbage);
  QUARN(Stderr)("]\n");
}

}  // namespace QUARN_NS
}  // namespace quarn
