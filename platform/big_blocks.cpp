/*
 * Cuts requests from large blocks by advancing a pointer in the first block with room, and opens
 * another when none has; pieces are not returned.
 */
#include "platform/big_blocks.h"

#include <cstdlib>

bool big_memory_requested() { return std::getenv("TOVBIGMEM") != nullptr; }

bool add_big_block(Big_Blocks& b, System_Malloc system_malloc) {
  char* p = static_cast<char*>(system_malloc(kBigBlockSize));
  if (p == nullptr) return false;
  b.next[b.count] = p;
  b.left[b.count] = kBigBlockSize;
  ++b.count;
  return true;
}

namespace {

void* cut(Big_Blocks& b, unsigned i, std::size_t size) {
  void* p = b.next[i];
  b.next[i] += size;
  b.left[i] -= size;
  return p;
}

}  // namespace

// The caller tells failures apart by status; a full block table is reported before an oversized
// request.
Big_Block_Piece take_big_piece(Big_Blocks& b, std::size_t n, System_Malloc system_malloc) {
  const std::size_t a = b.alignment > 0 ? b.alignment : 1;
  std::size_t size = n > kBigBlockSize ? n : (n + a - 1) / a * a;
  for (unsigned i = 0; i < b.count; ++i)
    if (b.left[i] > size) return {cut(b, i, size), Big_Block_Status::served, false};
  if (b.count >= kMaxBigBlocks) return {nullptr, Big_Block_Status::no_more_blocks, false};
  if (n > kBigBlockSize) return {nullptr, Big_Block_Status::too_big, false};
  if (!add_big_block(b, system_malloc)) return {nullptr, Big_Block_Status::refused, false};
  return {cut(b, b.count - 1, size), Big_Block_Status::served, true};
}
