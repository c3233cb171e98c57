// What every build's command loop shares: the dispatch table over the
// message codes, the unknown-message line, the word readers and replies,
// and the runs of a loop over a channel or a command file.  Each build
// defines its own BUS::parse with its own families of commands.
#pragma once

#include <initializer_list>
#include <string>

#include "admin/bus.h"
#include "protocol/messages.h"

// Nesting limit of command files loaded by LOAD.
constexpr int MAX_LOAD_DEPTH = 16;
// Largest count of variables a peer may declare.
constexpr UI32 MAX_LOOP_VARIABLES = 500;

using Loop_Command = void (*)(BUS& bus);
struct Loop_Entry {
  Messages code;
  Loop_Command run;
};

// Codes 3 to 191 have a slot each; the families are tables ending with a
// null command.
class Loop_Dispatch {
 public:
  explicit Loop_Dispatch(std::initializer_list<const Loop_Entry*> families);
  // The command of the code, or null when it has none.
  Loop_Command find(Messages code) const;

 private:
  static constexpr int FIRST_CODE = 3;
  static constexpr int TABLE_SIZE = 189;
  Loop_Command slot_[TABLE_SIZE] = {};
};

// "unknown msg <code> <debug name>" through Pretty; the loop goes on.
void loop_unknown_message(Messages code);

int read_tagged_int(BUS& bus);
std::string read_symbol(BUS& bus);
void reply_float(BUS& bus, float v);
void reply_int(BUS& bus, int v);

// Runs BUS::parse on the channel until a QUIT command has been executed.
void run_command_loop(BUS& bus);
// The same for a command file that a command runs (LOAD, "#read" in
// text): false, with an error line naming `what`, when command files nest
// MAX_LOAD_DEPTH deep already.
bool run_nested_command_file(BUS& channel, const std::string& what);

// While an object of this type lives, the text reader reads text that came
// through the command loop (from a peer or from a command file): "#read"
// in it then names a regular file under the file directory
// (loop_paths.h).  Text that the user names on the command line reads
// what it names.
class Loop_Text {
 public:
  Loop_Text() { ++depth_; }
  ~Loop_Text() { --depth_; }
  Loop_Text(const Loop_Text&) = delete;
  Loop_Text& operator=(const Loop_Text&) = delete;
  static bool active() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};

// "#read NAME" in text: the command file it names becomes the channel
// read_from_txt, which the reader replays (a channel opened before and not
// replayed is closed).  Refused as Loop_Text says: no channel, and an
// error line.
void open_read_channel(const std::string& name);
// Runs the command loop on the channel of the last "#read" up to its QUIT,
// then closes it: the channel is taken out of read_from_txt first, so that
// a "#read" inside it opens a channel of its own.  False when there was no
// channel or command files nest too deep.
bool replay_read_channel();
// Runs the command loop on a command file until QUIT; a file that cannot
// be opened is a fatal error.
void replay_command_file(const char* name, BUS*& channel);
// Replays the command file `name` as replay_command_file does, hands the
// channel to `tail` (when not null) and closes it.
void replay_command_file_then(const char* name, void (*tail)(BUS& channel));
// True when the channel has no byte left to read.
bool channel_at_end(BUS& bus);

// The start-up both servers share: the standard streams and signals, then
// `before_options` (what the options must find in place), the options, the
// home directory and printers, `init_packages` (the build's packages), the
// command-loop settings, and the alternative printers on the log stream.
void server_start_up(int& argc, char**& argv, void (*before_options)(), void (*init_packages)());
// The end of a run: the -save channel written out and closed, the streams
// flushed, exit status 0.
[[noreturn]] void server_finish();

// Socket-client mode: the command loop over a client channel to host:port,
// the terminal-stop signal ignored.  While the mode runs, the safe points
// of the computations look at the channel now and then: when the master
// has gone away, the run ends there as a read would end it, instead of
// computing on for nobody.
void socket_client_mode(const char* host, int port);
// The safe point of the stand-alone servers (safe_point_hook): the status
// text a signal asked for, and the master's channel (at most every
// MASTER_CHECK_MS milliseconds).
void server_safe_point();
constexpr long MASTER_CHECK_MS = 200;
// The channel server_safe_point watches (null: none).
void watch_master(const BUS* channel);

// The modes of a stand-alone server.  run_server_mode chooses one as every
// server's main program does: the mode options first (-read, -file,
// -test), then the count of arguments left (2: an example system of
// argv[1] variables, 3: a socket client of argv[1] and argv[2], 1: no
// test); any other count is the fatal usage error.
struct Server_Modes {
  void (*text_file)();
  void (*command_file)();
  void (*replay)();
  void (*example_system)(int n);
  void (*no_arguments)();
  const char* program;  // the program name of the usage error
};
void run_server_mode(int argc, char** argv, const Server_Modes& modes);
