// Big-block mode of an allocator: requests are served from blocks of
// kBigBlockSize bytes taken from the system, and nothing is given back.
// The engine's accounted allocator and the server library's allocation
// function both run on it when TOVBIGMEM is set; each reports its own
// errors.
#pragma once

#include <cstddef>

constexpr std::size_t kBigBlockSize = 102100000;
constexpr unsigned kMaxBigBlocks = 1000;

// Whether the environment asks for big-block mode (TOVBIGMEM is set).
bool big_memory_requested();

using System_Malloc = void* (*)(std::size_t);

struct Big_Blocks {
  std::size_t alignment;  // every piece is rounded up to a multiple of it
  unsigned count;
  char* next[kMaxBigBlocks];
  std::size_t left[kMaxBigBlocks];
};

enum class Big_Block_Status {
  served,
  no_more_blocks,  // no block fits and kMaxBigBlocks are taken
  too_big,         // no block fits and the request is larger than a block
  refused,         // the system refused a new block
};

struct Big_Block_Piece {
  void* p;  // null unless served
  Big_Block_Status status;
  bool opened;  // a new block was taken from the system for it
};

// Takes one more block from the system; false when it is refused.
bool add_big_block(Big_Blocks& b, System_Malloc system_malloc);

// First fit: the first block that keeps some room after the piece serves
// it; when none does, a new block is taken (a request larger than a block
// is never rounded, and fits none).
Big_Block_Piece take_big_piece(Big_Blocks& b, std::size_t n, System_Malloc system_malloc);
