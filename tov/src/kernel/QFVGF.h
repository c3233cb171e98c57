// Dense vectors and matrices of multi-modular coefficients: the square
// transform matrix of the classical change of ordering, and a row matrix
// whose products go to a channel entry by entry.
//
// Entries are coefficient handles; the storage they point to lives in the
// coefficient heap, so vectors and matrices must not outlive a release of
// the heap.  A vector owns its slot array when it allocated it: `kill` then
// gives the array back.  Views (a row of a matrix, a vector over slots of
// the caller) own nothing.
#pragma once

#include "admin/printers.h"
#include "src/kernel/vgf.h"

class BUS;

class SM__QFVGF;

class V__QFVGF {
 public:
  VGF* _value = nullptr;
  unsigned _dimension = 0;

  V__QFVGF() = default;
  explicit V__QFVGF(unsigned n);  // n slots, contents undefined
  V__QFVGF(VGF* slots, unsigned n) : _value(slots), _dimension(n) {}

  void kill();
  VGF* operator[](unsigned i) const { return _value + i; }  // the address of slot i
  void zero();
  V__QFVGF& operator+=(const V__QFVGF& w);
  void comb_lin(const VGF& c, const V__QFVGF& w);
  V__QFVGF& operator*=(const SM__QFVGF& M);
  inline void read_V__QFVGF(BUS& bus);

 protected:
  bool _owner = false;
  void allocate(unsigned slots, const char* who);
};

using cVecteur = const V__QFVGF&;

inline unsigned dimension(cVecteur v) { return v._dimension; }

// n x n entries, row-major: entry (i, j) is slot i * n + j.
class SM__QFVGF : public V__QFVGF {
 public:
  unsigned _full_size = 0;

  SM__QFVGF() = default;
  explicit SM__QFVGF(unsigned n);

  void one();
  void kill();
  VGF* elt(unsigned i, unsigned j) const { return _value + static_cast<size_t>(i) * _dimension + j; }
  V__QFVGF operator[](unsigned i) const { return V__QFVGF(_value + static_cast<size_t>(i) * _dimension, _dimension); }
};

// The row table of the row matrices: row i lives at slot map[i] * the
// dimension.  Nothing installs it: a user of RM__QFVGF does, one entry per
// row, each below the number of row slots.
extern unsigned* map;

class RM__QFVGF : public V__QFVGF {
 public:
  unsigned _full_size = 0;
  unsigned _row = 0;

  RM__QFVGF() = default;
  // `rows` rows of dimension `dim` over `row_slots` row slots.
  RM__QFVGF(unsigned row_slots, unsigned dim, unsigned rows);

  void one();
  V__QFVGF operator[](unsigned i) const;
  unsigned row() const { return _row; }
  // y_r := row r times x for each row, each sent as MSG_TOV_INDEX, map[r]
  // and the value, then flushed.
  void mult(cVecteur x, V__QFVGF& y, BUS& bus) const;

 private:
  unsigned row_start(unsigned r) const;
};

// The scratch vector of V__QFVGF::operator*=.
extern V__QFVGF vect_auxilaire;
extern unsigned dim_du_vect_auxilaire;

// y := M x, each entry a new sum.
void mul(const SM__QFVGF& M, cVecteur x, V__QFVGF& y);
// One elimination step on M with the column v: row k divided by the pivot
// v_k is exchanged with row j + 1, and removed from the other rows (c is
// not used).
void mise_a_jour(unsigned k, unsigned j, SM__QFVGF& M, cVecteur v, const VGF& c);

Fortran_Print operator<<(Fortran_Print pr, cVecteur v);
Fortran_Print operator<<(Fortran_Print pr, const SM__QFVGF& M);
Lib_Print operator<<(Lib_Print pr, cVecteur v);
Basic_Print operator<<(Basic_Print pr, cVecteur v);
Basic_Print operator<<(Basic_Print pr, const SM__QFVGF& M);
Basic_Print operator<<(Basic_Print pr, const RM__QFVGF& M);
void msee(const SM__QFVGF& M);

// MSG_TOV_VECTEUR, then every entry in its channel form.
void out_V__QFVGF(BUS& bus, cVecteur v);
// The command loop reads one coefficient of a vector with it: one word, a
// signed integer, taken as the constant coefficient of that value.
void read_QFVGF(BUS& bus, VGF& a);

inline void V__QFVGF::read_V__QFVGF(BUS& bus) {
  for (unsigned i = 0; i < _dimension; ++i) read_QFVGF(bus, _value[i]);
}
