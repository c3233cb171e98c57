// The coefficient heap: zones, marks, release and sliding compaction.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "admin/files.h"
#include "kernel_support.h"
#include "src/kernel/coef_heap.h"
#include "src/kernel/vgf.h"

namespace {

// Addresses are compared as integers because C++ does not specify the order of pointers into
// unrelated memory, such as two zones.
std::uintptr_t addr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

class Heap_Test : public Kernel_Test {
 protected:
  void SetUp() override {
    Kernel_Test::SetUp();
    // These settings are global, so they are put back to known values before each test.
    want_offset_primes = 0;
    want_quiet = FALSE;
    set_VGF(3);
  }
  // A snapshot of the complete heap state, which tests take before and after an operation to
  // compare the two.
  static Garbage_State now() {
    Garbage_State s;
    full_save_tov_state_VGF(&s);
    return s;
  }
  // Bytes from the next free place, tas, to the end of the current zone, bot.
  static size_t left_in_zone() { return static_cast<size_t>(tov_bignum_heap.bot - tov_bignum_heap.tas); }
};

// Coefficients kept through a release, with the values they must keep.
struct Keeper {
  // The compactor rewrites value in place; n allows the expected number to be built again, and
  // before is the old address that the new one is checked against.
  VGF value;
  long n;
  Implement_VGF before;
};

TEST_F(Heap_Test, ReleaseAndCompactionKeepValuesAndMoveThemDown) {
  Garbage_State mark;
  save_tov_state_VGF(&mark);
  const int zones_at_mark = tov_bignum_heap.cur_garbages;
  // Enough temporaries to fill several zones, one in 97 kept.
  std::vector<Keeper> kept;
  for (long i = 0; i < 400000; ++i) {
    VGF v = cVGF(i * 7919 - 3);
    if (i % 97 == 0) kept.push_back({v, i * 7919 - 3, v._rep});
  }
  // The survivors must be spread over several zones, or the compaction would never have to cross
  // from one to another.
  ASSERT_GE(tov_bignum_heap.cur_garbages, zones_at_mark + 3);
  const unsigned compactions = Nb_glisser_VGF();

  // Releasing moves the allocation pointer back to the mark but leaves the contents above it
  // readable. Nothing may be allocated between this and the compaction, or kept values would be
  // overwritten.
  restore_tov_state_VGF(&mark);
  EXPECT_EQ(tov_bignum_heap.tas, mark._bignum_tas);
  // The handles point into kept, which must not grow from here on: a reallocation would leave them
  // dangling.
  std::vector<VGF*> handles;
  // Given in a shuffled order: the compactor sorts them by address.
  for (size_t i = 0; i < kept.size(); i += 2) handles.push_back(&kept[i].value);
  for (size_t i = 1; i < kept.size(); i += 2) handles.push_back(&kept[i].value);
  compacteur_glissant(static_cast<unsigned>(handles.size()), handles.data(), FALSE);
  EXPECT_EQ(Nb_glisser_VGF(), compactions + 1);

  std::uintptr_t previous = 0;
  for (const Keeper& k : kept) {
    const std::uintptr_t a = addr(k.value._rep);
    EXPECT_LE(a, addr(k.before));
    EXPECT_GE(a, addr(mark._bignum_tas));
    EXPECT_GT(a, previous);  // packed in the order of their old places
    previous = a;
    // The comparison value is itself allocated above the packed survivors, so it does not disturb
    // them, but it does count towards the zone bound checked at the end.
    EXPECT_TRUE(comp_EQ(k.value, cVGF(k.n))) << k.n;
  }
  // Packed from the mark on: the survivors fill the first zone(s) only.
  EXPECT_LE(tov_bignum_heap.cur_garbages, zones_at_mark + 1);
}

TEST_F(Heap_Test, SharedValuesAndValuesBelowTheTopSurviveCompaction) {
  const VGF old = cVGF(-42);  // allocated before the mark: stays in place
  Garbage_State mark;
  save_tov_state_VGF(&mark);
  // These temporaries, and those between the kept values, leave gaps that force the survivors to
  // move.
  for (int i = 0; i < 1000; ++i) cVGF(i);
  VGF a = cVGF(11), b = a, c = cVGF(12);  // a and b share one value
  for (int i = 0; i < 1000; ++i) cVGF(i);
  VGF d = cVGF(13);
  VGF old_copy = old;
  restore_tov_state_VGF(&mark);
  // Six handles for four values. A value reached through two handles must be moved once and both
  // handles must follow it, and old_copy points below the mark and must not be touched.
  VGF* handles[] = {&d, &a, &old_copy, &c, &b, &d};  // d given twice
  compacteur_glissant(6, handles, FALSE);
  EXPECT_EQ(old_copy._rep, old._rep);
  EXPECT_EQ(a._rep, b._rep);
  EXPECT_TRUE(comp_EQ(a, cVGF(11)));
  EXPECT_TRUE(comp_EQ(c, cVGF(12)));
  EXPECT_TRUE(comp_EQ(d, cVGF(13)));
  EXPECT_TRUE(comp_EQ(old, cVGF(-42)));
  // The value shared by a and b has the lowest old address above the mark, so it lands exactly on
  // the mark.
  EXPECT_EQ(addr(a._rep), addr(mark._bignum_tas));

  other_compacteur_glissant(0, nullptr);
  compacteur_glissant_dbl(0, nullptr);
  // This variant is fatal as soon as there is a handle to move; with a count of zero it returns
  // quietly.
  EXPECT_EQ(fatal_of([&] { compacteur_glissant_zone2(1, handles); }), "copy2_fast_VGF not implemented\n");
  compacteur_glissant_zone2(0, handles);
}

TEST_F(Heap_Test, ARequestThatExactlyFillsAZoneOpensTheNext) {
  cVGF(1);
  // Leave exactly 8 bytes in the zone.
  if (left_in_zone() <= 8) cVGF(1), cVGF(1);
  ASSERT_GT(left_in_zone(), 8u);
  // Takes all but 8 bytes, whatever was left, so the boundary can be tested with exact numbers.
  alloc_Implement_VGF(left_in_zone() - 8);
  ASSERT_EQ(left_in_zone(), 8u);
  const Garbage_State before = now();
  // 4 bytes fit; then exactly 4 are left, and 4 more would fill the zone.
  Implement_VGF fits = alloc_Implement_VGF(4);
  EXPECT_EQ(addr(fits), addr(before._bignum_tas));
  // A request must be smaller than what is left, not equal to it: 4 of 8 bytes fitted, but 4 of
  // the remaining 4 do not. The 4 bytes given up are added to the lost count.
  Implement_VGF next = alloc_Implement_VGF(4);
  const Garbage_State after = now();
  EXPECT_EQ(after._cur_garbages, before._cur_garbages + 1);
  // The zone count starts at 1 for the first zone, so the current zone has index count - 1.
  EXPECT_EQ(addr(next), addr(after._all_garbages[after._cur_garbages - 1]));
  EXPECT_EQ(after._lost_bignum, before._lost_bignum + 4);
  EXPECT_EQ(after._bot_bignum_tas - reinterpret_cast<unsigned char*>(next), static_cast<long>(TOV_ZONE_SIZE));
}

TEST_F(Heap_Test, ZonesAscendAndKeptZonesAreEnteredAgain) {
  Garbage_State mark;
  save_tov_state_VGF(&mark);
  // Beyond the zones kept so far, so that new ones are taken.
  const int kept_zones = tov_bignum_heap.max_garbages;
  long count = 0;
  while (tov_bignum_heap.max_garbages < kept_zones + 2) cVGF(count++);
  // max_garbages counts the zones owned and cur_garbages those in use, so the release below lowers
  // only the second.
  const Garbage_State s = now();
  for (int i = 1; i < s._max_garbages; ++i) EXPECT_GT(addr(s._all_garbages[i]), addr(s._all_garbages[i - 1]));
  EXPECT_NE(log().find(">>> Extend Memory (VGF) "), std::string::npos);

  restore_tov_state_VGF(&mark);
  // The same values in the same order need the same room, so the heap must end at the same place
  // without taking a zone.
  for (long i = 0; i < count; ++i) cVGF(i);
  const Garbage_State again = now();
  EXPECT_EQ(again._max_garbages, s._max_garbages);  // no new zone
  EXPECT_EQ(again._bignum_tas, s._bignum_tas);
  // This relies on log() returning only what was written since the previous call, as the message
  // was present above.
  EXPECT_EQ(log().find(">>> Extend Memory"), std::string::npos);
}

// Zones come in increasing address order while the address space reserved
// for them grows with them: 200 zones more in this process, across several
// extensions of the reservation, leave it far below the 20,000 zones of
// both tables.
TEST_F(Heap_Test, TheReservationGrowsWithTheZonesAndKeepsThemAscending) {
  unsigned char* previous = give_block_memory();
  ASSERT_NE(previous, nullptr);
  for (int i = 0; i < 200; ++i) {
    unsigned char* z = give_block_memory();
    ASSERT_NE(z, nullptr);
    ASSERT_GE(addr(z), addr(previous) + TOV_ZONE_SIZE) << i;
    z[0] = z[TOV_ZONE_SIZE - 1] = 1;  // usable from end to end
    previous = z;
  }
  EXPECT_LT(coef_heap_reserved_bytes(), 1000u * TOV_ZONE_SIZE);
}

// A new zone is memory the heap keeps: it counts against the library's
// memory bound, and a heap that would pass it ends with the bound's error
// (a change of ordering whose products fill zone after zone).
TEST_F(Heap_Test, NewZonesCountAgainstTheMemoryBound) {
  const size_t before = Tov_memory_taken();
  ASSERT_NE(give_block_memory(), nullptr);
  EXPECT_EQ(Tov_memory_taken(), before + TOV_ZONE_SIZE);
  set_Tov_memory_bound(Tov_memory_taken() + 3 * size_t{TOV_ZONE_SIZE});
  const std::string fatal = fatal_of([] {
    for (int i = 0; i < 10; ++i) give_block_memory();
  });
  set_Tov_memory_bound(0);
  EXPECT_NE(fatal.find("Memory bound reached"), std::string::npos) << fatal;
}

// In a fresh process under an address-space limit: the first coefficient
// reserves address space for a few zones only, so that the rest of the
// limit stays for the others (here one allocation of 1.5 GB, under a limit
// of what the process has plus 2 GB).
TEST(Heap_Fresh, TheFirstCoefficientLeavesTheAddressSpaceToOthers) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    unsigned long vm_kb = 0;
    while (std::getline(status, line))
      if (line.rfind("VmSize:", 0) == 0) vm_kb = std::stoul(line.substr(7));
    rlimit lim{(vm_kb << 10) + (2ul << 30), (vm_kb << 10) + (2ul << 30)};
    if (vm_kb == 0 || setrlimit(RLIMIT_AS, &lim) != 0) std::exit(2);
    Tov_set_library_mode(true);
    set_VGF(2);
    cVGF(12345);
    void* p = std::malloc(3ul << 29);
    std::exit(p != nullptr ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Heap_Test, RequestsOfAZoneOrMoreBypassTheZones) {
  const Garbage_State before = now();
  Implement_VGF big = alloc_Implement_VGF(TOV_ZONE_SIZE);
  ASSERT_NE(big, nullptr);
  // Writes the last 4-byte word, index 1000000/4 - 1 = 249999, to show that the full length is
  // usable.
  big[TOV_ZONE_SIZE / 4 - 1] = 1;
  EXPECT_EQ(now()._bignum_tas, before._bignum_tas);
  EXPECT_NE(log().find("#C Warning: 1000000 >= 1000000 !!\n"), std::string::npos);
}

TEST_F(Heap_Test, StatesOfTheirOwnAndTheirErrors) {
  // Static because the state, and for a while the heap's zone list, point into it.
  alignas(16) static unsigned char block[2 * TOV_ZONE_SIZE];
  Implement_VGF table[4];
  Garbage_State mine;
  // The refusals differ: 999999 is one byte short of a zone, 2000000 does not divide by 3, and
  // 2000000/4 = 500000 is less than a zone.
  EXPECT_EQ(fatal_of([&] { creat_alloc_Implement_VGF(4, 999999, table, mine, block); }),
            "You must give a zone of at least 1000000 bytes\n");
  EXPECT_EQ(fatal_of([&] { creat_alloc_Implement_VGF(3, 4, 2000000, table, mine, block); }),
            "In creat_alloc_Implement_VGF 2000000 must be a product of 3\n");
  EXPECT_EQ(fatal_of([&] { creat_alloc_Implement_VGF(4, 4, 2000000, table, mine, block); }),
            "You must give a zone of at least 4*1000000 bytes\n");

  creat_alloc_Implement_VGF(2, 4, 2000000, table, mine, block);
  EXPECT_EQ(mine._max_garbages, 2);
  EXPECT_NE(log().find("*** Creat Memory with 2 zone "), std::string::npos);
  // The heap now runs on this state while its own is parked in mine. The second swap must follow
  // before anything else uses the heap.
  swap_with_State(mine);
  EXPECT_TRUE(is_reset_state_VGF());
  Implement_VGF in_mine = alloc_Implement_VGF(12);
  EXPECT_EQ(addr(in_mine), addr(block));
  swap_with_State(mine);
  EXPECT_FALSE(is_reset_state_VGF());
  // The 12 bytes allocated while swapped in stay recorded in this state, not in the heap.
  EXPECT_EQ(mine._bignum_tas, block + 12);

  // Resets the use of the state but keeps its two zones, which the transfer below then hands over.
  restore_State(mine);
  EXPECT_EQ(mine._cur_garbages, 0);
  EXPECT_EQ(mine._bignum_tas, nullptr);
  EXPECT_EQ(mine._max_garbages, 2);

  // The state's two unused zones go to the end of the heap's list.
  const int max_before = tov_bignum_heap.max_garbages;
  tranfert_free_State(mine);
  EXPECT_EQ(mine._max_garbages, 0);
  EXPECT_EQ(tov_bignum_heap.max_garbages, max_before + 2);
  // The zones are handed over last one first, so the end of the list no longer ascends in address.
  EXPECT_EQ(addr(tov_bignum_heap.all_garbages[max_before]), addr(block + TOV_ZONE_SIZE));
  EXPECT_EQ(addr(tov_bignum_heap.all_garbages[max_before + 1]), addr(block));
  // They lie outside the heap's range: forget them again.
  tov_bignum_heap.max_garbages = max_before;
}

TEST_F(Heap_Test, TheSecondHeapAndItsExchange) {
  Implement_VGF first = alloc_Implement_VGF_2(8);
  // 200000 requests of 8 bytes are 1600000 bytes, more than one zone holds, so a second must be
  // opened.
  for (int i = 0; i < 200000; ++i) alloc_Implement_VGF_2(8);
  EXPECT_GE(tov_bignum_heap2.cur_garbages, 2);
  reset_zone2();
  EXPECT_EQ(tov_bignum_heap2.cur_garbages, 1);
  EXPECT_EQ(addr(alloc_Implement_VGF_2(8)), addr(tov_bignum_heap2.all_garbages[0]));
  (void)first;

  // Plain copies of both heap records, taken as the reference for the exchange and for its undoing
  // by a second swap.
  const Coef_Heap one = tov_bignum_heap, two = tov_bignum_heap2;
  swap_zone();
  EXPECT_EQ(tov_bignum_heap.tas, two.tas);
  EXPECT_EQ(tov_bignum_heap.cur_id, 2);
  EXPECT_EQ(tov_bignum_heap2.all_garbages, one.all_garbages);
  swap_zone();
  EXPECT_EQ(tov_bignum_heap.tas, one.tas);
  EXPECT_EQ(tov_bignum_heap.lost_bignum, one.lost_bignum);
}

TEST_F(Heap_Test, Diagnostics) {
  how_much_BigNum_VGF();
  const std::string text = log();
  EXPECT_EQ(text.rfind("BIGNUMS(VGF): nb garbages= ", 0), 0u);
  EXPECT_NE(text.find(", taille tov= 1000000, libre = "), std::string::npos);

  // A null pointer gets a message of its own and no search. Both messages are read together below,
  // in the order of the calls.
  Tov_rechercher_pointer(nullptr);
  const VGF a = cVGF(1);
  Tov_rechercher_pointer(a._rep);
  const std::string found = err();
  EXPECT_EQ(found.rfind("\n find nil pointer !\n\nfind pointer in zone Z1 at slot ", 0), 0u);
  EXPECT_NE(found.find(" [Z1 Z2]\n"), std::string::npos);
  force_tozero_heap();
  EXPECT_EQ(err().rfind("Set ", 0), 0u);
  // The place the next allocation would use must read zero after the clearing.
  EXPECT_EQ(*tov_bignum_heap.tas, 0);
}

}  // namespace
