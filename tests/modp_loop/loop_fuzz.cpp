// libFuzzer target of the prime-field command loop: each input is a
// channel that the loop reads commands from until it ends.  Fatal errors
// (the end of the channel among them) are expected results of bad input;
// anything else that stops the process is a fault.  Built by
// bench/fuzz.sh modp_loop.
//
// The file commands work in an empty directory of their own, no host may
// be connected to, and the replies are dropped.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "../loop/fuzz_files.h"
#include "admin/bus.h"
#include "admin/files.h"
#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"
#include "src/modp/server/header.h"
#include "src/modp/server/loop.h"
#include "src/server/loop_io.h"
#include "src/server/loop_paths.h"
#include "src/server/reader.h"

namespace {

void set_ring() {
  set_module_GFC(65521);
  set_SUCRE__DMP__DRLDRL__GFC(4, 4, 0);
}

bool set_up() {
  Tov_set_library_mode(true);  // fatal errors throw
  log_output = std::fopen("/dev/null", "w");
  tov_stderr = log_output;
  axiom_output = log_output;
  Fortran.attach(log_output);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();  // Lib's output to standard output
  want_quiet = TRUE;
  human_user = FALSE;
  unsetenv("TOVBLOCK");
  if (!fuzz_files::set_up()) std::abort();
  loop_file_directory = fuzz_files::directory();
  loop_connect_hosts = "";
  init_SUCRE__DMP__DRLDRL__GFC();
  init_LEXTRI__DMP__DRLDRL__GFC();
  modp_server::bind_variables();
  set_ring();
  return true;
}

// The loop's lists are forgotten, not released: the pools keep the cells.
void reset() {
  using namespace modp_server;
  last_basis = memo_last_reduc_Groebner = memo_list_reduc = last_lpol = nullptr;
  memo_last_triang_sets = nullptr;
  last_pol = nullptr;
  basis_dim = -1;
  file_to_parse.close();
  extra_nb_vars_DRLDRL = extra_nb_end_vars_DRLDRL = 0;
  current_id_vars[0] = current_id_vars[1] = 0;
  want_verbose_remote = want_homog_before_compute = FALSE;
  want_quiet = TRUE;
  set_ring();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = set_up();
  (void)ready;
  // Each input may take this much more memory: past it, the server's own
  // bound stops the input with its fatal error.  With the sanitizers'
  // overhead it keeps a child below the fuzzer's limit of 2048 MB.
  set_Tov_memory_bound(Tov_memory_taken() + (size_t{512} << 20));
  const int fd = memfd_create("modp_loop_fuzz", MFD_CLOEXEC);
  if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size) || lseek(fd, 0, SEEK_SET) != 0) std::abort();
  {
    BUS bus(fd);
    bus._can_write = FALSE;  // replies are dropped
    try {
      for (;;) run_command_loop(bus);
    } catch (const Tov_Fatal_Error&) {
    }
  }
  close(fd);
  set_Tov_memory_bound(0);  // the reset may take memory of its own
  reset();
  fuzz_files::empty_directory();
  return 0;
}
