// Dense vectors and matrices of multi-modular coefficients.
#include "src/kernel/QFVGF.h"

#include <new>

#include "admin/bus.h"
#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"

// Holds vectors, square matrices and row matrices of VGF entries in flat arrays, with their
// products, printers and channel forms. V__QFVGF::allocate obtains the entries for all three
// shapes, and a matrix keeps its number of columns in _dimension. A row matrix finds its rows
// through the shared table map, which must be installed before an entry is reached: row r lies at
// slot row map[r]. The product of a vector by a square matrix goes through the shared scratch
// vector vect_auxilaire.
unsigned* map = nullptr;
V__QFVGF vect_auxilaire;
unsigned dim_du_vect_auxilaire = 0;

namespace {

void same_dimension(unsigned a, unsigned b, const char* who) {
  if (a != b) Fatal("%s: dimensions %u and %u differ\n", who, a, b);
}

}  // namespace

// ---------------------------------------------------------------------------
// Vectors.

void V__QFVGF::allocate(unsigned slots, const char* who) {
  // Sets the entries and the ownership but not _dimension, which the constructors set themselves.
  // With no slots the pointer is null and nothing is owned.
  Tov_memory_room(sizeof(VGF) * slots);
  _value = slots > 0 ? new (std::nothrow) VGF[slots] : nullptr;
  if (slots > 0 && _value == nullptr) Fatal("No room for the %u entries of a %s\n", slots, who);
  _owner = slots > 0;
}

V__QFVGF::V__QFVGF(unsigned n) : _dimension(n) { allocate(n, "V__QFVGF"); }

// Entries are deleted only by their owner. The object is left empty, so a second kill does
// nothing.
void V__QFVGF::kill() {
  if (_owner) delete[] _value;
  _value = nullptr;
  _owner = false;
  _dimension = 0;
}

void V__QFVGF::zero() {
  for (unsigned i = 0; i < _dimension; ++i) _value[i] = cVGF(0);
}

V__QFVGF& V__QFVGF::operator+=(const V__QFVGF& w) {
  same_dimension(_dimension, w._dimension, "V__QFVGF::operator+=");
  for (unsigned i = 0; i < _dimension; ++i) add_d(_value[i], w._value[i]);
  return *this;
}

void V__QFVGF::comb_lin(const VGF& c, const V__QFVGF& w) {
  same_dimension(_dimension, w._dimension, "V__QFVGF::comb_lin");
  for (unsigned i = 0; i < _dimension; ++i) lin_d(_value[i], c, w._value[i]);
}

// mul reads the whole vector for each row, so the result is built in the scratch vector and copied
// back at the end. The scratch is replaced only when the dimension changes, which saves an
// allocation for repeated products of one size.
V__QFVGF& V__QFVGF::operator*=(const SM__QFVGF& M) {
  same_dimension(M._dimension, _dimension, "V__QFVGF::operator*=");
  if (dim_du_vect_auxilaire != _dimension) {
    vect_auxilaire.kill();
    vect_auxilaire = V__QFVGF(_dimension);
    dim_du_vect_auxilaire = _dimension;
  }
  mul(M, *this, vect_auxilaire);
  for (unsigned i = 0; i < _dimension; ++i) _value[i] = vect_auxilaire._value[i];
  return *this;
}

// ---------------------------------------------------------------------------
// Square matrices.

SM__QFVGF::SM__QFVGF(unsigned n) {
  // 65535 * 65535 = 4294836225 still fits 32 bits, while 65536 * 65536 would wrap to 0.
  if (n > 65535) Fatal("SM__QFVGF: a %ux%u matrix is too large\n", n, n);
  _full_size = n * n;
  allocate(_full_size, "SM__QFVGF");
  _dimension = n;
  if (!want_pipe) {
    Output("\n*** Extend Memory (SM__QFVGF) ");
    Date();
    Output(" for %ux%u matrix = %lu octets\n", n, n, static_cast<unsigned long>(sizeof(VGF)) * _full_size);
  }
}

void SM__QFVGF::one() {
  for (unsigned i = 0; i < _dimension; ++i)
    for (unsigned j = 0; j < _dimension; ++j) *elt(i, j) = cVGF(i == j ? 1 : 0);
}

void SM__QFVGF::kill() {
  V__QFVGF::kill();
  _full_size = 0;
}

// y must not share its entries with x: y[i] is written while the later rows still need all of x.
void mul(const SM__QFVGF& M, cVecteur x, V__QFVGF& y) {
  same_dimension(M._dimension, x._dimension, "mul");
  same_dimension(M._dimension, y._dimension, "mul");
  const unsigned n = M._dimension;
  for (unsigned i = 0; i < n; ++i) {
    VGF s = cVGF(0);
    for (unsigned j = 0; j < n; ++j) add_d(s, mult(*M.elt(i, j), x._value[j]));
    y._value[i] = s;
  }
}

// A pivot step on row k with the column v. Row j + 1 becomes the old row k divided by v[k], the
// old row j + 1 moves to row k, and each row r outside j + 1 .. k loses v[r] times the new row j +
// 1. For M = identity, n = 2, j = 0, k = 1, v = (3, 2) modulo 7, M becomes the rows (1, 2) and (0,
// 4), which take v to (0, 1). v[k] must be invertible modulo every prime.
void mise_a_jour(unsigned k, unsigned j, SM__QFVGF& M, cVecteur v, const VGF&) {
  const unsigned n = M._dimension;
  same_dimension(n, v._dimension, "mise_a_jour");
  if (k >= n || j + 1 >= n) Fatal("mise_a_jour: row %u or %u outside a %ux%u matrix\n", k, j + 1, n, n);
  const VGF p = v._value[k];
  for (unsigned l = 0; l < n; ++l) {
    // q is taken before the exchange, since the next assignment overwrites entry l of row k.
    const VGF q = quot(*M.elt(k, l), p);
    *M.elt(k, l) = *M.elt(j + 1, l);
    *M.elt(j + 1, l) = q;
    // With q zero, column l gets no correction in the other rows.
    if (is_zero(q)) continue;
    const VGF nq = minus(q);
    for (unsigned r = 0; r < n; ++r) {
      if (r > j && r <= k) continue;  // the rows from j + 1 to k
      if (!is_zero(v._value[r])) lin_d(*M.elt(r, l), nq, v._value[r]);
    }
  }
}

// ---------------------------------------------------------------------------
// Row matrices.

RM__QFVGF::RM__QFVGF(unsigned row_slots, unsigned dim, unsigned rows) : _row(rows) {
  // The test by division keeps row_slots * dim within 32 bits; dim = 0 is let through before the
  // division.
  if (dim != 0 && row_slots > 0xFFFFFFFFu / dim) Fatal("RM__QFVGF: %u rows of %u entries are too many\n", row_slots, dim);
  _full_size = row_slots * dim;
  allocate(_full_size, "RM__QFVGF");
  _dimension = dim;
}

unsigned RM__QFVGF::row_start(unsigned r) const {
  if (map == nullptr) Fatal("RM__QFVGF: no row table is installed\n");
  // The product is formed in unsigned long and checked before it is narrowed. With dimension 4 and
  // map[r] = 5 the row takes the entries 20 .. 23, so the matrix needs at least 24.
  const unsigned long start = static_cast<unsigned long>(map[r]) * _dimension;
  if (start + _dimension > _full_size) Fatal("RM__QFVGF: row %u is placed at slot row %u, outside the matrix\n", r, map[r]);
  return static_cast<unsigned>(start);
}

// Row r becomes row map[r] of the full identity matrix; it is all zero when map[r] is not below
// the number of columns.
void RM__QFVGF::one() {
  for (unsigned r = 0; r < _row; ++r) {
    const unsigned s = row_start(r);
    for (unsigned c = 0; c < _dimension; ++c) _value[s + c] = cVGF(map[r] == c ? 1 : 0);
  }
}

V__QFVGF RM__QFVGF::operator[](unsigned i) const { return V__QFVGF(_value + row_start(i), _dimension); }

void RM__QFVGF::mult(cVecteur x, V__QFVGF& y, BUS& bus) const {
  same_dimension(_dimension, x._dimension, "RM__QFVGF::mult");
  if (y._dimension < _row) Fatal("RM__QFVGF::mult: %u rows into a vector of %u\n", _row, y._dimension);
  for (unsigned r = 0; r < _row; ++r) {
    const unsigned s = row_start(r);
    VGF sum = cVGF(0);
    // The qualified ::mult is needed because the member function mult hides the coefficient
    // product.
    for (unsigned c = 0; c < _dimension; ++c) add_d(sum, ::mult(_value[s + c], x._value[c]));
    y._value[r] = sum;
    bus << MSG_TOV_INDEX;
    // The bus gets the global index map[r], while y is filled by the local row r. The flush after
    // each row sends it on without waiting for the next.
    const UI32 index = map[r];
    bus.ecrirei(&index, 4);
    out_VGF(bus, sum);
    bus.flush();
  }
}

// ---------------------------------------------------------------------------
// Printers.

Fortran_Print operator<<(Fortran_Print pr, cVecteur v) {
  if (v._dimension == 0) return pr;
  pr << "[";
  for (unsigned i = 0; i < v._dimension; ++i) {
    if (is_zero(v._value[i]))
      pr << " 0";
    else
      pr << v._value[i] << " ";
  }
  return pr << "]";
}

Fortran_Print operator<<(Fortran_Print pr, const SM__QFVGF& M) {
  pr << "\n";
  for (unsigned i = 0; i < M._dimension; ++i) {
    pr << "|";
    for (unsigned j = 0; j < M._dimension; ++j) {
      if (is_zero(*M.elt(i, j)))
        pr << " 0";
      else
        pr << " " << *M.elt(i, j);
    }
    pr << "|\n";
  }
  return pr;
}

Lib_Print operator<<(Lib_Print pr, cVecteur v) {
  pr << "[";
  for (unsigned i = 0; i < v._dimension; ++i) {
    if (i > 0) pr << ",";
    pr << v._value[i];
  }
  return pr << "]";
}

namespace {

// Shows only which entries are zero: 3, 0, 5 gives " x 0 x". The row is walked by pointer, so its
// entries must be adjacent.
Basic_Print pattern(Basic_Print pr, const VGF* row, unsigned n) {
  pr = pr << Stack{'|', '|', '|'};
  for (unsigned j = 0; j < n; ++j) pr = pr << (is_zero(row[j]) ? " 0" : " x");
  return pr << Stack{'|', '|', '|'};
}

}  // namespace

Basic_Print operator<<(Basic_Print pr, cVecteur v) {
  pr = pr << Stack{'[', '[', '['};
  for (unsigned i = 0; i < v._dimension; ++i) pr = pr << (is_zero(v._value[i]) ? " 0" : " x");
  return pr << Stack{']', ']', ']'};
}

Basic_Print operator<<(Basic_Print pr, const SM__QFVGF& M) {
  for (unsigned i = 0; i < M._dimension; ++i) pr = pattern(pr, M.elt(i, 0), M._dimension) << '\n';
  return pr;
}

// The values of the top-left corner, at most 5 x 5.
Basic_Print operator<<(Basic_Print pr, const RM__QFVGF& M) {
  const unsigned rows = M._row < 5 ? M._row : 5;
  const unsigned cols = M._dimension < 5 ? M._dimension : 5;
  for (unsigned r = 0; r < rows; ++r) {
    const V__QFVGF row = M[r];
    pr = pr << Stack{'|', '|', '|'};
    for (unsigned c = 0; c < cols; ++c) pr = pr << " " << row._value[c];
    pr = pr << Stack{'|', '|', '|'} << '\n';
  }
  return pr;
}

void msee(const SM__QFVGF& M) { Pretty << M << '\n'; }

// ---------------------------------------------------------------------------
// Channel forms.

void out_V__QFVGF(BUS& bus, cVecteur v) {
  // The dimension is not sent, so the receiver must know how many coefficients follow.
  bus << MSG_TOV_VECTEUR;
  for (unsigned i = 0; i < v._dimension; ++i) out_VGF(bus, v._value[i]);
}

void read_QFVGF(BUS& bus, VGF& a) { a = cVGF(static_cast<long>(static_cast<I32>(bus.read_word()))); }
