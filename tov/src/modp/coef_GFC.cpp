// The statistics records of header cells, by slot number.
#include "src/modp/coef_GFC.h"

#include "admin/report.h"

UI32 GFC_Record_Table::slot_of(void* p) {
  const auto it = slots.find(p);
  if (it != slots.end()) return it->second;
  if (records.size() >= 0xFFFFFFFFu) Fatal("Too many statistics records\n");
  // Taken before the append, the size is p's index, so records[slot] == p as get_pointer needs;
  // the first record gets 0.
  const UI32 slot = static_cast<UI32>(records.size());
  records.push_back(p);
  slots.emplace(p, slot);
  return slot;
}

// Built on the first call, hence usable from static initialisers.
GFC_Record_Table& gfc_records() {
  static GFC_Record_Table t;
  return t;
}
