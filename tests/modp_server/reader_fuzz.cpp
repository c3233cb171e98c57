// libFuzzer target of the prime-field text input reader: each input is an
// option byte, then a file of the text format (two-group header, then
// list).  The option byte picks -intersect (bit 0), -swap (bit 1) and
// -block (bits 2-3: none, 1, 2, 3), so that names outside the declared
// ring reach the data reader too.  Fatal errors of the reader are expected
// results of bad input; anything else that stops the process is a fault.
// Built by bench/fuzz.sh modp_reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "admin/options.h"
#include "admin/report.h"
#include "admin/string_or_file.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/server/header.h"
#include "src/server/reader.h"

namespace {

bool set_up() {
  Tov_set_library_mode(true);  // fatal errors throw
  log_output = std::fopen("/dev/null", "w");
  tov_stderr = log_output;
  want_quiet = TRUE;
  human_user = FALSE;
  init_SUCRE__DMP__DRLDRL__GFC();
  set_module_GFC(65521);
  return true;
}

void set_options(std::uint8_t o) {
  want_intersect = (o & 1) != 0 ? TRUE : FALSE;
  want_swap_variables = (o & 2) != 0 ? TRUE : FALSE;
  const int block[] = {-1, 1, 2, 3};
  want_block = block[(o >> 2) & 3];
}

// The reader's cells are forgotten, not released: the pools keep them.
void reset() {
  extra_nb_vars_DRLDRL = extra_nb_end_vars_DRLDRL = 0;
  current_id_vars[0] = current_id_vars[1] = 0;
  tmp_eval_var_one = nullptr;
  global_List_variables = nullptr;
  memo_header.clear();
  set_module_GFC(65521);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = set_up();
  (void)ready;
  if (size == 0) return 0;
  set_options(data[0]);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    String_or_File sof(text.c_str());
    modp_server::init_file_parse(sof);
    modp_server::parse_List_DMP__DRLDRL__GFC(sof);
  } catch (const Tov_Fatal_Error&) {
  }
  reset();
  return 0;
}
