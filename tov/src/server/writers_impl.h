// The result writers over one polynomial instance: the list printing of
// `Affiche`, the result headers and the scripts and record that name the
// variables.  W gives the instance's Dmp as `Ops` and its coefficient
// header line as `coefficient_header()`; each build instantiates it once.
#pragma once

#include <cstring>

#include "admin/bus.h"
#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"
#include "src/server/reader.h"
#include "src/server/server_state.h"
#include "src/server/signals.h"
#include "src/server/writers.h"

namespace writers_detail {

// want_fortran wins over want_vardo_output, and Pretty is used when neither is set.
template <class T>
void through_printer(const T& v) {
  if (want_fortran)
    Fortran << v;
  else if (want_vardo_output)
    Vardo << v;
  else
    Pretty << v;
}

struct Properties {
  const char* before;  // up to the order name
  bool order;          // the order name follows
  const char* after;
};

Properties properties_of(Result_Kind kind);

}  // namespace writers_detail

template <class W>
struct Result_Writers {
  using Ops = typename W::Ops;
  using Poly = typename Ops::Poly;
  using List = typename Ops::List;
  using LList = typename Ops::LList;
  using Lists = typename Ops::Lists;
  using Ord = typename Ops::Ord;

  // The leading terms of l's polynomials, in new cells: the list printed
  // keeps its polynomials whole.
  static List heads_of(List l) {
    // tail points at the link to fill next, so cells are appended in the order of l without
    // walking the new list again.
    List r = nullptr;
    List* tail = &r;
    for (; l != nullptr; l = l->_rest) {
      Poly p = l->_first;
      // The leading coefficient is copied because the new list is killed after printing, while l
      // must keep its own. A null polynomial stays null, so positions still match.
      Poly head = p == nullptr ? nullptr : Ops::monom(Ops::deg(p), copy(p->_lc));
      *tail = Lists::cons(head, nullptr);
      tail = &(*tail)->_rest;
    }
    return r;
  }

  static void print_list(List l) {
    // Only this combination writes one polynomial per line between brackets; otherwise the printer
    // lays out the whole list.
    if (want_fortran && want_tesk_input) {
      Fortran << "[\n";
      for (; l != nullptr; l = l->_rest) Fortran << l->_first << "\n";
      Fortran << "]\n";
    } else {
      writers_detail::through_printer(l);
    }
  }

  // What is printed is also what goes to the save channel.
  static void print(List l) {
    // A safe point: a pending status text comes out before the list, not in the middle of it.
    check_status_request();
    List shown = l;
    List made = nullptr;  // cells made here, released at the end
    List spine = nullptr;
    // The heads are taken first, so with both options the last leading term is printed. Without
    // want_output neither option applies, and the save channel gets the full list.
    if (want_output && want_head) shown = made = heads_of(l);
    if (want_output && want_last_equation && shown != nullptr) {
      while (shown->_rest != nullptr) shown = shown->_rest;
      // The new cell shares its polynomial with l or with made, and an empty list skips this step.
      shown = spine = Lists::cons(shown->_first, nullptr);
    }
    if (want_output) print_list(shown);
    if (want_to_save && bin_save_file != nullptr) Lists::out_protocol(*bin_save_file, shown, FALSE);
    // spine goes back first, while the polynomial it borrows still exists; made then releases the
    // heads it owns. Nothing of l itself is released.
    if (spine != nullptr) Lists::Pool::give_back(spine, false);
    Lists::kill_all(made);
  }

  // Lists of lists go out whole: want_head and want_last_equation are not consulted.
  static void print(LList ll) {
    if (want_output) writers_detail::through_printer(ll);
    if (want_to_save && bin_save_file != nullptr) Ops::List_Lists::out_protocol(*bin_save_file, ll, FALSE);
  }

  // The ring of the polynomials as the command loop declares it, in front
  // of a saved list that a later run replays: the variables less the extra
  // ones, which the options of that run add again.
  static void ring_words(BUS& bus) {
    const Reader_Names& names = reader_names();
    const int lead = *names.leading_extras;
    const int n = Ord::n() - lead - *names.trailing_extras;
    const int first = Ord::first_block() - lead;
    W::ring_words(bus, static_cast<UI32>(n > 0 ? n : 0), static_cast<UI32>(first > 0 ? first : 0));
    // The names of the declared variables, so that a replay prints the
    // list under the names it was read with.
    bus << MSG_TOV_RMT_LIST_VARIABLES;
    char buf[16];
    for (int j = lead; j < lead + n; ++j) {
      const char* name = Ord::variable_name(j, buf);
      bus.out_Atome(name != nullptr ? name : "?");
    }
  }

  static void header_text_and_primes() {
    Output("%s", memo_header.c_str());
    W::coefficient_header();
  }

  // For RESULT_GB this ends in "#properties [GB, ", the order name, "]" and then the keyword line,
  // after which the list is expected. The header text and primes come before the keyword because
  // the data starts there.
  static void result_header(Result_Kind kind) {
    officiel_banner();
    Ord::afficherHeader(FALSE);
    header_text_and_primes();
    const writers_detail::Properties p = writers_detail::properties_of(kind);
    Output("%s", p.before);
    if (p.order) Ord::afficherName();
    Output("%s", p.after);
    Output("\n#%s\n", message_Quarn);
  }

  // The matrix is square, so n is written twice. The variables and the properties line are left
  // out, and the keyword is fixed instead of coming from message_Quarn.
  static void matrix_header(unsigned n) {
    officiel_banner();
    Output("#matrix [%u,%u]\n", n, n);
    header_text_and_primes();
    Output("\n#list\n");
  }

  // Writes a complete script, from loading the package to "quit". The list goes straight to the
  // Fortran printer whatever display options are set, since it must be valid input for another
  // program.
  static void kronecker_output(List l) {
    Output("AttachSpec(\"/usr/local/kronecker/spec\");\nR<");
    Ord::display_list_of_vars();
    Output(">:=BlackboxPolynomialAlgebra(Rationals(),%d);\n", Ord::n());
    Ord::assign_list_of_vars();
    Output("time GR:=GeometricSolve(");
    Fortran << l;
    Output(");\nDegreeGR(GR);\nDimensionGR(GR);\nquit;\n");
  }

  // The ring is declared before the ideal because the names in the list refer to it; as above, the
  // printer is fixed.
  static void magma1_output(List l) {
    Output("P<");
    Ord::display_list_of_vars();
    Output(">:=PolynomialRing(RationalField(),%d);\n", Ord::n());
    Output("I:=ideal<P|");
    Fortran << l;
    Output(">;\ntime Q,P:=PrimaryDecomposition(I);\n");
    Output("P;\nquit;\n");
  }

  static void tablix_output(const char* file_name, List l) {
    const char* key = extract_key(file_name);
    // Sorted with comp_List so that the order in the record follows from the polynomials. From
    // here on only the returned list may be used, as the old head need not be the first cell any
    // more.
    l = Lists::Pool::sort(l, &Ops::comp_List);
    const char* rule = "############################################################################\n";
    Output("%s# Record '%s' of table 'INTPS'\n", rule, key);
    Output("<Type>      INTPS                          </Type>\n");
    Output("<Key>       %s                  </Key>\n", key);
    Output("\n<basis>\n");
    // Goes through print, so the basis appears only with want_output and is also sent to an open
    // save channel.
    print(l);
    Output("\n</basis>\n<vars> [");
    Ord::display_list_of_vars();
    Output("]\n\n </vars>\n\n<dlist>     </dlist>\n<llist>     </llist>\n\n\n");
    // Passing -1 asks for the text that comment_command gathered character by character; a null
    // result becomes an empty comment.
    const char* comment = record_comment(-1);
    Output("<Comment>   Generated automatically with Tov.\n%s\n</Comment>\n\n", comment != nullptr ? comment : "");
    // The dollar signs are passed as arguments so that this source line does not contain a keyword
    // that version control would expand.
    Output("<Version>   %cId:%c </Version>\n", '$', '$');
    Output("<ChangeLog> ");
    // Date writes to the output itself, so the line is put together from separate calls, and their
    // order is the order of the text.
    Date();
    Output(" qmr: created automatically with serveur -Tablix read %s</ChangeLog>\n", file_name);
    Output("<PERSON>    qmr                         </PERSON>\n");
    Output("<Date>      ");
    Date();
    Output("                   </Date>\n  \n");
    Output("# End of record '%s' of table 'INTPS'\n%s", key, rule);
  }
};
