// libFuzzer target of the text input reader: each input is read as a file
// of the text format (header, then list).  Fatal errors of the reader are
// expected results of bad input; anything else that stops the process is a
// fault.  Built by bench/fuzz_reader.sh.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "admin/bus.h"
#include "admin/options.h"
#include "admin/report.h"
#include "admin/string_or_file.h"
#include "src/kernel/DMP__BigDexp__VGF.h"
#include "src/kernel/coef_heap.h"
#include "src/server/reader.h"

namespace {

Garbage_State heap_mark;

bool set_up() {
  Tov_set_library_mode(true);  // fatal errors throw
  log_output = std::fopen("/dev/null", "w");
  tov_stderr = log_output;
  want_quiet = TRUE;
  human_user = FALSE;
  init_DMP__BigDexp__VGF();
  set_VGF(1);
  save_tov_state_VGF(&heap_mark);
  return true;
}

void reset() {
  extra_nb_vars_BigDexp = 0;
  extra_nb_end_vars_BigDexp = 0;
  current_id_vars[0] = current_id_vars[1] = 0;
  memo_header.clear();
  if (read_from_txt != nullptr) {
    read_from_txt->kill();
    delete read_from_txt;
    read_from_txt = nullptr;
  }
  restore_tov_state_VGF(&heap_mark);
  set_VGF(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = set_up();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // "#read" opens the named file: a fuzzed name could be a FIFO or a device
  // that blocks.  The command has tests of its own.
  if (text.find("read") != std::string::npos) return 0;
  try {
    String_or_File sof(text.c_str());
    init_file_parse(sof);
    kill_all_List_DMP__BigDexp__VGF(parse_List_DMP__BigDexp__VGF(sof));
  } catch (const Tov_Fatal_Error&) {
  }
  reset();
  return 0;
}
