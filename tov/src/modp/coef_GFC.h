// What the generic polynomial code needs of the prime-field coefficients
// beyond their overloaded arithmetic.  A GFC lives inside its term cell:
// there is no heap to compact.
#pragma once

#include <unordered_map>
#include <vector>

#include "admin/bus.h"
#include "src/kernel/coef_domain.h"
#include "src/modp/GFC.h"

// A header cell's coefficient slot holds one 32-bit word, too narrow for
// the address of its statistics record on a 64-bit machine: it holds the
// record's slot in this table instead.  Records come from a pool that
// reuses its cells, so the table grows only with the records ever made.
struct GFC_Record_Table {
  std::vector<void*> records;
  std::unordered_map<void*, UI32> slots;
  UI32 slot_of(void* p);
};
GFC_Record_Table& gfc_records();

template <>
struct Coef_Domain<GFC> {
  static constexpr const char* name = "GFC";
  static constexpr bool has_heap = false;
  static void init() { init_GFC(); }
  static GFC from_int(long n) { return cGFC(n); }
  static GFC pretend(UI32 u) { return pretend_GFC(u); }
  static GFC pretend_block(const UI32* words, unsigned k) { return pretend_block_GFC(words, k); }
  static GFC random() { return rdm_GFC(0); }
  // The residue word, valid until the next call.
  static UI32* residues(const GFC& c) {
    static UI32 word;
    word = c._rep;
    return &word;
  }
  static UI32 first_residue(const GFC& c) { return c._rep; }
  static UI32 hash(const GFC& c, UI32 h) { return Hash_GFC(c, h); }

  static void out(BUS& bus, const GFC& c) { out_GFC(bus, c); }
  static void out_protocol(BUS& bus, const GFC& c) { out_protocol_GFC(bus, c); }
  static void out_domain_protocol(BUS& bus) { out_domain_protocol_GFC(bus); }
  static void read(BUS& bus, GFC& c, int m) { LIRE_GFC(bus, c, m); }
  // What follows a coefficient's tag: the residue, reduced.
  static void read_tagged(BUS& bus, GFC& c) { c = pretend_GFC(bus.read_word()); }

  static void compact(unsigned, GFC**, Boolean) {}
  static void compact_second_heap(unsigned, GFC**) {}
  static void (*handler())() { return GFC_handler; }

  static void set_pointer(GFC& c, void* p) { c._rep = gfc_records().slot_of(p); }
  static void* get_pointer(const GFC& c) { return gfc_records().records[c._rep]; }
};
