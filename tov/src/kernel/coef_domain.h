// What the generic polynomial code needs of a coefficient domain beyond
// its overloaded arithmetic (add_d, mult_d, is_zero, copy, ...): the named
// constructors, the channel forms, the compactor of its heap, and the
// storing of a statistics record in a header cell's coefficient slot.
#pragma once

#include "admin/tov_types.h"
#include "src/kernel/vgf.h"

class BUS;

template <class C>
struct Coef_Domain;

template <>
struct Coef_Domain<VGF> {
  static constexpr const char* name = "VGF";
  static constexpr bool has_heap = true;  // coefficients live in the heap and slide
  static void init() { init_VGF(); }
  static VGF from_int(long n) { return cVGF(n); }
  static VGF pretend(UI32 u) { return pretend_VGF(u); }
  static VGF pretend_block(const UI32* words, unsigned k) { return pretend_block_VGF(words, k); }
  static VGF random() { return rdm_VGF(0); }
  static UI32* residues(const VGF& c) { return Rep(c); }
  static UI32 first_residue(const VGF& c) { return coerce_unsigned(c); }
  static UI32 hash(const VGF& c, UI32 h) { return Hash_VGF(c, h); }

  static void out(BUS& bus, const VGF& c) { out_VGF(bus, c); }
  static void out_protocol(BUS& bus, const VGF& c) { out_protocol_VGF(bus, c); }
  static void out_domain_protocol(BUS& bus) { out_domain_protocol_VGF(bus); }
  // m is the count word already read.
  static void read(BUS& bus, VGF& c, int m) { LIRE_VGF(bus, c, m); }
  // What follows a coefficient's tag: the count and the residues.
  static void read_tagged(BUS& bus, VGF& c);

  static void compact(unsigned n, VGF** handles, Boolean verif) { compacteur_glissant(n, handles, verif); }
  static void compact_second_heap(unsigned n, VGF** handles) { compacteur_glissant_zone2(n, handles); }
  static void (*handler())() { return VGF_handler; }

  // A header cell keeps the address of its statistics record where a term
  // keeps its coefficient handle.
  static void set_pointer(VGF& c, void* p) { c._rep = static_cast<Implement_VGF>(p); }
  static void* get_pointer(const VGF& c) { return c._rep; }
};
