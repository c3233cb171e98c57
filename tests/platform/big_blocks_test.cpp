#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/big_blocks.h"

namespace {

// Hands out real blocks (never touched, so the system only reserves them)
// and can be told to refuse; frees them all at the end of a test.
struct System {
  static inline std::vector<void*> given;
  static inline bool refuse = false;
  static void* malloc(std::size_t n) {
    if (refuse) return nullptr;
    void* p = std::malloc(n);
    given.push_back(p);
    return p;
  }
};

class BigBlocks : public ::testing::Test {
 protected:
  void TearDown() override {
    for (void* p : System::given) std::free(p);
    System::given.clear();
    System::refuse = false;
  }
  Big_Blocks blocks_{1, 0, {}, {}};
};

}  // namespace

TEST_F(BigBlocks, FirstFitKeepsRoomAndOpensBlocksOnlyWhenNoneFits) {
  ASSERT_TRUE(add_big_block(blocks_, System::malloc));
  char* base = blocks_.next[0];

  Big_Block_Piece a = take_big_piece(blocks_, 100, System::malloc);
  EXPECT_EQ(a.p, base);
  EXPECT_FALSE(a.opened);
  // The exact rest of the block does not fit: a block must keep some room.
  Big_Block_Piece b = take_big_piece(blocks_, kBigBlockSize - 100, System::malloc);
  EXPECT_TRUE(b.opened);
  EXPECT_EQ(blocks_.count, 2u);
  EXPECT_EQ(b.p, blocks_.next[1] - (kBigBlockSize - 100));
  // A small request goes back to the first block, which still has room.
  Big_Block_Piece c = take_big_piece(blocks_, 7, System::malloc);
  EXPECT_EQ(c.p, base + 100);
  EXPECT_FALSE(c.opened);
}

TEST_F(BigBlocks, PiecesAreRoundedToTheAlignment) {
  blocks_.alignment = 16;
  ASSERT_TRUE(add_big_block(blocks_, System::malloc));
  char* first = static_cast<char*>(take_big_piece(blocks_, 3, System::malloc).p);
  char* second = static_cast<char*>(take_big_piece(blocks_, 1, System::malloc).p);
  EXPECT_EQ(second - first, 16);
}

TEST_F(BigBlocks, FailuresAreReportedNotServed) {
  struct Case {
    const char* what;
    unsigned taken;  // blocks already taken, all full
    std::size_t n;
    bool refuse;
    Big_Block_Status status;
  } cases[] = {
      {"larger than a block", 1, kBigBlockSize + 1, false, Big_Block_Status::too_big},
      {"every block taken", kMaxBigBlocks, 10, false, Big_Block_Status::no_more_blocks},
      {"system refuses", 1, 10, true, Big_Block_Status::refused},
  };
  for (const Case& c : cases) {
    Big_Blocks b{1, c.taken, {}, {}};  // full blocks: no room left in any
    System::refuse = c.refuse;
    Big_Block_Piece piece = take_big_piece(b, c.n, System::malloc);
    EXPECT_EQ(piece.p, nullptr) << c.what;
    EXPECT_EQ(piece.status, c.status) << c.what;
    EXPECT_EQ(b.count, c.taken) << c.what;
  }
}
