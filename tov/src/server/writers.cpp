#include "src/server/writers.h"

#include <cstring>

#include "admin/bus.h"
#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"
#include "src/kernel/kept_blocks.h"
#include "src/server/reader.h"
#include "src/server/server_state.h"
#include "src/server/signals.h"

AFFICHE Affiche;

namespace {

template <class T>
void through_printer(const T& v) {
  if (want_fortran)
    Fortran << v;
  else if (want_vardo_output)
    Vardo << v;
  else
    Pretty << v;
}

// The leading terms of l's polynomials, in new cells: the list printed
// keeps its polynomials whole.
List_DMP__BigDexp__VGF heads_of(List_DMP__BigDexp__VGF l) {
  List_DMP__BigDexp__VGF r = nullptr;
  List_DMP__BigDexp__VGF* tail = &r;
  for (; l != nullptr; l = l->_rest) {
    DMP__BigDexp__VGF p = l->_first;
    DMP__BigDexp__VGF head = p == nullptr ? nullptr : monom_DMP__BigDexp__VGF(Degree_DMP__BigDexp__VGF(p), copy(p->_lc));
    *tail = cons_List_DMP__BigDexp__VGF(head, nullptr);
    tail = &(*tail)->_rest;
  }
  return r;
}

void print_list(List_DMP__BigDexp__VGF l) {
  if (want_fortran && want_tesk_input) {
    Fortran << "[\n";
    for (; l != nullptr; l = l->_rest) Fortran << l->_first << "\n";
    Fortran << "]\n";
  } else {
    through_printer(l);
  }
}

}  // namespace

AFFICHE& AFFICHE::operator<<(const char* s) {
  if (want_output) through_printer(s);
  return *this;
}

AFFICHE& AFFICHE::operator<<(char c) {
  if (want_output) through_printer(c);
  return *this;
}

AFFICHE& AFFICHE::operator<<(List_DMP__BigDexp__VGF l) {
  check_status_request();
  List_DMP__BigDexp__VGF shown = l;
  List_DMP__BigDexp__VGF made = nullptr;  // cells made here, released at the end
  List_DMP__BigDexp__VGF spine = nullptr;
  if (want_output && want_head) shown = made = heads_of(l);
  if (want_output && want_last_equation && shown != nullptr) {
    while (shown->_rest != nullptr) shown = shown->_rest;
    shown = spine = cons_List_DMP__BigDexp__VGF(shown->_first, nullptr);
  }
  if (want_output) print_list(shown);
  if (want_to_save && bin_save_file != nullptr) out_protocol_List_DMP__BigDexp__VGF(*bin_save_file, shown, FALSE);
  if (spine != nullptr) kill_List_DMP__BigDexp__VGF(spine);
  kill_all_List_DMP__BigDexp__VGF(made);
  return *this;
}

AFFICHE& AFFICHE::operator<<(List_List_DMP__BigDexp__VGF ll) {
  if (want_output) through_printer(ll);
  if (want_to_save && bin_save_file != nullptr) out_protocol_List_List_DMP__BigDexp__VGF(*bin_save_file, ll, FALSE);
  return *this;
}

// ---------------------------------------------------------------------------
// Headers.

namespace {

struct Properties {
  const char* before;  // up to the order name
  bool order;          // the order name follows
  const char* after;
};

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

void header_text_and_primes() {
  Output("%s", memo_header.c_str());
  afficherHeader_VGF();
}

}  // namespace

void result_header(Result_Kind kind) {
  officiel_banner();
  afficherHeader_BigDexp(FALSE);
  header_text_and_primes();
  const Properties p = properties_of(kind);
  Output("%s", p.before);
  if (p.order) afficherName_BigDexp();
  Output("%s", p.after);
  Output("\n#%s\n", message_Quarn);
}

void matrix_header(unsigned n) {
  officiel_banner();
  Output("#matrix [%u,%u]\n", n, n);
  header_text_and_primes();
  Output("\n#list\n");
}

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

// ---------------------------------------------------------------------------
// Scripts for outside systems and the database record.

void kronecker_output(List_DMP__BigDexp__VGF l) {
  Output("AttachSpec(\"/usr/local/kronecker/spec\");\nR<");
  display_list_of_vars_BigDexp();
  Output(">:=BlackboxPolynomialAlgebra(Rationals(),%d);\n", Nombre_variables_BigDexp());
  assign_list_of_vars_BigDexp();
  Output("time GR:=GeometricSolve(");
  Fortran << l;
  Output(");\nDegreeGR(GR);\nDimensionGR(GR);\nquit;\n");
}

void magma1_output(List_DMP__BigDexp__VGF l) {
  Output("P<");
  display_list_of_vars_BigDexp();
  Output(">:=PolynomialRing(RationalField(),%d);\n", Nombre_variables_BigDexp());
  Output("I:=ideal<P|");
  Fortran << l;
  Output(">;\ntime Q,P:=PrimaryDecomposition(I);\n");
  Output("P;\nquit;\n");
}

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

void tablix_output(const char* file_name, List_DMP__BigDexp__VGF l) {
  const char* key = extract_key(file_name);
  l = trier_List_DMP__BigDexp__VGF(l, comp_List_DMP__BigDexp__VGF);
  const char* rule = "############################################################################\n";
  Output("%s# Record '%s' of table 'INTPS'\n", rule, key);
  Output("<Type>      INTPS                          </Type>\n");
  Output("<Key>       %s                  </Key>\n", key);
  Output("\n<basis>\n");
  Affiche << l;
  Output("\n</basis>\n<vars> [");
  display_list_of_vars_BigDexp();
  Output("]\n\n </vars>\n\n<dlist>     </dlist>\n<llist>     </llist>\n\n\n");
  const char* comment = record_comment(-1);
  Output("<Comment>   Generated automatically with Tov.\n%s\n</Comment>\n\n", comment != nullptr ? comment : "");
  Output("<Version>   %cId:%c </Version>\n", '$', '$');
  Output("<ChangeLog> ");
  Date();
  Output(" qmr: created automatically with serveur -Tablix read %s</ChangeLog>\n", file_name);
  Output("<PERSON>    qmr                         </PERSON>\n");
  Output("<Date>      ");
  Date();
  Output("                   </Date>\n  \n");
  Output("# End of record '%s' of table 'INTPS'\n%s", key, rule);
}
