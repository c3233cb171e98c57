// The result writers of the integer build (BigDexp, VGF).
#include "src/server/writers.h"

#include "admin/bus.h"
#include "src/server/writers_impl.h"

// Explicit instantiation compiles every member here, so BigDexp_VGF_Writing must supply Ops,
// coefficient_header and ring_words.
template struct Result_Writers<BigDexp_VGF_Writing>;

namespace {
using Writers = Result_Writers<BigDexp_VGF_Writing>;
}

AFFICHE& operator<<(AFFICHE& a, List_DMP__BigDexp__VGF l) {
  // Also writes the list to bin_save_file when saving is on, even with want_output off.
  Writers::print(l);
  return a;
}

AFFICHE& operator<<(AFFICHE& a, List_List_DMP__BigDexp__VGF ll) {
  Writers::print(ll);
  return a;
}

void result_header(Result_Kind kind) { Writers::result_header(kind); }
void matrix_header(unsigned n) { Writers::matrix_header(n); }
void kronecker_output(List_DMP__BigDexp__VGF l) { Writers::kronecker_output(l); }
void magma1_output(List_DMP__BigDexp__VGF l) { Writers::magma1_output(l); }
// Sorts l, then goes through print, so the head, last-equation and save options apply here too.
void tablix_output(const char* file_name, List_DMP__BigDexp__VGF l) { Writers::tablix_output(file_name, l); }

// The caller's third argument, derived from the first block, is ignored.
void BigDexp_VGF_Writing::ring_words(BUS& bus, UI32 n, UI32) {
  bus << MSG_TOV_set_nb_var;
  bus.ecrirei(&n, 4);
  const UI32 count = size_of_vectors;
  bus << MSG_TOV_set_vect;
  bus.ecrirei(&count, 4);
  // The length is in bytes, four per entry: a count of 8 sends 32.
  bus.ecrirei(all_primes_VGF(), static_cast<int>(4 * count));
}
