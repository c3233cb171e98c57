// The commands of the command loop that every build shares as they are.
#include "src/server/command_loop_control.h"

#include <cstdio>
#include <cstdlib>

#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "protocol/messages.h"
#include "src/server/loop_paths.h"
#include "src/server/signals.h"

// Handles the commands that need no polynomial instance: they drop or read a few words, set global
// option flags, echo a sync word or end the program. Two tables pair the messages with their
// handlers. The code also owns the one channel that Lib may write to, and set_lib_target closes
// the old channel before it opens the next. Trace lines appear only while want_verbose_remote is
// set.
void remote_trace(const char* text) {
  if (want_verbose_remote) Output("%s", text);
}

namespace {

// The channel that Lib writes to, when it is not standard output.
BUS* lib_channel = nullptr;

void close_lib_channel() {
  if (lib_channel == nullptr) return;
  // Lib's stream shares the channel's descriptor: closing the stream
  // closes it.
  if (Lib._file != nullptr && Lib._file != stdout) {
    const bool failed = std::fflush(Lib._file) != 0 || std::ferror(Lib._file) != 0;
    std::fclose(Lib._file);
    if (failed) Erreur("The preparation target closed the connection: its data are incomplete\n");
  }
  lib_channel->sock = lib_channel->msgsock = -1;
  lib_channel->valid = FALSE;
  delete lib_channel;
  lib_channel = nullptr;
  Lib._file = nullptr;
}

}  // namespace

bool set_lib_target(const std::string& host, int port) {
  close_lib_channel();
  if (port < 1) {
    Lib._file = stdout;
    return true;
  }
  if (!connect_allowed(host)) return false;
  lib_channel = BUS::try_connect(port, host.c_str());
  if (lib_channel == nullptr) return false;
  Lib._file = lib_channel->wsocket_file();
  return true;
}

bool read_lib_target(BUS& bus) {
  // Read in its own statement, since two reads inside one call would have no fixed order.
  const std::string host = read_symbol(bus);
  return set_lib_target(host, read_tagged_int(bus));
}

namespace {

void no_effect(BUS&) {}

void cmd_gf(BUS& bus) { bus.read_word(); }

void cmd_slave(BUS& bus) {
  want_slave = TRUE;
  bus.read_word();
}

void cmd_no_nb_sol(BUS&) { want_compute_nb_sol = FALSE; }
void cmd_nb_sol(BUS&) { want_compute_nb_sol = TRUE; }
void cmd_quiet(BUS&) { want_quiet = TRUE; }

void cmd_verbosity(BUS& bus) {
  bus.read_word();
  // The first word was dropped and the second is the level: 0 clears want_pipe2 and 3 sets it,
  // while the other three flags are set either way.
  const UI32 level = bus.read_word();
  want_quiet = want_pipe = want_fortran = TRUE;
  want_pipe2 = level != 0 ? TRUE : FALSE;
}

void cmd_rmt_verbose(BUS&) {
  want_verbose_remote = want_verbose_remote ? FALSE : TRUE;
  // Written with Output and not remote_trace, so that switching off is reported too.
  Output(want_verbose_remote ? "verbose est maintenant on\n" : "verbose est maintenant off\n");
}

void cmd_rmt_homog(BUS&) {
  want_homog_before_compute = TRUE;
  remote_trace("Flag a homogeneiser <- TRUE\n");
}

void cmd_loopback(BUS& bus) {
  // A word other than the sync message is consumed without a reply.
  if (bus.read_word() != static_cast<UI32>(MSG_TOV_SYNC)) return;
  bus << MSG_TOV_SYNC;
  bus.flush();
}

// Inside a host (library mode) nothing ends the process: the request ends
// the computation as a fatal error does.  Otherwise the run ends as every
// mode ends, the -save file written out.
void cmd_rmt_quit(BUS&) {
  remote_trace("exit du programme !\n");
  if (Tov_library_mode()) Fatal("exit du programme !\n");
  server_finish();
}

}  // namespace

// These handlers read nothing, so a command that carries arguments must not be listed here: its
// words would be taken for the next commands.
const Loop_Entry inert_commands[] = {
    {MSG_TOV_QUIT, no_effect},
    {MSG_TOV_GDMP, no_effect},
    {MSG_TOV_LAST_GDMP, no_effect},
    {MSG_TOV_COMPUTE_SYZ, no_effect},
    {MSG_TOV_SET_INT, no_effect},
    {MSG_TOV_GSL, no_effect},
    {MSG_TOV_NEED_SORT, no_effect},
    {MSG_TOV_RMT_MAP_FGLM_NORMAL_FORM_LAST, no_effect},
    {MSG_TOV_INDEX, no_effect},
    {MSG_TOV_BASE, no_effect},
    {MSG_TOV_UNKNOWN, nullptr},
};

const Loop_Entry control_commands[] = {
    {MSG_TOV_GF, cmd_gf},
    {MSG_TOV_slave, cmd_slave},
    {MSG_TOV_NO_COMPUTE_NB_SOL, cmd_no_nb_sol},
    {MSG_TOV_COMPUTE_NB_SOL, cmd_nb_sol},
    {MSG_TOV_QUIET, cmd_quiet},
    {MSG_TOV_VERBOSITY, cmd_verbosity},
    {MSG_TOV_RMT_VERBOSE, cmd_rmt_verbose},
    {MSG_TOV_RMT_HOMOG, cmd_rmt_homog},
    {MSG_TOV_LOOPBACK, cmd_loopback},
    {MSG_TOV_RMT_QUIT, cmd_rmt_quit},
    {MSG_TOV_UNKNOWN, nullptr},
};
