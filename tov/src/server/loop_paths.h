// The file directory and the hosts the command loop may use, shared by
// every build's loop: names a peer sends are resolved under the directory,
// connections go only to the listed hosts.
#pragma once

#include <string>

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"

// The directory under which the file commands may open, create and load
// files: TOVFILEDIR when set, else the working directory.
extern std::string loop_file_directory;
// Hosts that PGROEBNER may connect to, separated by commas: TOVCONNECT when
// set, else the loopback names.
extern std::string loop_connect_hosts;
// Reads the two settings from the environment; Tov_main calls it.
void init_command_loop_settings();

// The file name resolved under loop_file_directory, or an empty string
// (with an error line) when it would leave that directory.  `creating`: the
// file may not exist yet; its directory must.
std::string checked_path(const std::string& name, bool creating);
// Whether PGROEBNER may connect to host (an error line when not).
bool connect_allowed(const std::string& host);

// Writes l and a line end in the text form to the file name (checked as a
// file to create), with the trace line when want_verbose_remote is set.
template <class L>
void save_text(const std::string& name, const char* trace, L l) {
  if (want_verbose_remote) Output(trace, name.c_str());
  const std::string path = checked_path(name, true);
  if (path.empty()) return;
  Fortran_Print pr(path.c_str());
  pr << l << "\n";
  pr.kill();
}
