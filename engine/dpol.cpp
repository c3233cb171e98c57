// Engine polynomials: creation, homogenisation of inputs, sliding of monomials.
#include "dpol.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "column_stream.h"
#include "messages.h"
#include "platform/cpu_clock.h"
#include "zones.h"

namespace quarn {
inline namespace QUARN_NS {

UI32 QUARN(vectorize) = 5;
UI32 QUARN(maxi_vectorize) = 5;
UI32* QUARN(Primes) = nullptr;

namespace {
UI32 gen_sym_Dpol = 0;

inline std::size_t round8(std::size_t n) { return (n + 7) & ~std::size_t(7); }
}  // namespace

UI32 get_new_symb(UI32 k) { return gen_sym_Dpol += k; }
UI32 set_new_symb(UI32 v) { return gen_sym_Dpol = v; }

std::size_t dpol_bytes(UI32 n) {
  UI32 np = QUARN(vectorize);
  std::size_t ne = (n + 1) & ~UI32(1);
  return sizeof(DpolHead) + np * sizeof(Dom*) + round8(ne * sizeof(Dom)) * np + ne * sizeof(Expos);
}

Dpol move_Dpol(Dpol p, void* to) {
  if (to == p) return p;
  std::ptrdiff_t delta = static_cast<char*>(to) - reinterpret_cast<char*>(p);
  std::memmove(to, p, dpol_bytes(p->nb_terms));
  Dpol q = static_cast<Dpol>(to);
  for (UI32 k = 0; k < QUARN(vectorize); k++)
    if (coefs(q)[k]) coefs(q)[k] = reinterpret_cast<Dom*>(reinterpret_cast<char*>(coefs(q)[k]) + delta);
  q->monos = reinterpret_cast<Expos*>(reinterpret_cast<char*>(q->monos) + delta);
  return q;
}

Dpol new_Dpol_raw(UI32 n) {
  UI32 np = QUARN(vectorize);
  std::size_t ne = (n + 1) & ~UI32(1);
  std::size_t head = sizeof(DpolHead) + np * sizeof(Dom*);
  std::size_t arrays = round8(ne * sizeof(Dom)) * np;
  std::size_t bytes = dpol_bytes(n);
  char* block = static_cast<char*>(QUARN(alloc)(bytes));
  Dpol p = reinterpret_cast<Dpol>(block);
  for (UI32& w : p->w) w = 0;
  p->nb_terms = n;
  char* a = block + head;
  for (UI32 k = 0; k < np; k++) coefs(p)[k] = n ? reinterpret_cast<Dom*>(a + k * round8(ne * sizeof(Dom))) : nullptr;
  p->monos = reinterpret_cast<Expos*>(block + head + arrays);
  return p;
}

Dpol new_Dpol(UI32 n) {
  Dpol p = new_Dpol_raw(n);
  p->w[kNumber] = get_new_symb(1);
  return p;
}

UI32 renormalize_input(Expos* e, UI32 n) {
  UI32 D = 0;
  for (UI32 i = 0; i < n; i++) D = std::max(D, TotalDegree(e[i]));
  for (UI32 i = 0; i < n; i++) {
    UI32 d = TotalDegree(e[i]);
    if (d < D) ranger_add_Expos(e[i], D - d, nb_of_affine_variables);
  }
  return D;
}

namespace {

// The entries a slide copies, in a buffer that grows as needed and is kept
// for the next slide: a fatal error in the copy leaves through longjmp, so
// the frame owns nothing.
Expos** slide_entries(std::size_t n) {
  static Expos** buffer = nullptr;
  static std::size_t room = 0;
  if (n > room) {
    void* grown = std::realloc(buffer, n * sizeof(Expos*));
    if (!grown) QUARN(Fatal)("Pas assez de memoire pour recopier %zu exposants\n", n);
    buffer = static_cast<Expos**>(grown);
    room = n;
  }
  return buffer;
}

// The distinct exponent vectors that the sorted entries L[0..n) address,
// copied in order into a buffer kept for the next slide.
const UI32* read_out_sources(Expos* const* L, std::size_t n, UI32 words) {
  static UI32* buffer = nullptr;
  static std::size_t room = 0;
  if (n * words > room) {
    void* grown = std::realloc(buffer, n * words * sizeof(UI32));
    if (!grown) QUARN(Fatal)("Pas assez de memoire pour recopier %zu exposants\n", n);
    buffer = static_cast<UI32*>(grown);
    room = n * words;
  }
  UI32* out = buffer;
  for (std::size_t i = 0; i < n; i++)
    if (i == 0 || *L[i] != *L[i - 1]) {
      std::memcpy(out, *L[i], 4 * words);
      out += words;
    }
  return buffer;
}

// Copies the exponent vectors the entries L[0..n) address, once each: in
// allocation order for those whose block was released (slide_before), by
// address for the others.
UI32 slide_entries_down(Expos** L, std::size_t n, bool by_allocation) {
  if (by_allocation)
    std::stable_sort(L, L + n, [](Expos* a, Expos* b) { return slide_before(slide_key(*a), slide_key(*b)); });
  else
    std::stable_sort(L, L + n, [](Expos* a, Expos* b) { return *a < *b; });
  // The pool packs its objects sz_Expos apart, while a zone copy takes
  // sz_Expos rounded up to 8 bytes: copies made upward over the released
  // blocks can pass the sources not yet read.  Those are read out first.
  const UI32 words = nb_of_blocks_of_variables + 1;
  const UI32* source = by_allocation ? read_out_sources(L, n, words) : nullptr;
  UI32 copies = 0;
  Expos prev_old = nullptr, prev_new = nullptr;
  for (std::size_t i = 0; i < n; i++) {
    Expos* entry = L[i];
    if (prev_old && *entry == prev_old) {
      *entry = prev_new;
      continue;
    }
    prev_old = *entry;
    if (by_allocation) {
      *entry = new_heap_Expos();
      std::memcpy(*entry, source, 4 * words);
      source += words;
    } else {
      in_place_copy_Expos(entry);
    }
    prev_new = *entry;
    copies++;
  }
  return copies;
}

}  // namespace

void glisser_expos_Dpols(DpolHead* const* P, UI32 k) {
  std::size_t N = 0, released = 0;
  for (UI32 i = 0; i < k; i++) {
    N += P[i]->nb_terms;
    for (UI32 t = 0; t < P[i]->nb_terms; t++) released += slide_key(P[i]->monos[t]).released;
  }
  // Released entries first, the others after them, each in table order.
  Expos** L = slide_entries(N ? N : 1);
  std::size_t nf = 0, nb = released;
  for (UI32 i = 0; i < k; i++)
    for (UI32 t = 0; t < P[i]->nb_terms; t++) {
      Expos* entry = &P[i]->monos[t];
      L[slide_key(*entry).released ? nf++ : nb++] = entry;
    }
  UI32 copies = slide_entries_down(L, released, true);
  copies += slide_entries_down(L + released, N - released, false);
  QUARN(Stderr)("Recopie %.2f pour %u/%u exposants\n", N ? 100.0 * copies / N : 0.0, copies, (UI32)N);
}

UI32 length_proba(const UI32* v, UI32 n) {
  UI32 c = 0;
  for (UI32 i = 0; i < n; i++) c += v[i] != 0;
  return c;
}

UI64 GetTick() { return cycle_ticks(); }

void VIDENT(UI32* out, Dom* const* A, UI32 j) {
  for (UI32 k = 0; k < QUARN(maxi_vectorize); k++) out[k] = A[k][j];
}

void QUARN(compactify)(UI8* out, UI32 cap, const UI32* c, UI32 n, UI32* count, UI32* len) {
  *count = 0;
  *len = 0;
  if (n < 2) return;
  UI32 bytes = 0;
  UI32 codes = encode_gaps(c, n, out, cap, &bytes);
  if (bytes >= cap) QUARN(Fatal)("bug dans Quarn(compact)\n");
  *count = codes;
  *len = bytes;
}

}  // namespace QUARN_NS
}  // namespace quarn
