// The result writers of the stand-alone server: the result printer front
// `Affiche`, the result-file header, the Hilbert-series report lines and
// the special writers (Kronecker and Magma scripts, the database record).
// A result file written with want_pipe reads back through the text reader.
#pragma once

#include "src/kernel/DMP__BigDexp__VGF.h"
#include "src/kernel/hilbert.h"

class AFFICHE {
 public:
  AFFICHE& operator<<(const char* s);
  AFFICHE& operator<<(char c);
  AFFICHE& operator<<(List_DMP__BigDexp__VGF l);
  AFFICHE& operator<<(List_List_DMP__BigDexp__VGF ll);
};
extern AFFICHE Affiche;

enum Result_Kind {
  RESULT_GB,
  RESULT_HILBERT,
  RESULT_INVERSE,
  RESULT_COMPACT,
  RESULT_NONE,
  RESULT_INTERSECTION,
  RESULT_TRIANGULAR,
  RESULT_LEX,
  RESULT_DISPLAY,
};

// The banner, the variables, the header text, the primes, then the
// properties line of the kind and the data keyword.
void result_header(Result_Kind kind);
void matrix_header(unsigned n);

// The Hilbert report of a result: its numerator, reduced numerator,
// dimension and degree.
void hilbert_report(Hilb_Poly numerator, Hilb_Poly reduced, int dim, int deg);
// The result line of the Hilbert-series result kind.
void hilbert_result(Hilb_Poly numerator, Hilb_Poly reduced, int dim, int deg);

void kronecker_output(List_DMP__BigDexp__VGF l);
void magma1_output(List_DMP__BigDexp__VGF l);
char* extract_key(const char* s);
void tablix_output(const char* file_name, List_DMP__BigDexp__VGF l);
