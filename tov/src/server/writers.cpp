/*
 * Holds the writers that do not depend on a polynomial instance: plain text through the chosen
 * printer, the properties line and the Hilbert output. The list writers in writers_impl.h use
 * these pieces.
 */
#include "src/server/writers.h"

#include <cstring>

#include "src/kernel/kept_blocks.h"
#include "src/server/writers_impl.h"

AFFICHE Affiche;

AFFICHE& AFFICHE::operator<<(const char* s) {
  if (want_output) writers_detail::through_printer(s);
  return *this;
}

AFFICHE& AFFICHE::operator<<(char c) {
  if (want_output) writers_detail::through_printer(c);
  return *this;
}

namespace writers_detail {

// Gives the text around the order name: RESULT_GB prints "#properties [GB, ", the name, then "]".
// RESULT_LEX names its order itself and has no line end, which result_header supplies before the
// data keyword.
Properties properties_of(Result_Kind kind) {
  switch (kind) {
    case RESULT_GB:
    case RESULT_INTERSECTION:
      return {"#properties [GB, ", true, "]\n"};
    case RESULT_HILBERT:
      return {"#properties [Hilbert, ", true, "]\n"};
    case RESULT_INVERSE:
      return {"#properties [Inverse, ", true, "]\n"};
    case RESULT_COMPACT:
      return {"#properties [Compact, ", true, "]\n"};
    case RESULT_NONE:
      return {"#properties [NONE]\n", false, ""};
    case RESULT_TRIANGULAR:
      return {"#properties [GB, ", true, ", TRIANG]\n"};
    case RESULT_LEX:
      return {"#properties [GB, Lexp]", false, ""};
    case RESULT_DISPLAY:
      break;
  }
  return {"", false, ""};
}

}  // namespace writers_detail

void hilbert_report(Hilb_Poly numerator, Hilb_Poly reduced, int dim, int deg) {
  if (!want_quiet) {
    Output("\n");
    affiche_Hilbert(numerator);
    Output("\n");
    affiche_Hilbert(reduced);
    Output("\nDim : %d\n", dim);
    Output("\nDeg : %d\n", deg);
    return;
  }
  // Quiet mode keeps each line behind "#C", which the tokenizer reads as a comment.
  if (want_hilbert_poly) {
    Output("#C Hilbert ");
    affiche_Hilbert(reduced);
    Output("\n");
  }
  Output("#C Dimension %d   Degree %d\n", dim, deg);
}

void hilbert_result(Hilb_Poly numerator, Hilb_Poly reduced, int dim, int deg) {
  Output("\n[");
  affiche_Hilbert(numerator);
  Output(",");
  affiche_Hilbert(reduced);
  Output(",%d,%d]%s\n", dim, deg, end_of_math);
}

// Cuts at the last dot: "cyclic.5.txt" gives "cyclic.5", and a name without a dot is copied whole.
// The block is registered with tov_keep_block, and tablix_output does not free it.
char* extract_key(const char* s) {
  const char* dot = std::strrchr(s, '.');
  const size_t n = dot != nullptr ? static_cast<size_t>(dot - s) : std::strlen(s);
  char* key = static_cast<char*>(Tov_malloc(n + 1));
  if (key == nullptr) Fatal("Not enough memory for the key of %s\n", s);
  tov_keep_block(key);
  std::memcpy(key, s, n);
  key[n] = '\0';
  return key;
}
