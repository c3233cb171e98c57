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
// the terminal-stop signal ignored.
void socket_client_mode(const char* host, int port);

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
