// The result writers of the prime-field build (DRLDRL, GFC).
#include "src/modp/server/writers.h"

#include "admin/bus.h"

#include "src/server/writers_impl.h"

// Binds the shared writer template to the prime-field policy: one explicit instantiation emits its
// members here, and the stream operators and free functions below forward to them, so the list
// type of the argument selects the output.
template struct Result_Writers<DRLDRL_GFC_Writing>;

namespace {
using Writers = Result_Writers<DRLDRL_GFC_Writing>;
}

AFFICHE& operator<<(AFFICHE& a, List_DMP__DRLDRL__GFC l) {
  Writers::print(l);
  return a;
}

AFFICHE& operator<<(AFFICHE& a, List_List_DMP__DRLDRL__GFC ll) {
  Writers::print(ll);
  return a;
}

void result_header_DRLDRL__GFC(Result_Kind kind) { Writers::result_header(kind); }
void matrix_header_DRLDRL__GFC(unsigned n) { Writers::matrix_header(n); }
void kronecker_output(List_DMP__DRLDRL__GFC l) { Writers::kronecker_output(l); }
void magma1_output(List_DMP__DRLDRL__GFC l) { Writers::magma1_output(l); }
void tablix_output(const char* file_name, List_DMP__DRLDRL__GFC l) { Writers::tablix_output(file_name, l); }

void DRLDRL_GFC_Writing::ring_words(BUS& bus, UI32 n, UI32 first) {
  bus << MSG_TOV_set_nb_block;
  // Both words are sent from the by-value parameters' own storage, 4 bytes each, after the message
  // and before the domain.
  bus.ecrirei(&n, 4);
  bus.ecrirei(&first, 4);
  out_domain_protocol_GFC(bus);
}
