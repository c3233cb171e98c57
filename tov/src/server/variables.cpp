// The variable tables of the text reader: two blocks of names, leading
// extra variables at the front of block 0, trailing ones kept aside until
// a header has been read.  Names are copied and never released.
#include <cstring>

#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"
#include "src/kernel/kept_blocks.h"
#include "src/server/reader.h"

// Entries below the block's count in current_id_vars are valid. Each name pointer is shared with
// the bound order's table, so both must change together.
Block_Variables internal_id_vars[2];
unsigned current_id_vars[2];
To_char memo_lvar[MAX_TRAILING_EXTRAS];

namespace {

// The order whose name table and extra-variable counts the reader fills.
Reader_Names bound{Liste_variables_BigDexp, &extra_nb_vars_BigDexp, &extra_nb_end_vars_BigDexp};

char* copy_name(const char* v) {
  const size_t n = std::strlen(v) + 1;
  char* s = static_cast<char*>(Tov_malloc(n));
  if (s == nullptr) Fatal("Not enough memory for the variable %s\n", v);
  tov_keep_block(s);
  std::memcpy(s, v, n);
  return s;
}

// Block 1 is numbered after block 0: with 3 names in block 0, place 1 of block 1 is index 4. Block
// 0 must therefore be complete before block 1 gets names, or their indices would shift.
unsigned global_index(unsigned place, unsigned index) { return index == 0 ? place : current_id_vars[0] + place; }

bool is_declared(const char* v) {
  for (unsigned b = 0; b < 2; ++b)
    for (unsigned j = 0; j < current_id_vars[b]; ++j)
      if (std::strcmp(internal_id_vars[b][j], v) == 0) return true;
  return false;
}

}  // namespace

void refuse_declared(const char* v) {
  if (is_declared(v)) Fatal("The variable %s is declared twice\n", v);
}

// Returns the place within the block, not the global index. All checks come before the first
// store, so a refused name leaves the tables unchanged.
unsigned add_variable(const char* v, unsigned index) {
  if (index > 1) Fatal("There is no variable block %u\n", index);
  const unsigned place = current_id_vars[index];
  if (place >= MAX_BLOCK_VARIABLES) Fatal("Too much variables in the %u block!\n", index);
  refuse_declared(v);
  char* name = copy_name(v);
  internal_id_vars[index][place] = name;
  bound.names[global_index(place, index)] = name;
  ++current_id_vars[index];
  return place;
}

// With acquis the name is declared, otherwise it must exist already. With x, y in block 0 and z in
// block 1, declaring z gives 0, while looking it up later gives 2.
unsigned assoc_map(const char* s, unsigned index, Boolean acquis) {
  if (acquis) return add_variable(s, index);
  for (unsigned b = 0; b < 2; ++b)
    for (unsigned j = 0; j < current_id_vars[b]; ++j)
      if (std::strcmp(internal_id_vars[b][j], s) == 0) return global_index(j, b);
  Fatal("%s n'est pas une variable !\n", s);
}

// Must run before ordinary names enter block 0: it writes at the place given by the number of
// leading extras and sets the block's count to match, so the next add_variable continues behind
// them.
void add_bvariable(const char* v) {
  int& lead = *bound.leading_extras;
  if (static_cast<unsigned>(lead) >= MAX_LEADING_EXTRAS) Fatal("Too much extra variables\n");
  for (int j = 0; j < lead; ++j)
    if (std::strcmp(internal_id_vars[0][j], v) == 0) Fatal("The variable %s is declared twice\n", v);
  char* name = copy_name(v);
  internal_id_vars[0][lead] = name;
  bound.names[lead] = name;
  ++lead;
  current_id_vars[0] = static_cast<unsigned>(lead);
}

void add_lvariable(const char* v) {
  int& trail = *bound.trailing_extras;
  if (static_cast<unsigned>(trail) >= MAX_TRAILING_EXTRAS) Fatal("Too much extra variables\n");
  // Only kept aside: assoc_map does not find the name here, and it has no index yet.
  memo_lvar[trail] = copy_name(v);
  ++trail;
}

// Affects later calls only; names already entered are not copied to the new table.
void bind_reader_names(const Reader_Names& names) { bound = names; }
const Reader_Names& reader_names() { return bound; }

// Moves the last name of block 0 to the front: a, b, c becomes c, a, b. Indices obtained earlier
// for this block no longer match.
void swap_first_block() {
  const unsigned n = current_id_vars[0];
  if (n < 2) return;
  To_char last = internal_id_vars[0][n - 1];
  // Runs downwards so that each name is copied before its place is overwritten.
  for (unsigned j = n - 1; j > 0; --j) {
    internal_id_vars[0][j] = internal_id_vars[0][j - 1];
    bound.names[j] = bound.names[j - 1];
  }
  internal_id_vars[0][0] = last;
  bound.names[0] = last;
}
