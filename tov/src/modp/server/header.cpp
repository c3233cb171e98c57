// The prime-field header reader.
#include "src/modp/server/header.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"
#include "src/kernel/kept_blocks.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/server/reader.h"

namespace modp_server {

namespace {

unsigned declared = 0;

bool is_data_keyword(int t) { return t != 0 && std::strchr("bcshpdflM", t) != nullptr; }

std::vector<unsigned long>& prime_table() {
  static std::vector<unsigned long> tab(MAX_PRIME_LIST);
  return tab;
}

// A list of primes is fatal: this build has one prime.  0, composites and
// primes from 65535 on are fatal in set_module_GFC.
void install_modulo(unsigned ind) {
  if (ind == static_cast<unsigned>(-1)) set_modules_GFC(nullptr, 0);
  set_module_GFC(static_cast<long>(ind));
}

// A header token.  A coefficient in the header has no use, and this program
// never sets up the integer build's prime vector, so its text is dropped
// (a raw one is read as a residue) rather than converted to a VGF.
int header_token(String_or_File& sof, unsigned& ind, unsigned& ex, unsigned index) {
  Coefficient_Text coef;
  const int t = scan_token(sof, ind, ex, TRUE, index, prime_table().data(), coef);
  if (t != TOKEN_RAW_NUMBER) return t;
  GFC dropped;
  parse_raw_GFC(sof, dropped, coef.raw);
  close_raw_coefficient(sof, coef.raw, 1);
  return TOKEN_NUMBER;
}

// Reads header tokens until the data keyword; every identifier goes to
// block g, the number of groups closed so far.
int read_groups(String_or_File& sof, unsigned& g) {
  unsigned ind = 0, ex = 0;
  for (;;) {
    // The tables hold two blocks: a name after the second group is refused
    // here, before it could be stored.
    const int t = header_token(sof, ind, ex, g < 2 ? g : 2);
    if (is_data_keyword(t)) return t;
    if (t == TOKEN_END) Fatal("EOF premature dans l'init d'un fichier en lecture !\n");
    if (t == ']') ++g;
    if (t == TOKEN_MODULO) install_modulo(ind);
  }
}

// A result file names its variables in one group and its order in the
// properties line, "DRLDRL(a,b)": a header of one group whose names match
// a + b takes the last b names as the second block, so that the ring reads
// back as it was written.  An order that does not fit the names is left
// aside with a warning.
void restore_blocks(unsigned g) {
  const size_t at = memo_properties.find("DRLDRL(");
  if (g != 1 || at == std::string::npos || want_block >= 0 || want_intersect) return;
  // Read signed: a component file of a split may say DRLDRL(4,-1), which
  // must not wrap into a block count that happens to add up.
  long a = 0, b = 0;
  char close = 0;
  if (std::sscanf(memo_properties.c_str() + at, "DRLDRL(%ld,%ld%c", &a, &b, &close) != 3 || close != ')') return;
  const unsigned lead = static_cast<unsigned>(extra_nb_vars_DRLDRL);
  const unsigned names = current_id_vars[0] - lead;
  if (a <= 0 || b < 0 || a + b != static_cast<long>(names)) {
    Warning("The order DRLDRL(%ld,%ld) of #properties does not fit the %u variables of the header (read as one block)\n",
            a, b, names);
    return;
  }
  for (long j = 0; j < b; ++j) internal_id_vars[1][j] = internal_id_vars[0][lead + a + j];
  current_id_vars[0] = lead + static_cast<unsigned>(a);
  current_id_vars[1] = static_cast<unsigned>(b);
}

// The intersection variable: "h" and the name of block 0's last variable,
// in front of block 0.
void add_intersect_variable() {
  const unsigned n = current_id_vars[0];
  if (n >= MAX_BLOCK_VARIABLES) Fatal("Pas assez de place pour stocker la variable d'intersect !\n");
  if (n == 0) Fatal("-intersect needs at least one variable in the first block\n");
  const std::string name = std::string("h") + internal_id_vars[0][n - 1];
  refuse_declared(name.c_str());
  char* h = static_cast<char*>(Tov_malloc(name.size() + 1));
  if (h == nullptr) Fatal("Not enough memory for the variable %s\n", name.c_str());
  tov_keep_block(h);
  std::memcpy(h, name.c_str(), name.size() + 1);
  for (unsigned j = n; j > 0; --j) {
    internal_id_vars[0][j] = internal_id_vars[0][j - 1];
    Liste_variables_DRLDRL[j] = Liste_variables_DRLDRL[j - 1];
  }
  internal_id_vars[0][0] = h;
  Liste_variables_DRLDRL[0] = h;
  ++current_id_vars[0];
}

// The trailing extras go to the block the header ended in.
void add_trailing_extras(unsigned g) {
  for (int j = 0; j < extra_nb_end_vars_DRLDRL; ++j) {
    if (g > 1) Fatal("There is no variable block %u for the extra variable %s\n", g, memo_lvar[j]);
    add_variable(memo_lvar[j], g);
  }
}

}  // namespace

void bind_variables() {
  bind_reader_names({Liste_variables_DRLDRL, &extra_nb_vars_DRLDRL, &extra_nb_end_vars_DRLDRL});
}

unsigned ring_variables() { return declared; }

int init_file_parse(String_or_File& sof) {
  bind_variables();
  current_id_vars[0] = static_cast<unsigned>(extra_nb_vars_DRLDRL);
  current_id_vars[1] = 0;
  global_List_variables = Liste_variables_DRLDRL;
  unsigned g = 0;
  memo_properties.clear();
  const int t = read_groups(sof, g);
  restore_blocks(g);
  if (want_swap_variables) swap_first_block();
  if (want_intersect) {
    want_block = 1;
    add_intersect_variable();
  }
  add_trailing_extras(g);
  // The intersection ring is block 0: a data name found only in block 1
  // is then "not a variable", as any unknown name.
  if (want_intersect) current_id_vars[1] = 0;
  if (tmp_eval_var_one != nullptr) want_eval_var_one = static_cast<I32>(assoc_map(tmp_eval_var_one, 0, FALSE));
  if (want_block < 0) {
    declared = current_id_vars[0] + current_id_vars[1];
    set_SUCRE__DMP__DRLDRL__GFC(static_cast<int>(declared), static_cast<int>(current_id_vars[0]), 0);
  } else {
    declared = current_id_vars[0];
    // The first block is part of the declared names: a longer one would
    // read names and exponents of variables that do not exist.
    if (want_block > static_cast<int>(declared))
      Fatal("-block %d is longer than the %u variables of the header's first group\n", want_block, declared);
    set_SUCRE__DMP__DRLDRL__GFC(static_cast<int>(declared), want_block, 0);
  }
  return t;
}

}  // namespace modp_server
