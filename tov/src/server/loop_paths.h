// The file directory and the hosts the command loop may use, shared by
// every build's loop: names a peer sends are resolved under the directory,
// connections go only to the listed hosts.
#pragma once

#include <string>

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "admin/written_files.h"

// The directory under which the file commands may open, create and load
// files: TOVFILEDIR when set, else the working directory.
extern std::string loop_file_directory;
// Hosts that PGROEBNER may connect to, separated by commas: TOVCONNECT when
// set, else the loopback names.
extern std::string loop_connect_hosts;
// Reads the two settings from the environment; Tov_main calls it.
void init_command_loop_settings();

// Where a name that a peer sends lies under loop_file_directory.  The
// directories on the way are opened one after the other, none through a
// link, and the file is then used in the last of them: a name cannot lead
// out of the directory, also when what it names changes while the command
// runs.  An absolute name must begin with the directory.  An invalid place,
// with an error line, when the name leads out, passes a link, or names no
// file (empty, ".", "..", a final "/").
File_Place master_place(const std::string& name);
// The regular file of that name, opened for reading (not through a link,
// and without waiting for a FIFO, which is refused like a directory or a
// device): its descriptor, or -1 with an error line.
int open_master_file(const std::string& name);
// Whether PGROEBNER may connect to host (an error line when not).
bool connect_allowed(const std::string& host);

// Writes l and a line end in the text form to the file name (a result
// file under the directory), with the trace line when want_verbose_remote
// is set.
template <class L>
void save_text(const std::string& name, const char* trace, L l) {
  if (want_verbose_remote) Output(trace, name.c_str());
  FILE* f = open_written_stream(master_place(name), Taking_Name::when_closed);
  if (f == nullptr) return;
  Fortran_Print pr(f);
  pr << l << "\n";
  pr.kill();
}
