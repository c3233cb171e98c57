// The text-file mode of a stand-alone server, generic over the polynomial
// instance: the list read from the text file (or the last basis of a
// replayed protocol file), then the action that the data keyword or the
// options choose.  The actions that need an algorithm of one build only
// (change of ordering, decomposition) are the build's own.
//
// T gives: the instance's Dmp `Ops`, its normal forms `N`, its driver `S`,
// its writers `W`, its n-body computations `Nb`; `one()`; `order_label`; the readers `init_file_parse`,
// `parse` and `import`; `groebner`; `keep_basis` (the slot of the last
// basis takes the list); `take_replayed_basis`; `forget_dimension` (the
// last basis has no solution count); `stats_coef`,
// `ntl_header`; and `other_action` for every type it handles
// itself (false when the type is unknown).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "admin/bus.h"
#include "admin/files.h"
#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "admin/string_or_file.h"
#include "admin/written_files.h"
#include "src/kernel/hilbert.h"
#include "src/server/loop_io.h"
#include "src/server/server_state.h"
#include "src/server/signals.h"
#include "src/server/writers_impl.h"

// The type that the options choose for a file of the keyword "begin".
char text_type_of_options();
// A directory opens for reading but reads as an empty file, which the
// header reader would report as a file cut short: it is refused by name.
void refuse_directory(const char* name);

template <class T>
struct Text_Mode {
  using Ops = typename T::Ops;
  using N = typename T::N;
  using S = typename T::S;
  using Nb = typename T::Nb;
  using Writers = Result_Writers<typename T::W>;
  using Poly = typename Ops::Poly;
  using List = typename Ops::List;
  using LList = typename Ops::LList;
  using Lists = typename Ops::Lists;
  using Ord = typename Ops::Ord;
  using C = typename Ops::C;

  static void header_if_pipe(Result_Kind kind) {
    if (want_pipe) Writers::result_header(kind);
  }
  static void print(List l) {
    Writers::print(l);
    Affiche << '\n';
  }
  static List cons(Poly p, List l) { return Lists::cons(p, l); }
  static void free_spine(List l) { Lists::Pool::give_back_all(l, false); }

  // A series too large for its fields gives a warning in place of its
  // lines: the basis is printed all the same.
  static void hilbert_lines(List basis, bool result_line) {
    Hilb_Poly num = nullptr, red = nullptr;
    int dim = 0, deg = 0;
    if (!start_Hilbert_or_warn(basis, num, red, dim, deg)) return;
    if (result_line)
      hilbert_result(num, red, dim, deg);
    else
      hilbert_report(num, red, dim, deg);
    if (red != num) free_all_Hilb_Poly(red);
    free_all_Hilb_Poly(num);
  }

  // --- the Groebner basis and the Hilbert series --------------------------------

  // The normal forms of the polynomials on the command line by the basis,
  // each followed by its multiplier, the last polynomial first.
  static List command_line_normal_forms(List basis) {
    List given = T::import(poly_are_on_command_line);
    List r = nullptr;
    for (List c = given; c != nullptr; c = c->_rest) {
      C a = T::one();
      Poly nf = N::GC_normalForm_d(c->_first, basis, a);
      r = cons(nf, cons(Ops::Coerce_from_d(a), r));
    }
    free_spine(given);
    return r;
  }

  static void basis(List l, float t) {
    if (!want_pretend_gbasis) l = T::groebner(l);
    t = delay() - t;
    want_to_save = TRUE;
    if (want_output) header_if_pipe(RESULT_GB);
    if (want_hilbert && l != nullptr) hilbert_lines(l, false);
    if (poly_are_on_command_line != nullptr) {
      List r = command_line_normal_forms(l);
      Lists::kill_all(l);
      l = r;
    }
    if (want_eval_var_one >= 0) l = Ops::eval_var_one_List_d(l, want_eval_var_one);
    if (want_quiet) {
      Writers::print(l);
      Affiche << end_of_math << '\n';
    } else {
      Affiche << "Output: ";
      print(l);
    }
    Output("#C Time %.2f sec for computing a GB for a %s ordering", t, T::order_label);
    Output("(Buchberger)\n");
    T::keep_basis(l);
  }

  static void hilbert_include(List l) {
    want_to_save = want_fake = TRUE;
    want_dGroebner = 1000000;
    want_dGroebner_min = 99999;
    l = T::groebner(l);
    if (want_output) header_if_pipe(RESULT_HILBERT);
    if (l != nullptr) hilbert_lines(l, true);
    T::keep_basis(l);
  }

  static void pretend(List l) {
    if (l != nullptr) hilbert_lines(l, false);
    T::keep_basis(l);
  }

  // --- normal forms ------------------------------------------------------------------

  // The list to reduce R and the basis B, from the file or from the
  // command line as the options say.
  static void reduction_lists(List first, String_or_File& sof, List& B, List& R) {
    if (poly_are_on_command_line == nullptr) {
      R = first;
      B = T::parse(sof);
    } else if (!want_exquo) {
      B = first;
      R = T::import(poly_are_on_command_line);
    } else {
      B = T::import(poly_are_on_command_line);
      R = first;
    }
    Ops::hMonic_List(B);
  }

  static void normal_forms(List first, String_or_File& sof) {
    header_if_pipe(RESULT_NONE);
    List B, R;
    reduction_lists(first, sof, B, R);
    List kept = nullptr;
    List* tail = &kept;
    const auto keep = [&](Poly p) {
      *tail = cons(p, nullptr);
      tail = &(*tail)->_rest;
    };
    const bool pseudo = !want_by_product && want_pseudonormalf;
    if (pseudo) Fortran << "[";
    for (List c = R; c != nullptr; c = c->_rest) {
      C a = T::one();
      if (want_by_product) {
        Poly q = nullptr;
        Poly nf = N::GC_byNormalForm_d(c->_first, B, a, q);
        if (!want_exquo) {
          keep(nf);
          keep(q);
        } else if (nf == nullptr) {
          keep(q);
        } else {
          Ops::kill_all(nf);
          Ops::kill_all(q);
        }
      } else if (pseudo) {
        Poly nf = N::GC_normalForm_d(c->_first, B, a);
        if (c != R) Fortran << " , ";
        if (nf == nullptr)
          Fortran << "0,0";
        else
          Fortran << nf << "," << Ops::Coerce_from_d(a);
        Ops::kill_all(nf);
      } else {
        Poly nf = Ops::hMonic(N::GC_normalForm_d(c->_first, B, a));
        if (nf != nullptr) keep(nf);
      }
      c->_first = nullptr;  // consumed by the normal form
    }
    if (pseudo)
      Fortran << "]";
    else
      Fortran << kept;
    Fortran << end_of_math << "\n";
    Fortran.flush();
    free_spine(R);
    Lists::kill_all(kept);
    T::keep_basis(B);
  }

  // The normal forms of a second list walked FGLM-style: a polynomial whose
  // leading monomial is a multiple of the current one starts from the
  // previous normal form times the quotient of the two monomials.
  static void fglm_normal_forms(List basis, String_or_File& sof, float t) {
    Ops::hMonic_List(basis);
    Output("Lit dans le fichier texte une liste de  polynomes\n");
    List second = T::parse(sof);
    Output("Map (techn. FGLM) normalform(.,Liste Reduction) sur la derniere liste\n");
    List collected = nullptr;
    Poly m = nullptr, r = nullptr;
    for (List c = second; c != nullptr; c = c->_rest) {
      Poly p = c->_first;
      c->_first = nullptr;
      if (p == nullptr) continue;
      if (m == nullptr || !Ord::is_sub(Ops::deg(p), Ops::deg(m))) {
        Output("|");
        Ops::kill_all(m);
        m = Ops::monom(Ops::deg(p), T::one());
        r = nullptr;
      } else {
        Poly lead = Ops::monom(Ops::deg(p), T::one());
        if (r != nullptr) {
          Order_Word q[TOV_MONOMIAL_WORDS];
          Ord::sub(Ops::deg(lead), Ops::deg(m), q);
          Ops::kill_all(p);
          p = Ops::copy_dec(T::one(), q, r);
        }
        Ops::kill_all(m);
        m = lead;
      }
      C a = T::one();
      r = N::normalForm_d(p, basis, a);
      Output(r != nullptr ? "+" : "*");
      if (r != nullptr) collected = cons(r, collected);
    }
    Ops::kill_all(m);
    free_spine(second);
    Output("Time %2f sec\n", delay() - t);
    write_reduction_file(collected);
    Lists::kill_all(collected);
    T::keep_basis(basis);
  }

  // The list in a new file of /tmp, its name made unique there.
  static void write_reduction_file(List l) {
    char name[] = "/tmp/output.XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
      Perror("Cannot create a file in /tmp");
      return;
    }
    Output("Affichage fortran dans fichier %s de Liste Reduction\n", name);
    Fortran_Print out(fdopen(fd, "w"));
    out << l << "\n";
    out.kill();
  }

  // --- save, display and the transformations of the list ----------------------

  // The list in the channel form behind the ring it lives in, then the end
  // command: "-read @output" replays it.  A file that cannot be made is a
  // failure of the run, not a list saved.
  static void save(List l) {
    Output("\nSauve en binaire dans output\n");
    const int fd = create_written_file(place_of_path("output"), 0600, Taking_Name::when_closed);
    if (fd < 0) Fatal("The list was not saved\n");
    BUS channel(fd);
    Writers::ring_words(channel);
    Lists::out_protocol(channel, l, FALSE);
    channel << MSG_TOV_QUIT;
    channel.flush();
    if (!close_written(fd)) Fatal("The list was not saved\n");
    T::keep_basis(l);
  }

  // The polynomial followed by its derivatives by variables 0 .. k-1, each
  // put in front of r.
  static List with_derivatives(List l, unsigned k) {
    List r = nullptr;
    for (List c = l; c != nullptr; c = c->_rest) {
      r = cons(c->_first, r);
      for (unsigned v = 0; v < k; ++v) r = cons(Ops::differentiate_d(Ops::copy_poly(c->_first), static_cast<int>(v)), r);
    }
    free_spine(l);
    return r;
  }

  // The elements at the positions 7 to 20 and 38 of the reversed list, those
  // that it holds.
  static List robot_selection(List l) {
    List reversed = Lists::reverse(l);
    const int length = Lists::Pool::size(reversed);
    List kept = nullptr;
    List* tail = &kept;
    const auto keep = [&](int position) {
      if (position > length) return;
      *tail = cons(Ops::copy_poly(Lists::elt(reversed, position)), nullptr);
      tail = &(*tail)->_rest;
    };
    for (int position = 7; position <= 20; ++position) keep(position);
    keep(38);
    free_spine(reversed);
    Lists::kill_all(l);
    return kept;
  }

  static void display_output(List l) {
    if (want_output && want_vardo_output) {
      Ord::out_vardo_txt(Vardo._file);
      Vardo << l;
      Vardo.flush();
    } else if (want_tablix_output && want_pipe) {
      Writers::tablix_output(file_name, l);
    } else if (want_kronecker_output && want_pipe) {
      Writers::kronecker_output(l);
    } else if (want_magma1_output && want_pipe) {
      Writers::magma1_output(l);
    } else {
      if (want_ntl_output)
        T::ntl_header();
      else if (want_pipe)
        Writers::result_header(RESULT_DISPLAY);
      if (want_robot_display) {
        Output("\n#C robot display by Tov\n\n");
        l = robot_selection(l);
      }
      if (want_ntl_output)
        Ops::NTL_List(l);
      else
        print(l);
    }
    T::keep_basis(l);
  }

  static void display(List l) {
    if (want_stats_coefs) T::stats_coef(l);
    if (want_symmetric) {
      for (List c = l; c != nullptr; c = c->_rest) c->_first = Ops::tosym_d(c->_first);
    } else if (want_problem) {
      l = Nb::problem1(l);
    }
    if (want_eval_var_one >= 0) l = Ops::eval_var_one_List_d(l, want_eval_var_one);
    if (want_differentiate_output > 0) l = with_derivatives(l, want_differentiate_output);
    display_output(l);
  }

  static void compact(List l) {
    List r = nullptr;
    for (List c = l; c != nullptr; c = c->_rest) {
      if (want_map_canonic) r = cons(Ops::canonic(c->_first), r);
      if (want_map_orbit) r = cons(Ops::orbit(c->_first), r);
      r = cons(Ops::compact_d(Ops::copy_poly(c->_first)), r);
    }
    header_if_pipe(RESULT_COMPACT);
    print(r);
    Lists::kill_all(r);
    T::keep_basis(l);
  }

  static void log_system(List l) {
    List r = N::linear_Groebner_d(Ops::log_List(l));
    Ops::analyse_system(r);
    Lists::kill_all(r);
    Lists::kill_all(l);
    T::forget_dimension();
    Output("#C Serveur: %.2f sec\n", delay());
  }

  static void matrix(List l, String_or_File& sof) {
    List second = T::parse(sof);
    unsigned n = 0;
    LList m = N::construct_Matrix(l, second, n);
    if (want_pipe) Writers::matrix_header(n);
    Fortran << m << "\n";
    Fortran.flush();
    Ops::List_Lists::kill_all(m);
    Lists::kill_all(second);
    T::keep_basis(l);
  }

  static void intersect(List l, String_or_File& sof) {
    header_if_pipe(RESULT_INTERSECTION);
    List second = T::parse(sof);
    List r = want_quotient ? S::quotient_dd(l, second, nullptr) : S::intersect_dd(l, second, nullptr);
    Fortran << r << "\n";
    Fortran.flush();
    T::keep_basis(r);
  }

  // The first three polynomials and the rest of the list; false (with an
  // error) when the list is shorter.
  static bool split3(List l, Poly& p1, Poly& p2, Poly& p3, List& rest, int needed) {
    if (Lists::Pool::size(l) < needed) {
      Erreur("This computation needs a list of at least %d polynomials\n", needed);
      return false;
    }
    p1 = l->_first;
    p2 = l->_rest->_first;
    p3 = needed > 2 ? l->_rest->_rest->_first : nullptr;
    rest = needed > 2 ? l->_rest->_rest->_rest : l->_rest->_rest;
    return true;
  }

  static void multZ(List l) {
    Poly p1, p2, p3;
    List rest;
    if (!split3(l, p1, p2, p3, rest, 3)) return T::keep_basis(l);
    C a = T::one();
    Poly q = Nb::multZ(p1, Ops::neg_d(Ops::copy_poly(p2)), p3, rest, a);
    List r = cons(q, cons(Ops::Coerce_from_d(a), nullptr));
    header_if_pipe(RESULT_INVERSE);
    print(r);
    T::keep_basis(r);
  }

  static void nbody(List l) {
    Poly p1, p2, p3;
    List rest;
    if (!split3(l, p1, p2, p3, rest, 2)) return T::keep_basis(l);
    List r = Nb::traitement_nbody(p1, p2, rest);
    header_if_pipe(RESULT_INVERSE);
    print(r);
    T::keep_basis(r);
  }

  // --- the choice of the action ----------------------------------------------------

  // The actions both builds share; false for a type they do not handle.
  static bool shared_action(char type, List l, String_or_File& sof, float t) {
    switch (type) {
      case 'b':
        basis(l, t);
        return true;
      case 'H':
        hilbert_include(l);
        return true;
      case 'p':
        pretend(l);
        return true;
      case 'M':
        normal_forms(l, sof);
        return true;
      case 's':
        save(l);
        return true;
      case 'f':
        fglm_normal_forms(l, sof, t);
        return true;
      case 'd':
        display(l);
        return true;
      case 'C':
        compact(l);
        return true;
      case 'L':
        log_system(l);
        return true;
      case 'Z':
        matrix(l, sof);
        return true;
      case 'I':
        intersect(l, sof);
        return true;
      case 'V':
        multZ(l);
        return true;
      case 'W':
        nbody(l);
        return true;
      default:
        return shared_transformation(type, l);
    }
  }

  static bool shared_transformation(char type, List l) {
    switch (type) {
      case 'U': {
        List r = N::GSL_unform(l);
        header_if_pipe(RESULT_GB);
        print(r);
        T::keep_basis(r);
        return true;
      }
      case 'S':
        // Both square-free forms give the empty list.
        header_if_pipe(RESULT_GB);
        print(nullptr);
        break;
      case 'R':
        // The real-root count is 0 in these builds.
        if (!want_pipe2) Output("# %u real root(s)\n", 0u);
        break;
      case 'h':
        l = Ops::homog_d(l, Ord::n() - 1);
        Affiche << "Homog: ";
        print(l);
        break;
      default:
        return false;
    }
    T::keep_basis(l);
    return true;
  }

  static void action(char type, List l, String_or_File& sof, float t) {
    if (shared_action(type, l, sof, t) || T::other_action(type, l, sof)) return;
    Output("Unknown type %c of file!\n", type);
    T::keep_basis(l);
  }

  // The list of the mode: from the file named by `file_name`, or after "@"
  // the last basis of a replayed protocol file.
  static void run() {
    char type = 'b';
    List l = nullptr;
    String_or_File sof;
    if (file_name == nullptr) Fatal("No input file\n");
    if (file_name[0] == '@') {
      BUS* channel = nullptr;
      refuse_directory(file_name + 1);
      replay_command_file(file_name + 1, channel);
      channel->kill();
      delete channel;
      l = T::take_replayed_basis();
    } else {
      refuse_directory(file_name);
      sof = String_or_File(ouvrir(file_name, "r"));
      type = static_cast<char>(T::init_file_parse(sof));
      l = T::parse(sof);
    }
    if (extra_pol != nullptr) {
      const std::string wrapped = std::string("[") + extra_pol + "]";
      l = Lists::Pool::append(l, T::import(wrapped.c_str()));
    }
    const float t = delay();
    if (type == 'b') type = text_type_of_options();
    if (want_homog) l = Ops::homog_d(l, Ord::n() - 1);
    action(type, l, sof, t);
    sof.close();
  }
};
