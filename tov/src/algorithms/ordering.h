// Change of ordering of a zero-dimensional degree-order basis
// (DMP__BigDexp__VGF) into lex polynomials (DMP__BigLexp__VGF): the
// package set-up, the zero-dimension tests, the staircase, the fast path
// through the multiplication matrix of one variable and the sparse FGLM
// module run once per prime, the classical FGLM over the block walk of the
// staircase, and the text exports of the multiplication matrix.
//
// Every function here refuses a list whose leading monomials leave an
// infinite staircase (not a Groebner basis of a zero-dimensional ideal)
// with a fatal error before walking it.
#pragma once

#include <cstdint>

#include "src/kernel/DMP__BigDexp__VGF.h"
#include "src/kernel/DMP__BigLexp__VGF.h"

// --- package state (shared by the fast path, the classical FGLM and the
// exports) ------------------------------------------------------------------
namespace ordering {
extern List_DMP__BigDexp__VGF old_base;  // the basis worked on
extern int un;                           // index of the last variable
extern DMP__BigDexp__VGF base_irred;     // the staircase, one term per monomial
}  // namespace ordering

// -1: the classical FGLM; -2: the minimal polynomial of the last variable;
// -3: the full parametrisation (the library interface); i - 1: the minimal
// polynomial of variable i - 1.
extern I32 want_fglm_compute_minpol;

void init_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF();
void set_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(int nv, int nb, int x);

// 1 for a basis with a constant leading monomial (no solution) or with a
// pure power of every variable among its leading monomials (dimension 0),
// else 0.  is_dim0 reports on the log stream, dimension0 is silent.
int is_dim0_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(List_DMP__BigDexp__VGF G);
int dimension0_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(List_DMP__BigDexp__VGF G);

// The staircase of G as one-term polynomials with coefficient 1, in
// increasing degree order; null for an empty G, and (with a warning) for a
// single variable.  A basis of positive dimension is a fatal error.
DMP__BigDexp__VGF staircase__BigDexp__VGF(List_DMP__BigDexp__VGF G);

// The staircase of G (set as old_base) sorted by `order`, every term with
// coefficient 1; a basis of positive dimension is a fatal error naming
// `who`.
DMP__BigDexp__VGF staircase_sorted(List_DMP__BigDexp__VGF G, int (*order)(DMP__BigDexp__VGF, DMP__BigDexp__VGF),
                                   const char* who);

// The fast change of ordering.  main < 0 means the last variable; full:
// the whole parametrisation (else the minimal polynomial alone); build:
// return the lex polynomials (else the module prints the result of the
// first prime and the list is empty).  The result lists the minimal
// polynomial first, then x_i + g_i for i from the last but one variable
// down to x_0.
List_DMP__BigLexp__VGF compute_C_Mult_by_xi__BigDexp__VGF(List_DMP__BigDexp__VGF G, int main, Boolean full,
                                                          Boolean build);
List_DMP__BigLexp__VGF compute_C_Mult_by_xn__BigDexp__VGF(List_DMP__BigDexp__VGF G);
// The same with build set, except that a failure of the sparse FGLM module
// for the first two primes of the vector, or for its only one (an ideal not
// in shape position, or a minimal polynomial of degree below the
// staircase's size), sets `refused` and returns an empty list instead of
// being fatal.  A failure for one prime while another succeeds is an
// unlucky prime, as in the change itself.
List_DMP__BigLexp__VGF try_compute_C_Mult_by_xi__BigDexp__VGF(List_DMP__BigDexp__VGF G, int main, Boolean full,
                                                              Boolean& refused);

// The classical FGLM.
List_DMP__BigLexp__VGF degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(List_DMP__BigDexp__VGF G);
// The same; G's list and polynomials go back to their pools and G is null.
List_DMP__BigLexp__VGF degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF_d(List_DMP__BigDexp__VGF& G);
DMP__BigLexp__VGF first_pol_degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(List_DMP__BigDexp__VGF G);
// The walk of both (internal_degre_to_lexico); with first_only it ends after the pass of the last variable.
List_DMP__BigLexp__VGF internal_degre_to_lexico_ORDERING__DMP__BigDexp__VGF__DMP__BigLexp__VGF(
    List_DMP__BigDexp__VGF G, Boolean first_only);

// The exports of the multiplication matrix of the last variable, on the
// Fortran printer.  In host-script form the script reads the conversion
// functions from `want_fglm_host_script` and has the host write the matrix
// to `want_fglm_matrix_file`; when that setting is empty, a new file is
// created for it in the temporary directory (never an existing one).
void generate_Mult_by_xn__BigDexp__VGF(List_DMP__BigDexp__VGF G);
void to_ntl_chg_order(int s, List_DMP__BigDexp__VGF S, List_DMP__BigDexp__VGF G);
extern const char* want_fglm_host_script;  // "tontl.tsk"
extern const char* want_fglm_matrix_file;  // ""
// One row r of the matrix: the normal form nf (increasing lex) on the
// staircase; a monomial outside the staircase is a fatal error.
void display_in_vector_form(int r, DMP__BigDexp__VGF nf, DMP__BigDexp__VGF stair, const VGF& c, bool element_form);
// The exponent of the last variable when e has no other, else -1.
int coeff_xn(const Order_Word* e, int n);
// c_0 .. c_d of the pure powers of the last variable in p (s - c when s is
// not 0); a power above d is a fatal error.
void display_ntl_pol(DMP__BigDexp__VGF p, int d, int n, int s);

// --- smaller pieces -------------------------------------------------------
// Index of the first variable among 0 .. v with a nonzero exponent in e;
// none is fatal.
int find_main_var(const Order_Word* e, int v);
// Position of t's monomial in the staircase list, -1 when absent or t null.
int sparse_row(DMP__BigDexp__VGF t, DMP__BigDexp__VGF stair);
// x_i^e as a new degree-order term (coefficient not set, no successor).
DMP__BigDexp__VGF X(int e, int i);
// c * x_i^e as a lex polynomial.
DMP__BigLexp__VGF Y(int e, int i, const VGF& c);
// (p & ~15) + 16.
void* realign_ptr_16(void* p);
// The normal form of the term t modulo old_base, read off the basis element
// whose leading monomial is t when there is one (consumes t).
DMP__BigDexp__VGF normal_form_of_term(DMP__BigDexp__VGF t);
