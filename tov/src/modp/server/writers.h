// The result writers of the prime-field build (DRLDRL, GFC): the list
// operators of `Affiche` and the result headers, whose coefficient line is
// "#coeffring modulo" and the prime.  The bodies are the server's own
// (src/server/writers_impl.h).
#pragma once

#include "src/modp/DMP__DRLDRL__GFC.h"
#include "src/server/writers.h"

struct DRLDRL_GFC_Writing {
  using Ops = DMP__DRLDRL__GFC_Ops;
  static void coefficient_header() { afficherHeader_GFC(); }
  // The ring in the command loop's words: n variables with a first block of
  // `first`, then the prime.
  static void ring_words(BUS& bus, UI32 n, UI32 first);
};

AFFICHE& operator<<(AFFICHE& a, List_DMP__DRLDRL__GFC l);
AFFICHE& operator<<(AFFICHE& a, List_List_DMP__DRLDRL__GFC ll);

void result_header_DRLDRL__GFC(Result_Kind kind);
void matrix_header_DRLDRL__GFC(unsigned n);
void kronecker_output(List_DMP__DRLDRL__GFC l);
void magma1_output(List_DMP__DRLDRL__GFC l);
void tablix_output(const char* file_name, List_DMP__DRLDRL__GFC l);
