/*
 * Records blocks in a chain of fixed-size nodes hanging from one static pointer; only the head
 * node can have free slots.
 */
#include "src/kernel/kept_blocks.h"

#include <cstdlib>

namespace {

struct Kept_Node {
  static constexpr int CAPACITY = 62;
  void* blocks[CAPACITY];
  int count;
  Kept_Node* next;
};

Kept_Node* kept = nullptr;

}  // namespace

void tov_keep_block(void* block) {
  // With 62 slots per node, the 63rd block starts a second one.
  if (kept == nullptr || kept->count == Kept_Node::CAPACITY) {
    auto* node = static_cast<Kept_Node*>(std::malloc(sizeof(Kept_Node)));
    if (node == nullptr) return;  // only the bookkeeping is lost
    node->count = 0;
    node->next = kept;
    kept = node;
  }
  kept->blocks[kept->count++] = block;
}
