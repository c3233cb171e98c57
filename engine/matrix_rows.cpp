// Building the rows of the F4 matrix, and turning a reduced dense row back
// into a polynomial.
#include "matrix_rows.h"

#include <algorithm>

#include "column_stream.h"
#include "messages.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

void construire_Matrix(Matrix_Row** M, Dpol* origins, Dpol* sources, Expos* cofactors, const UI32* hashes, UI32 r,
                       UI32 N, UI32 /*to_reduce*/, const HashTable* T) {
  UI32 np = QUARN(vectorize);
  UI32 longest = 1;
  for (UI32 i = 0; i < r; i++) longest = std::max(longest, sources[i]->nb_terms);
  UI32* offsets = zalloc<UI32>(longest);
  for (UI32 i = 0; i < r; i++) {
    if (QUARN(stop_immediately)) return;
    Dpol q = sources[i];
    const UI32* x = cofactors[i];
    UI32 hx = hashes[i];
    Dpol o = origins[i];
    UI32 lead_pos = find_code(hx, x, q->monos[0], T);
    Matrix_Row* row =
        static_cast<Matrix_Row*>(QUARN(alloc)(sizeof(Matrix_Row) + np * sizeof(Dom*)));
    row->number = o->w[kNumber];
    row->first_col = N - lead_pos;
    row->origin_flag = (o->w[kNewMark] || o->w[kInputMark]) ? 1 : 0;
    row->mark = o->w[kNewMark];
    row->second_origin = o->w[kInputMark];
    row->width = N - row->first_col + 1;
    row->kind = CODE_LZW;
    row->dense = 0;
    row->nterms = q->nb_terms;
    row->offsets = nullptr;
    for (UI32 k = 0; k < np; k++) row_coefs(row)[k] = coefs(q)[k];
    UI32 n = q->nb_terms;
    for (UI32 j = 0; j < n; j++) offsets[j] = lead_pos - find_code(hx, x, q->monos[j], T);
    UI32 cap = n > 1 ? 5 * (n - 1) : 0;
    row->stream = static_cast<UI8*>(QUARN(alloc)(cap ? cap : 1));
    UI32 bytes = 0;
    row->ncodes = encode_gaps(offsets, n, row->stream, cap, &bytes);
    QUARN(realloca)(row->stream, bytes ? bytes : 1, cap ? cap : 1);
    M[i] = row;
  }
}

namespace {

// The polynomial of a reduced row whose `count` residues per prime lie at
// the offsets col(0..count-1) from its leading column.  The support is the
// union over every prime of the batch: a coefficient may vanish modulo one
// prime without vanishing over the rationals.
template <class Col>
Dpol clone_row(Matrix_Row* row, const HashTable* T, UI32 s, UI32 count, Col col) {
  UI32 np = QUARN(vectorize);
  Dom** D = row_coefs(row);
  UI32 n = 0;
  for (UI32 t = 0; t < count; t++) {
    bool nz = false;
    for (UI32 k = 0; k < np && !nz; k++) nz = D[k][t] != 0;
    n += nz;
  }
  Dpol p = new_Dpol_raw(n);
  p->w[kNumber] = row->number;
  p->w[kNewMark] = row->mark;
  p->w[kOriginFlag] = row->origin_flag;
  p->w[kInputMark] = row->second_origin;
  UI32 i = 0;
  for (UI32 t = 0; t < count; t++) {
    bool nz = false;
    for (UI32 k = 0; k < np && !nz; k++) nz = D[k][t] != 0;
    if (!nz) continue;
    p->monos[i] = T->s[T->slot_of_code[s - col(t)]].mono - 1;
    for (UI32 k = 0; k < np; k++) coefs(p)[k][i] = D[k][t];
    i++;
  }
  return p;
}

}  // namespace

Dpol clone_dense_row(Matrix_Row* row, const HashTable* T, UI32 s) {
  return clone_row(row, T, s, row->width, [](UI32 t) { return t; });
}

Dpol clone_sparse_row(Matrix_Row* row, const HashTable* T, UI32 s) {
  const UI32* cols = row->offsets;
  return clone_row(row, T, s, row->nterms, [cols](UI32 t) { return cols[t]; });
}

}  // namespace QUARN_NS
}  // namespace quarn

quarn::Dpol QUARN(clone_ALGO_Dpol)(quarn::Matrix_Row* row, const quarn::HashTable* T, quarn::UI32 s) {
  return quarn::clone_dense_row(row, T, s);
}
