// The commands of the command loop that do not depend on the polynomial
// instance, shared by every build's loop: the commands without effect, the
// control and verbosity commands, the trace lines of the remote commands
// and the target of the preparation output (Lib).
#pragma once

#include <string>

#include "admin/bus.h"
#include "src/server/loop_io.h"

// QUIT and the commands that read nothing and do nothing.
extern const Loop_Entry inert_commands[];
// GF, slave, the solution-count switches, QUIET, VERBOSITY, RMT_VERBOSE,
// RMT_HOMOG, LOOPBACK and RMT_QUIT.
extern const Loop_Entry control_commands[];

// The trace lines of the remote commands: written with want_verbose_remote.
void remote_trace(const char* text);

// Points Lib at the host and the port, standard output for a port below 1;
// false (with an error line) when the host is not allowed or cannot be
// reached.  The channel of the previous target is closed.
bool set_lib_target(const std::string& host, int port);
// The same with the host and the port read from the channel.
bool read_lib_target(BUS& bus);
