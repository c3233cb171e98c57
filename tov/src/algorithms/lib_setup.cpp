// The library-mode set-up both builds' interfaces share.
#include "admin/files.h"
#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/algorithms/lib_interface_impl.h"

namespace lib_interface {

void urgent_init(void (*init_chain)()) {
  Tov_set_library_mode(true);
  Tov_catch_fatal([init_chain] {
    human_user = FALSE;
    Fortran.attach(stdout);
    tov_stderr = stderr;
    set_TOVHOME("./varnel__DMP__Dexp__GF");
    init_admin();
    init_pretty();
    init_chain();
    // Inside the host the library's log goes to standard error: standard
    // output is the host's.
    log_output = stderr;
    axiom_output = log_output;
    Fortran.attach(axiom_output);
    Vardo.attach(axiom_output);
    want_quiet = want_pipe = want_pipe2 = want_fortran = TRUE;
  });
}

}  // namespace lib_interface
