// Text exports of the change of ordering for outside tools: the matrix of
// multiplication by the last variable on the staircase (element
// assignments, or a host script that hands the matrix to the host), and a
// quadratic system with polynomials in the vector and matrix notation of a
// number-theory tool.  Everything goes to the Fortran printer.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/algorithms/normal_forms.h"
#include "src/algorithms/ordering.h"

// Two separate exporters write to the Fortran stream. generate_Mult_by_xn__BigDexp__VGF sorts the
// staircase of the basis, reduces the last variable times each staircase monomial, and has
// display_in_vector_form print the result as one matrix row; on the way it sets un, old_base and
// base_irred in the ordering namespace. to_ntl_chg_order writes a header, the last basis element,
// the constant, linear and quadratic parts of a system, then the other basis elements. Its helpers
// print as they run, so the order of the calls is the output format.
const char* want_fglm_host_script = "tontl.tsk";
const char* want_fglm_matrix_file = "";

namespace {

// A file name that goes between double quotes in the script.
void check_quotable(const std::string& name) {
  for (char c : name)
    if (c == '"' || c == '\\' || c == '\n') Fatal("export: the file name %s cannot be quoted in a script\n", name.c_str());
}

// The file the host writes the matrix to: the setting, or a new file made
// for it in the temporary directory (never one that exists).
std::string matrix_file() {
  std::string name = want_fglm_matrix_file != nullptr ? want_fglm_matrix_file : "";
  if (name.empty()) {
    const char* dir = std::getenv("TMPDIR");
    name = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/tov_matrix_XXXXXX.mat";
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    // mkstemps overwrites the six X characters in place, hence the writable, terminated copy of
    // the name; 4 is the length of the suffix ".mat", which it leaves alone.
    const int fd = mkstemps(buf.data(), 4);
    if (fd < 0) Perror("export: cannot create a file for the matrix in %s", name.c_str());
    if (fd < 0) Fatal("export: no file for the matrix\n");
    // The empty file stays on disk, which keeps the name reserved until the host writes to it.
    close(fd);
    name = buf.data();
  }
  // A generated name is checked too, since TMPDIR may hold a quote or a backslash.
  check_quotable(name);
  return name;
}

}  // namespace

// Walks stair and nf in step: t moves on when its monomial equals that of the current column, so
// nf must be sorted in the order of stair. With three staircase monomials and terms on the first
// and third, the bracket form gives the first coefficient, 0, then the other. r counts from 0 and
// is printed from 1.
void display_in_vector_form(int r, DMP__BigDexp__VGF nf, DMP__BigDexp__VGF stair, const VGF& c, bool element_form) {
  if (!element_form) Fortran << "[";
  DMP__BigDexp__VGF t = nf;
  int k = 0;
  for (DMP__BigDexp__VGF s = stair; s != nullptr; s = s->_rest, ++k) {
    const bool here = t != nullptr && eq_BigDexp(Degree_DMP__BigDexp__VGF(s), Degree_DMP__BigDexp__VGF(t));
    if (element_form && here) {
      Fortran << "  A[" << r + 1 << "," << k + 1 << "]:=";
      fortran_pseudo_rational(Fortran, t->_lc, c) << ":\n";
    } else if (element_form) {
      Fortran << "  SET_ZERO(T[" << r + 1 << "][" << k + 1 << "]);\n";
    } else {
      if (k > 0) Fortran << ",";
      if (here)
        fortran_pseudo_rational(Fortran, t->_lc, c);
      else
        Fortran << "0";
    }
    if (here) t = t->_rest;
  }
  // A term that matches no column holds t back for the rest of the walk, so a wrong sort order
  // ends here just as a foreign monomial does. The row is already printed by then.
  if (t != nullptr) Fatal("export: row %d has a monomial outside the staircase\n", r + 1);
  if (!element_form) Fortran << "]\n";
}

void generate_Mult_by_xn__BigDexp__VGF(List_DMP__BigDexp__VGF G) {
  const bool element_form = !want_Tesk_output;
  hMonic_List_DMP__BigDexp__VGF(G);
  if (G == nullptr) return;
  ordering::un = Nombre_variables_BigDexp() - 1;
  ordering::old_base = G;
  // The rows below are sorted with this same comparison; display_in_vector_form relies on the two
  // orders agreeing.
  ordering::base_irred = staircase_sorted(G, &comp_lex_DMP__BigDexp__VGF, "export");
  DMP__BigDexp__VGF stair = ordering::base_irred;
  Fortran << "#C stair: " << stair << "\n";
  std::string file;
  if (!element_form) {
    file = matrix_file();
    std::string script = want_fglm_host_script != nullptr ? want_fglm_host_script : "";
    check_quotable(script);
    Fortran << "\nread \"" << script.c_str() << "\":\n";
    defTesk_VGF("pr");
    Fortran << "\nA:=" << "[";
  }
  int r = 0;
  for (DMP__BigDexp__VGF m = stair; m != nullptr; m = m->_rest, ++r) {
    DMP__BigDexp__VGF t = DMP__BigDexp__VGF_Ops::new_term(cVGF(1), Degree_DMP__BigDexp__VGF(m));
    // Adding 1 to the exponent of the last variable turns the copy of m into the product whose
    // coordinates make up row r.
    ranger_add_BigDexp(Degree_DMP__BigDexp__VGF(t), 1, ordering::un);
    VGF c;
    DMP__BigDexp__VGF nf = GC_normalForm__BigDexp__VGF_d(t, G, c);
    nf = DMP__BigDexp__VGF_Ops::Pool::sort(nf, &comp_lex_DMP__BigDexp__VGF);
    if (!element_form && r > 0) Fortran << ",";
    display_in_vector_form(r, nf, stair, c, element_form);
    kill_all_DMP__BigDexp__VGF(nf);
  }
  if (!element_form) Fortran << "]:\ntontl_matrix(A,pr,\"" << file.c_str() << "\"):\n";
  Fortran.flush();
  // stair points to this same list and is dead from here on; the reset keeps the shared pointer
  // from outliving the terms.
  kill_all_DMP__BigDexp__VGF(ordering::base_irred);
  ordering::base_irred = nullptr;
}

// --- the quadratic-system export -------------------------------------------

int coeff_xn(const Order_Word* e, int n) {
  // A monomial that contains an earlier variable gives -1. For n = 3, x_2^4 gives 4, the constant
  // monomial gives 0 and x_0*x_2 gives -1.
  for (int j = 0; j < n - 1; ++j)
    if (extraire_BigDexp(e, j) != 0) return -1;
  return static_cast<int>(extraire_BigDexp(e, n - 1));
}

// Prints d + 1 coefficients, constant first, skipping terms that contain an earlier variable. In
// the last variable x, x^3 + 2x + 5 with d = 3 and s = 0 gives [5 2 0 1]. A nonzero s replaces a
// coefficient by s minus it, while absent powers stay 0. A d of -1 prints an empty pair of
// brackets.
void display_ntl_pol(DMP__BigDexp__VGF p, int d, int n, int s) {
  std::vector<VGF> c(d + 1 > 0 ? d + 1 : 0, cVGF(0));
  for (; p != nullptr; p = p->_rest) {
    const int e = coeff_xn(Degree_DMP__BigDexp__VGF(p), n);
    if (e < 0) continue;
    if (e > d) Fatal("export: a term of degree %d in a row of %d entries\n", e, d + 1);
    c[e] = s != 0 ? sub(cVGF(s), p->_lc) : p->_lc;
  }
  Fortran << "[";
  for (int e = 0; e <= d; ++e) {
    if (e > 0) Fortran << " ";
    Fortran << c[e];
  }
  Fortran << "]\n";
}

void display_ntl_Mat(int n, const std::vector<VGF>& rows) {
  Fortran << "[";
  for (int i = 0; i < n; ++i) {
    Fortran << "[";
    for (int j = 0; j < n; ++j) {
      if (j > 0) Fortran << " ";
      Fortran << rows[static_cast<size_t>(i) * n + j];
    }
    Fortran << (i + 1 < n ? "] " : "]\n");
  }
  Fortran << "]\n";
}

// Accepts a single variable to the power 1 and adds c to its entry, so repeated monomials
// accumulate.
void fill_row(int n, std::vector<VGF>& row, const Order_Word* e, const VGF& c) {
  unsigned d = 0;
  const int v = is_power_BigDexp(e, d);
  if (v < 0 || v >= n || d != 1) Fatal("Erreur impossible dans fill_row\n");
  row[v] = add(row[v], c);
}

// A square sets first and second to the same index, a product of two variables sets them apart.
// For n = 3, c*x_0*x_2 adds c to entries 0*3+2 = 2 and 2*3+0 = 6, while c*x_1^2 adds c once, to
// entry 4. Other monomials leave second unset or push first to n, and both are fatal.
void fill_matrix(int n, std::vector<VGF>& rows, const Order_Word* e, const VGF& c) {
  int first = -1, second = -1;
  for (int j = 0; j < n; ++j) {
    const unsigned x = extraire_BigDexp(e, j);
    if (x == 2 && first < 0) first = second = j;
    else if (x == 1 && first < 0) first = j;
    else if (x == 1 && second < 0) second = j;
    else if (x != 0) first = n;
  }
  if (first < 0 || second < 0 || first >= n) Fatal("Erreur impossible dans fill_matrix\n");
  VGF& a = rows[static_cast<size_t>(first) * n + second];
  a = add(a, c);
  if (first != second) {
    VGF& b = rows[static_cast<size_t>(second) * n + first];
    b = add(b, c);
  }
}

// Needs p of degree at most 2 with its terms in falling total degree: the quadratic terms are
// skipped, the linear ones go into row, and the constant is printed at once, 0 when there is none.
void lin_part(std::vector<VGF>& row, DMP__BigDexp__VGF p, int n) {
  while (p != nullptr && totalDegree_BigDexp(Degree_DMP__BigDexp__VGF(p)) == 2) p = p->_rest;
  for (; p != nullptr; p = p->_rest) {
    if (totalDegree_BigDexp(Degree_DMP__BigDexp__VGF(p)) != 1) {
      Fortran << p->_lc;
      return;
    }
    fill_row(n, row, Degree_DMP__BigDexp__VGF(p), p->_lc);
  }
  Fortran << cVGF(0);
}

void quad_part1(std::vector<VGF>& rows, DMP__BigDexp__VGF p, int n) {
  // The buffer still holds the previous matrix, and fill_matrix adds to what it finds.
  for (VGF& v : rows) v = cVGF(0);
  for (; p != nullptr && totalDegree_BigDexp(Degree_DMP__BigDexp__VGF(p)) == 2; p = p->_rest)
    fill_matrix(n, rows, Degree_DMP__BigDexp__VGF(p), p->_lc);
  display_ntl_Mat(n, rows);
}

void to_ntl_chg_order(int s, List_DMP__BigDexp__VGF S, List_DMP__BigDexp__VGF G) {
  const int n = Nombre_variables_BigDexp();
  S = reverse_List_DMP__BigDexp__VGF(S);
  Fortran << s << "\n" << s << "\n" << n << "\n";
  DMP__BigDexp__VGF last = nullptr;
  for (List_DMP__BigDexp__VGF c = G; c != nullptr; c = c->_rest) last = c->_first;
  // The last element of G sets d, and the loop near the end gives the other elements d entries,
  // powers 0 to d - 1.
  const int d = last != nullptr ? static_cast<int>(totalDegree_BigDexp(Degree_DMP__BigDexp__VGF(last))) : 0;
  display_ntl_pol(last, d, n, 0);
  std::vector<VGF> matrix(static_cast<size_t>(n) * n, cVGF(0));
  // One pass over S does two jobs: lin_part prints the constants between these brackets while the
  // linear coefficients collect in matrix, to be printed after the closing bracket.
  Fortran << "[";
  int k = 0;
  for (List_DMP__BigDexp__VGF c = S; c != nullptr; c = c->_rest, ++k) {
    // Row k of matrix exists only for k < n; a system with fewer than n polynomials leaves zero
    // rows at the end.
    if (k >= n) Fatal("export: more than %d polynomials in the system\n", n);
    std::vector<VGF> row(matrix.begin() + static_cast<long>(k) * n, matrix.begin() + static_cast<long>(k + 1) * n);
    lin_part(row, c->_first, n);
    std::copy(row.begin(), row.end(), matrix.begin() + static_cast<long>(k) * n);
    if (k < n - 1) Fortran << " ";
  }
  Fortran << "]\n";
  display_ntl_Mat(n, matrix);
  for (List_DMP__BigDexp__VGF c = S; c != nullptr; c = c->_rest) quad_part1(matrix, c->_first, n);
  for (List_DMP__BigDexp__VGF c = G; c != nullptr; c = c->_rest)
    if (c->_first != last) display_ntl_pol(c->_first, d - 1, n, s);
  // In the constant-first notation this is the last variable itself, 0 + 1*x.
  Fortran << "[0 1]\n";
  Fortran.flush();
}
