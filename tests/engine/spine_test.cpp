// The engine spine: zones, messages and the recorder, residues, integers,
// sliding, and the prime table.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/primes32.h"
#include "harness.h"
#include "integers.h"
#include "residues.h"

using namespace quarn_test;

namespace {

// Zones with tiny chunks from a counting allocator, set up fresh for each
// test; the engine's own zone state is put back afterwards.
class Zones : public ::testing::Test {
 protected:
  static inline int system_calls = 0;
  static inline bool refuse = false;
  static inline std::vector<void*> blocks;
  static void* counting_malloc(std::size_t n) {
    system_calls++;
    if (refuse) return nullptr;
    blocks.push_back(std::malloc(n));
    return blocks.back();
  }
  static void counting_free(void* p) {
    blocks.erase(std::find(blocks.begin(), blocks.end(), p));
    std::free(p);
  }
  // Chunks on page boundaries, for the tests that give pages back.
  static void* page_aligned_malloc(std::size_t n) {
    system_calls++;
    void* p = std::aligned_alloc((std::size_t)sysconf(_SC_PAGESIZE), n);
    blocks.push_back(p);
    return p;
  }
  static char* fill(std::size_t n, char v) {
    char* p = static_cast<char*>(QUARN(alloc)(n));
    std::memset(p, v, n);
    return p;
  }

  void SetUp() override {
    use_test_host();
    std::memcpy(saved_, zone_slots, sizeof saved_);
    saved_chunk_ = zone_chunk_size;
    saved_malloc_ = zone_system_malloc;
    for (int i = 0; i < 3; i++) {
      tables_[i].assign(kLimitGarbages, nullptr);
      zone_slots[i] = {tables_[i].data(), 0, 0, kLimitGarbages, nullptr, nullptr, i + 1, nullptr};
    }
    zone_chunk_size = 256;
    zone_system_malloc = counting_malloc;
    zone_system_free = counting_free;
    system_calls = 0;
    refuse = false;
  }
  void TearDown() override {
    std::memcpy(zone_slots, saved_, sizeof saved_);
    zone_chunk_size = saved_chunk_;
    zone_system_malloc = saved_malloc_;
    zone_system_free = std::free;
    for (void* b : blocks) std::free(b);
    blocks.clear();
  }
  ZoneSlot saved_[3];
  std::size_t saved_chunk_;
  void* (*saved_malloc_)(std::size_t);
  std::vector<char*> tables_[3];
};

TEST_F(Zones, ChunkBoundariesAndBypass) {
  char* a = static_cast<char*>(QUARN(alloc)(255));  // below the chunk size: a zone object
  EXPECT_EQ(zone_slots[0].cur_garbages, 1);
  EXPECT_EQ(a, zone_slots[0].all_garbages[0]);
  use_test_host(4);
  void* big = QUARN(alloc)(256);  // the chunk size or more: outside the zones
  EXPECT_NE(console_text().find("#C 256 >= 256 !!"), std::string::npos);
  EXPECT_EQ(zone_slots[0].cur_garbages, 1);
  EXPECT_NE(big, nullptr);
  // A request ending exactly at the chunk end opens a new chunk; the
  // rewind gives the huge block back to the system (the chunk stays).
  ASSERT_EQ(blocks.size(), 2u);
  zone_rewind_all();
  EXPECT_EQ(blocks.size(), 1u);
  char* p = static_cast<char*>(QUARN(alloc)(128));
  char* q = static_cast<char*>(QUARN(alloc)(128));
  EXPECT_EQ(p, zone_slots[0].all_garbages[0]);
  EXPECT_EQ(q, zone_slots[0].all_garbages[1]);
}

TEST_F(Zones, MarksRestoreAndRewindReuseChunks) {
  GC_State m;
  QUARN(save_GC_state)(&m);
  char* a = static_cast<char*>(QUARN(alloc)(200));
  std::strcpy(a, "kept until overwritten");
  char* b = static_cast<char*>(QUARN(alloc)(200));
  QUARN(restore_GC_state)(&m);
  EXPECT_STREQ(a, "kept until overwritten");
  EXPECT_EQ(QUARN(alloc)(200), a);
  EXPECT_EQ(QUARN(alloc)(200), b);
  int calls = system_calls;
  zone_rewind_all();
  EXPECT_EQ(QUARN(alloc)(200), zone_slots[0].all_garbages[0]);
  EXPECT_EQ(QUARN(alloc)(200), zone_slots[0].all_garbages[1]);
  EXPECT_EQ(system_calls, calls);  // the owned chunks are reopened, in order
}

TEST_F(Zones, ChunksAreTakenFromSlot2BeforeSlot3) {
  QUARN(swap_zone)();
  QUARN(alloc)(200);
  char* from2 = zone_slots[0].all_garbages[0];
  QUARN(swap_zone)();
  swap_zone3();
  QUARN(alloc)(200);
  swap_zone3();
  zone_rewind_all();  // slots 2 and 3 now each own a spare chunk
  int calls = system_calls;
  EXPECT_EQ(QUARN(alloc)(200), from2);
  EXPECT_EQ(zone_slots[1].max_garbages, 0);
  EXPECT_EQ(zone_slots[2].max_garbages, 1);
  QUARN(alloc)(200);
  EXPECT_EQ(zone_slots[2].max_garbages, 0);
  EXPECT_EQ(system_calls, calls);
  QUARN(alloc)(200);
  EXPECT_EQ(system_calls, calls + 1);
}

// Giving back what lies above the bump pointers keeps every byte in use
// (the page holding a bump pointer included) in every zone; the pages above
// read as zeros, and the chunks are reopened without asking the system.
TEST_F(Zones, GivingBackUnusedPagesKeepsWhatIsInUse) {
  const std::size_t page = (std::size_t)sysconf(_SC_PAGESIZE);
  zone_chunk_size = 4 * page;
  zone_system_malloc = page_aligned_malloc;
  char* kept = fill(page + 8, 'k');  // ends 8 bytes into the chunk's second page
  GC_State m;
  QUARN(save_GC_state)(&m);
  char* dead = fill(2 * page, 'd');
  char* spare = fill(3 * page, 's');  // opens a second chunk
  swap_zone3();
  char* other = fill(page / 2, 'o');
  swap_zone3();
  QUARN(restore_GC_state)(&m);
  int calls = system_calls;
  zone_give_back_unused();
  EXPECT_EQ(std::count(kept, kept + page + 8, 'k'), (long)(page + 8));
  EXPECT_EQ(std::count(other, other + page / 2, 'o'), (long)(page / 2));
  // The rest of the page that holds the bump pointer is kept too.
  EXPECT_EQ(dead[0], 'd');
  EXPECT_EQ(dead[page - 16], 'd');
  EXPECT_EQ(std::count(dead + page, dead + 2 * page, 0), (long)page);
  EXPECT_EQ(std::count(spare, spare + 3 * page, 0), (long)(3 * page));
  EXPECT_EQ(QUARN(alloc)(2 * page), dead);
  EXPECT_EQ(QUARN(alloc)(3 * page), spare);
  EXPECT_EQ(system_calls, calls);
}

// Giving back one slot's unused pages leaves the released bytes of the
// other slots readable (a slide may still copy out of them).
TEST_F(Zones, GivingBackOneSlotLeavesTheOthersReadable) {
  const std::size_t page = (std::size_t)sysconf(_SC_PAGESIZE);
  zone_chunk_size = 4 * page;
  zone_system_malloc = page_aligned_malloc;
  GC_State m0, m1;
  char* first[2];
  for (int slot = 0; slot < 2; slot++) {
    QUARN(alloc)(8);
    QUARN(save_GC_state)(slot ? &m1 : &m0);
    first[slot] = fill(3 * page, slot ? 'b' : 'a');
    QUARN(restore_GC_state)(slot ? &m1 : &m0);
    QUARN(swap_zone)();
  }
  zone_give_back_unused_in(0);
  EXPECT_EQ(std::count(first[0] + page, first[0] + 3 * page, 0), (long)(2 * page));
  EXPECT_EQ(std::count(first[1], first[1] + 3 * page, 'b'), (long)(3 * page));
}

TEST_F(Zones, LimitsAndRefusalAreFatal) {
  std::string msg = fatal_of([] {
    for (int i = 0; i < 2000; i++) QUARN(alloc)(200);
  });
  EXPECT_EQ(msg, "Limit for allocations: 1000 in $ !\n");
  EXPECT_EQ(zone_slots[0].cur_garbages, 1000);  // the 1000th chunk is the fatal one
  zone_rewind_all();
  for (int i = 0; i < 3; i++) zone_slots[i].max_garbages = 0;
  refuse = true;
  msg = fatal_of([] { QUARN(alloc)(8); });
  EXPECT_EQ(msg, "Pas assez de memoire pour alloc (8,0)!\n");
}

TEST_F(Zones, Alloc64AndRealloca) {
  for (int i = 0; i < 20; i++) {
    void* p = QUARN(alloc64)(8 * i + 4);
    EXPECT_EQ((std::uintptr_t)p % 16, 0u);
  }
  zone_rewind_all();
  char* a = static_cast<char*>(QUARN(alloc)(100));
  QUARN(realloca)(a, 20, 100);
  EXPECT_EQ(static_cast<char*>(QUARN(alloc)(8)), a + 24);
  EXPECT_EQ(fatal_of([&] { QUARN(realloca)(a, 30, 20); }), "Aie dans realloc ou erreur impossible !\n");
}

// Sliding integers after a release must not overwrite a survivor not yet
// copied, even when the zone's chunks lie in decreasing address order.
TEST_F(Zones, SlideIsSafeAcrossChunksInAnyAddressOrder) {
  static char arena[64 * 256];
  static int next = 63;
  next = 63;
  zone_system_malloc = [](std::size_t) -> void* { return arena + 256 * (next--); };
  QUARN(enter_INT)();
  GC_State m;
  std::vector<INT> v(12);
  std::vector<std::string> want;
  QUARN(alloc)(40);
  QUARN(save_GC_state)(&m);
  for (int i = 0; i < 12; i++) {
    QUARN(alloc)(24);  // garbage between the survivors
    mpz_init(&v[i]);
    mpz_ui_pow_ui(&v[i], 3 + i, 20 + 3 * i);
    want.push_back(mpz_get_str(nullptr, 10, &v[i]));
  }
  ASSERT_GT(zone_slots[0].cur_garbages, 3);
  QUARN(restore_GC_state)(&m);
  glisser_INTs(v.data(), (UI32)v.size());
  QUARN(alloc)(64);  // new data after the slide must not touch the survivors
  QUARN(exit_INT)();
  for (int i = 0; i < 12; i++) {
    char* s = mpz_get_str(nullptr, 10, &v[i]);
    EXPECT_EQ(want[i], s) << i;
    std::free(s);
  }
}

// A slid value keeps only its own limbs, whatever GMP had allocated for
// it; records sharing limbs still share the copy, and the copies work as
// GMP operands afterwards.
TEST_F(Zones, SlidValuesKeepOnlyTheirLimbs) {
  zone_chunk_size = 8192;
  QUARN(enter_INT)();
  GC_State m;
  QUARN(save_GC_state)(&m);
  INT v[4];
  mpz_init2(&v[0], 64 * 20);  // room for 20 limbs, a value of 2
  mpz_set_si(&v[0], -123456789);
  mpz_init2(&v[1], 64 * 10);
  mpz_ui_pow_ui(&v[1], 7, 50);  // 3 limbs
  v[2] = v[1];                  // a copy: shares the limbs
  mpz_init2(&v[3], 64 * 8);     // zero
  QUARN(restore_GC_state)(&m);
  glisser_INTs(v, 4);
  EXPECT_EQ(v[0]._mp_alloc, 1);
  EXPECT_EQ(mpz_get_si(&v[0]), -123456789);
  EXPECT_EQ(v[1]._mp_alloc, 3);
  EXPECT_EQ(v[2]._mp_d, v[1]._mp_d);
  EXPECT_EQ(v[2]._mp_alloc, 3);
  EXPECT_EQ(v[3]._mp_alloc, 1);
  EXPECT_EQ(mpz_sgn(&v[3]), 0);
  mpz_mul(&v[1], &v[1], &v[1]);  // grows past the slid room
  INT want;
  mpz_init(&want);
  mpz_ui_pow_ui(&want, 7, 100);
  EXPECT_EQ(mpz_cmp(&v[1], &want), 0);
  EXPECT_EQ(mpz_cmp_ui(&v[2], 0), 1);
  QUARN(exit_INT)();
}

TEST(Messages, GzipRoundTripWithAnyFileName) {
  use_test_host();
  char dir[] = "/tmp/quarn-msgXXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string name = std::string(dir) + "/a b;touch pwned.gz";
  FILE* w = QUARN(ouvrir)(name.c_str(), "w");
  std::fputs("line one\nline two\n", w);
  fermer(w);
  FILE* r = QUARN(ouvrir)(name.c_str(), "r");
  char buf[64] = {0};
  std::size_t got = std::fread(buf, 1, sizeof buf - 1, r);
  fermer(r);
  EXPECT_EQ(std::string(buf, got), "line one\nline two\n");
  EXPECT_NE(access((std::string(dir) + "/pwned.gz").c_str(), F_OK), 0);
  // The file is really compressed.
  std::ifstream raw(name, std::ios::binary);
  EXPECT_EQ(raw.get(), 0x1f);
  std::string missing = std::string(dir) + "/missing";
  EXPECT_EQ(fatal_of([&] { QUARN(ouvrir)(missing.c_str(), "r"); }), "Can't open " + missing + "\n");
  std::filesystem::remove_all(dir);
}

class Recorder : public ::testing::Test {
 protected:
  void SetUp() override {
    use_test_host();
    std::strcpy(dir_, "/tmp/quarn-recXXXXXX");
    ASSERT_TRUE(mkdtemp(dir_));
    dirslash_ = std::string(dir_) + "/";
    record_directory = dirslash_.c_str();
  }
  void TearDown() override {
    record("close");
    record_directory = "/tmp/";
    libmode_record = 0;
    std::filesystem::remove_all(dir_);
  }
  std::vector<std::string> files() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    return out;
  }
  std::string slurp(const std::string& f) {
    std::ifstream in(dirslash_ + f);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  char dir_[64];
  std::string dirslash_;
};

TEST_F(Recorder, CloseWithoutRecordLeavesNoFile) {
  QUARN(debug)(0);
  EXPECT_TRUE(files().empty());
}

TEST_F(Recorder, CreatesAPrivateFileAndNeverFollowsAPlantedLink) {
  // Plant links under the names the next seconds would give.
  std::vector<std::string> planted;
  for (int s = 0; s < 3; s++) {
    char name[256];
    file_name_stamp(dirslash_.c_str(), name, 255);
    planted.push_back(name);
    symlink("/tmp/quarn-victim-file", name);
    sleep(0);
  }
  record("/* hello */\n");
  record("close");
  std::vector<std::string> f = files();
  std::string created;
  for (auto& x : f) {
    struct stat st;
    lstat((dirslash_ + x).c_str(), &st);
    if (S_ISREG(st.st_mode)) {
      created = x;
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
  }
  ASSERT_FALSE(created.empty());
  EXPECT_EQ(access("/tmp/quarn-victim-file", F_OK), -1);
  std::string text = slurp(created);
  EXPECT_EQ(text.rfind("#define LIBMODE 2\n#include \"call_quarn.h\"\n\n", 0), 0u);
  EXPECT_NE(text.find("/* hello */\n  exit(0);\n}\n"), std::string::npos);
}

TEST(RecordName, DayOfMonthIsSpacePadded) {
  char name[256];
  file_name_stamp("/tmp/", name, 255);
  std::string s = name;
  EXPECT_EQ(s.rfind("/tmp/quarn_record_", 0), 0u);
  std::time_t now = std::time(nullptr);
  struct tm tmv;
  localtime_r(&now, &tmv);
  char day[8];
  std::snprintf(day, sizeof day, "_%2d_", tmv.tm_mday);
  EXPECT_NE(s.find(day), std::string::npos);
}

TEST(Residues, InverseAndCoherence) {
  use_test_host();
  EXPECT_EQ(inv_Dom(3, 7), 5u);
  EXPECT_EQ(inv_Dom(1, 4294967291u), 1u);
  EXPECT_EQ(inv_Dom(4294967290u, 4294967291u), 4294967290u);
  EXPECT_EQ(inv_Dom(10, 7), 5u);  // reduced first
  std::mt19937_64 rng(5);
  for (UI32 p : {2147483659u, 4294967291u, 4294075199u})
    for (int i = 0; i < 200; i++) {
      UI32 a = (UI32)(rng() % (p - 1)) + 1;
      EXPECT_EQ((UI64)a * inv_Dom(a, p) % p, 1u);
    }
  EXPECT_EQ(fatal_of([] { inv_Dom(7, 7); }), "non inversible pour p=7!\n");
  UI32 bad[] = {5, 3, 5};
  EXPECT_EQ(fatal_of([&] { verifier_coherence(bad, 3); }), "incoherence dans data: 5 = 5\n");
  UI32 good[] = {1, 2, 3};
  EXPECT_EQ(fatal_of([&] { verifier_coherence(good, 3); }), "");
}

TEST(Residues, SeeDomHidesUnitCoefficients) {
  use_test_host(4);
  EXPECT_EQ(see_Dom(1), 0);
  EXPECT_EQ(see_Dom(5), 1);
  QUARN(want_raw_output) = 1;
  EXPECT_EQ(see_Dom(1), 1);
  QUARN(want_raw_output) = 0;
  EXPECT_EQ(console_text(), "51");
}

class Integers : public ::testing::Test {
 protected:
  void SetUp() override {
    use_test_host();
    QUARN(enter_INT)();
  }
  void TearDown() override { QUARN(exit_INT)(); }
};

TEST_F(Integers, ImportExportAgainstGmp) {
  std::mt19937_64 rng(11);
  for (int trial = 0; trial < 200; trial++) {
    int words = 1 + (int)(rng() % 9);
    std::vector<I32> w(words + 1);
    w[0] = rng() % 2 ? -3 : 7;
    for (int i = 1; i <= words; i++) w[i] = (I32)(UI32)rng();
    INT a = QUARN(import_INT)(w.data(), words + 1);
    mpz_t ref;
    mpz_init(ref);
    for (int i = words; i >= 1; i--) {
      mpz_mul_2exp(ref, ref, 32);
      mpz_add_ui(ref, ref, (UI32)w[i]);
    }
    if (w[0] < 0) mpz_neg(ref, ref);
    EXPECT_EQ(mpz_cmp(&a, ref), 0);
    UI32 L = 1 + limbs32(a);
    std::vector<I32> out(L + 2, 99);
    QUARN(export_INT)(out.data(), a, L + 2);
    INT back = QUARN(import_INT)(out.data(), L + 2);
    EXPECT_EQ(mpz_cmp(&back, ref), 0);
    EXPECT_EQ(out[0], mpz_sgn(ref) < 0 ? -1 : 1);
    EXPECT_EQ(out[L + 1], 0);
    for (UI32 p : {4294967291u, 2147483659u}) EXPECT_EQ(QUARN(INT_to_Dom)(a, p), mpz_fdiv_ui(ref, p));
    mpz_clear(ref);
  }
}

TEST_F(Integers, EdgeCases) {
  I32 w[3];
  INT zero = QUARN(cINT_I32)(0);
  QUARN(export_INT)(w, zero, 3);
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[1], 0);
  EXPECT_EQ(w[2], 0);
  INT m5 = QUARN(cINT_I32)(-5);
  QUARN(export_INT)(w, m5, 3);
  EXPECT_EQ(w[0], -1);
  EXPECT_EQ(w[1], 5);
  EXPECT_EQ(w[2], 0);
  I32 only_sign[] = {-1};
  EXPECT_TRUE(QUARN(is_zero_INT)(QUARN(import_INT)(only_sign, 1)));
  I32 big[] = {1, 0, 1};
  INT two32 = QUARN(import_INT)(big, 3);
  EXPECT_EQ(mpz_cmp_ui(&two32, 1), 1);
  EXPECT_EQ(mpz_sizeinbase(&two32, 2), 33u);
  UI32 out[2];
  UI32 primes[] = {7, 4294967291u};
  QUARN(convert_modulos)("-5", out, primes, 2);
  EXPECT_EQ(out[0], 2u);
  EXPECT_EQ(out[1], 4294967286u);
  auto inv = [](long a, long m) {
    INT x = QUARN(cINT_I32)((I32)a), y = QUARN(cINT_I32)((I32)m);
    INT r = QUARN(inv_mod_INT)(x, y);
    return mpz_get_si(&r);
  };
  EXPECT_EQ(inv(3, 7), 5);
  EXPECT_EQ(inv(1, 1000), 1);
  EXPECT_EQ(inv(4, 12), 1);  // a dividing m
  INT z = QUARN(cINT_I32)(0), seven = QUARN(cINT_I32)(7);
  EXPECT_NE(fatal_of([&] { QUARN(inv_mod_INT)(z, seven); }), "");
  QUARN(enter_INT)();  // the fatal path gave GMP its own functions back
  INT v = QUARN(cINT_I32)(9);
  QUARN(SetSign_Int)(&v, 1);
  EXPECT_EQ(mpz_get_si(&v), 9);
  QUARN(SetSign_Int)(&v, -1);
  EXPECT_EQ(mpz_get_si(&v), -9);
  QUARN(SetSign_Int)(&v, 0);
  EXPECT_TRUE(QUARN(is_zero_INT)(v));
}

TEST(IntegerBracket, EnteringTwiceAndExitingOnceRestoresGmp) {
  void* (*a0)(std::size_t);
  mp_get_memory_functions(&a0, nullptr, nullptr);
  QUARN(enter_INT)();
  QUARN(enter_INT)();
  void* (*inside)(std::size_t);
  mp_get_memory_functions(&inside, nullptr, nullptr);
  EXPECT_NE(inside, a0);
  QUARN(exit_INT)();
  void* (*a1)(std::size_t);
  mp_get_memory_functions(&a1, nullptr, nullptr);
  EXPECT_EQ(a1, a0);
}

TEST(PrimeTable, TheLargest40000PrimesBelow2To32) {
  EXPECT_EQ(kQuarnPrimes32Count, 40000);
  EXPECT_EQ(quarn_primes32_table[0], 4294075199u);
  EXPECT_EQ(quarn_primes32_table[39999], 4294967291u);
  for (int i = 1; i < 40000; i++) ASSERT_LT(quarn_primes32_table[i - 1], quarn_primes32_table[i]);
  // Spot checks against GMP's primality test, and no prime skipped.
  mpz_t z;
  mpz_init(z);
  for (int i = 0; i < 40000; i += 397) {
    mpz_set_ui(z, quarn_primes32_table[i]);
    EXPECT_NE(mpz_probab_prime_p(z, 30), 0);
    mpz_nextprime(z, z);
    EXPECT_EQ(mpz_get_ui(z), i + 1 < 40000 ? quarn_primes32_table[i + 1] : 4294967311ul);
  }
  mpz_clear(z);
}

}  // namespace

namespace {

TEST(HostMessages, VerbosityOneBreaksLinesBeforeTheEleventhAndBeforeBrackets) {
  use_test_host(1);
  for (int i = 0; i < 11; i++) info_Tesk("a");
  EXPECT_EQ(console_text(), "aaaaaaaaaa\na");
  use_test_host(1);
  info_Tesk("x\n");
  info_Tesk("b");
  info_Tesk("[7]");
  EXPECT_EQ(console_text(), "x\nb\n[7]");
  use_test_host(0);
  info_Tesk("nothing");
  EXPECT_EQ(console_text(), "");
  use_test_host(4);
  info_Tesk("%s%d");  // printed as it is, never used as a format
  EXPECT_EQ(console_text(), "%s%d");
  use_test_host();
}

// The handler installed for SIGINT writes "Interrupt !" on standard error
// and sets the stop flag.
TEST(HostInterrupt, TheHandlerWritesTheMessageAndSetsTheStopFlag) {
  QUARN(stop_immediately) = 0;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int saved = dup(STDERR_FILENO);
  dup2(fds[1], STDERR_FILENO);
  internal_quarn_tst();
  std::raise(SIGINT);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(fds[1]);
  std::signal(SIGINT, SIG_DFL);
  char text[64] = {};
  ssize_t got = read(fds[0], text, sizeof text - 1);
  close(fds[0]);
  EXPECT_EQ(QUARN(stop_immediately), 1);
  EXPECT_EQ(std::string(text, got > 0 ? got : 0), "Interrupt !\n");
  QUARN(stop_immediately) = 0;
  catch_sigint(SIGINT);  // called as it is
  EXPECT_EQ(QUARN(stop_immediately), 1);
  QUARN(stop_immediately) = 0;
}

}  // namespace
