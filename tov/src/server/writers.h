// The result writers of the stand-alone server: the result printer front
// `Affiche`, the result-file header, the Hilbert-series report lines and
// the special writers (Kronecker and Magma scripts, the database record).
// A result file written with want_pipe reads back through the text reader.
//
// The bodies that depend on the polynomial instance are in writers_impl.h;
// this header names the integer build's (BigDexp, VGF) writers, the
// prime-field build's are named in src/modp/server/writers.h.
#pragma once

#include "src/kernel/DMP__BigDexp__VGF.h"
#include "src/kernel/hilbert.h"

// Texts and characters go through the printer the options choose; the
// result lists go through the operators of each instance below.
class AFFICHE {
 public:
  AFFICHE& operator<<(const char* s);
  AFFICHE& operator<<(char c);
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

// The Hilbert report of a result: its numerator, reduced numerator,
// dimension and degree.
void hilbert_report(Hilb_Poly numerator, Hilb_Poly reduced, int dim, int deg);
// The result line of the Hilbert-series result kind.
void hilbert_result(Hilb_Poly numerator, Hilb_Poly reduced, int dim, int deg);

char* extract_key(const char* s);

class BUS;

// The generic bodies: Result_Writers<W> in writers_impl.h.
// The integer build's instance: its coefficient line is the prime vector.
struct BigDexp_VGF_Writing {
  using Ops = DMP__BigDexp__VGF_Ops;
  static void coefficient_header() { afficherHeader_VGF(); }
  // The ring in the command loop's words: n variables (one block; `first`
  // is not used), then the prime vector.
  static void ring_words(BUS& bus, UI32 n, UI32 first);
};

// With want_output, the list through the chosen printer (cut as want_head
// and want_last_equation say); with want_to_save and an open save channel,
// what was printed is also sent on it.
AFFICHE& operator<<(AFFICHE& a, List_DMP__BigDexp__VGF l);
AFFICHE& operator<<(AFFICHE& a, List_List_DMP__BigDexp__VGF ll);

// The banner, the variables, the header text, the primes, then the
// properties line of the kind and the data keyword.
void result_header(Result_Kind kind);
void matrix_header(unsigned n);

void kronecker_output(List_DMP__BigDexp__VGF l);
void magma1_output(List_DMP__BigDexp__VGF l);
void tablix_output(const char* file_name, List_DMP__BigDexp__VGF l);
