// The pieces of the fast change of ordering (internal to it): the
// multiplication matrix of the main variable on the staircase, in the
// layout of the sparse FGLM module, and the residues of its results.
#pragma once

#include <cstdint>
#include <vector>

#include "src/kernel/DMP__BigDexp__VGF.h"

namespace fast_chg {

struct Mult_Matrix {
  int n = 0;                       // staircase size
  int nvars = 0;
  int main = 0;                    // the main variable
  int stride = 0;                  // (n & ~3) + 4
  int rows = 0;                    // rows of the coefficient block
  std::vector<DMP__BigDexp__VGF> stair;   // staircase monomials by position (increasing lex)
  std::vector<std::int32_t> index;        // nvars entries
  std::vector<std::int32_t> copy_pairs;   // (r, c) ... (-1, 0)
  std::vector<std::int32_t> dense_pairs;  // (r, 0) ... (-1, 0)
  std::vector<const UI32*> entries;       // n per dense row: residue vectors or null
  std::vector<DMP__BigDexp__VGF> kept;    // the dense rows' normal forms (owners of the residues)
  std::vector<UI32> block_store;          // holds the 16-byte aligned coefficient block
  UI32* block = nullptr;

  int dense_rows() const { return static_cast<int>(dense_pairs.size() / 2) - 1; }
  // Position of the monomial e in the staircase, -1 when it is not there.
  int position(const Order_Word* e) const;
  // Returns the staircase and the normal forms to their pools.
  void release();
};

// Builds the matrix of x_main on the staircase of G (monic, zero-dimensional).
void build_matrix(Mult_Matrix& M, List_DMP__BigDexp__VGF G, int main);
// Fills the coefficient block with the residues of prime k.
void fill_block(Mult_Matrix& M, unsigned k);

}  // namespace fast_chg
