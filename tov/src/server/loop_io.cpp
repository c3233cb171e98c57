// The pieces of the command loop that do not depend on the polynomial
// type.
#include "src/server/loop_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "admin/files.h"
#include "admin/options.h"
#include "admin/printers.h"
#include "admin/report.h"
#include "src/server/flags.h"
#include "src/server/loop_paths.h"
#include "src/server/reader.h"
#include "src/server/server_state.h"
#include "src/server/signals.h"

// Each code is stored at its value less 3, so code 3 takes slot 0 and code 191 takes slot 188.
// Nothing here checks that range, so a family must hold only codes from 3 to 191. When two
// families list the same code, the later one wins.
Loop_Dispatch::Loop_Dispatch(std::initializer_list<const Loop_Entry*> families) {
  for (const Loop_Entry* family : families)
    for (const Loop_Entry* e = family; e->run != nullptr; ++e) slot_[e->code - FIRST_CODE] = e->run;
}

Loop_Command Loop_Dispatch::find(Messages code) const {
  // The difference is signed so that codes below 3 come out negative and fail the range test. Code
  // 192 gives 189, one past the last slot, and yields null as well.
  const long i = static_cast<long>(code) - FIRST_CODE;
  return i >= 0 && i < TABLE_SIZE ? slot_[i] : nullptr;
}

void loop_unknown_message(Messages code) {
  Pretty << "unknown msg " << static_cast<int>(code) << " " << C__debugMessages(code) << "\n";
}

int read_tagged_int(BUS& bus) {
  int v = 0;
  bus >> v;
  return v;
}

std::string read_symbol(BUS& bus) { return bus.parse_Atome(MSG_TOV_UNKNOWN); }

void reply_float(BUS& bus, float v) {
  bus << v;
  bus.flush();
}

void reply_int(BUS& bus, int v) {
  bus << v;
  bus.flush();
}

void run_command_loop(BUS& bus) {
  Messages m = MSG_TOV_UNKNOWN;
  do bus.parse(m, MSG_TOV_UNKNOWN);
  while (m != MSG_TOV_QUIT);
}

namespace {

// Command files run by commands, nested in one another.
int command_file_depth = 0;

// The name of the last "#read", for its error lines.
std::string read_name;

}  // namespace

bool run_nested_command_file(BUS& channel, const std::string& what) {
  // Depths 0 to 15 pass, so a sixteenth nested file still runs and a seventeenth is refused. A
  // file started by replay_command_file is not counted.
  if (command_file_depth >= MAX_LOAD_DEPTH) {
    Erreur("%s refused: command files nest %d deep at most\n", what.c_str(), MAX_LOAD_DEPTH);
    return false;
  }
  ++command_file_depth;
  // The destructor restores the depth however the loop is left. It is declared after the
  // increment, so the refusal above leaves the count alone.
  struct Leave {
    ~Leave() { --command_file_depth; }
  } leave;
  run_command_loop(channel);
  return true;
}

void open_read_channel(const std::string& name) {
  if (read_from_txt != nullptr) {
    read_from_txt->kill();
    delete read_from_txt;
    read_from_txt = nullptr;
  }
  read_name = name;
  if (!Loop_Text::active()) {
    read_from_txt = new RBUS(name.c_str());
    return;
  }
  // On refusal the pointer stays null, and replay_read_channel then returns false.
  const int fd = open_master_file(name);
  if (fd >= 0) read_from_txt = new RBUS(RBUS::Opened{fd});
}

bool replay_read_channel() {
  // The deleter closes and frees the channel on each way out, including a refusal for nesting; it
  // is not called for a null pointer.
  std::unique_ptr<BUS, void (*)(BUS*)> channel(read_from_txt, [](BUS* b) {
    b->kill();
    delete b;
  });
  read_from_txt = nullptr;
  if (channel == nullptr) return false;
  // The label is built before the loop starts, so a nested "#read" that changes read_name does not
  // alter it.
  return run_nested_command_file(*channel, "#read " + read_name);
}

bool channel_at_end(BUS& bus) {
  if (bus.x_in < bus.max_in) return false;
  if (!bus.valid) return true;
  for (;;) {
    // The buffer is used up, so this may wait for input. Bytes that arrive stay in the buffer for
    // the next reader, with x_in and max_in reset around them.
    const ssize_t r = read(bus.msgsock, bus._in, BUS_BUFFER_SIZE);
    if (r < 0 && errno == EINTR) continue;
    // A read error counts as the end, like a true end of file.
    if (r <= 0) return true;
    bus.x_in = 0;
    bus.max_in = static_cast<int>(r);
    return false;
  }
}

void replay_command_file(const char* name, BUS*& channel) {
  struct stat st;
  if (name == nullptr || stat(name, &st) != 0 || !S_ISREG(st.st_mode))
    Fatal("Cannot open the command file %s\n", name != nullptr ? name : "(none)");
  channel = new RBUS(name);
  if (!channel->valid) Fatal("Cannot open the command file %s\n", name);
  run_command_loop(*channel);
}

void replay_command_file_then(const char* name, void (*tail)(BUS& channel)) {
  BUS* channel = nullptr;
  replay_command_file(name, channel);
  if (tail != nullptr) tail(*channel);
  channel->kill();
  delete channel;
}

void server_start_up(int& argc, char**& argv, void (*before_options)(), void (*init_packages)()) {
  human_user = FALSE;
  Fortran.attach(stdout);
  tov_stderr = stderr;
  trap_signals();
  safe_point_hook = &server_safe_point;
  set_Tov_memory_bound_from_environment();
  // set_TOVHOME needs the program name as it stood before the options were consumed.
  const char* name = argv[0];  // the options move argv along
  if (before_options != nullptr) before_options();
  while (argc > 1 && argv[1][0] == '-') flags(argc, argv);
  set_TOVHOME(name);
  init_admin();
  init_pretty();
  init_packages();
  init_command_loop_settings();
  axiom_output = log_output;
  Fortran.attach(axiom_output);
  Vardo.attach(axiom_output);
}

void server_finish() {
  if (bin_save_file != nullptr) {
    bin_save_file->flush();
    bin_save_file->kill();
  }
  Flush();
  std::exit(0);
}

namespace {

// Borrowed, not owned: whoever sets it must clear it before the channel dies.
const BUS* master_channel = nullptr;

long monotonic_ms() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

void watch_master(const BUS* channel) { master_channel = channel; }

void server_safe_point() {
  check_status_request();
  if (master_channel == nullptr) return;
  static long last = 0;
  const long now = monotonic_ms();
  // With a last check at 1000 ms, a call at 1150 returns here and one at 1200 looks at the
  // channel. Status requests are handled above, on every call.
  if (now - last < MASTER_CHECK_MS) return;
  last = now;
  if (master_channel->peer_gone()) master_channel->closed_by_peer();
}

void socket_client_mode(const char* host, int port) {
  std::signal(SIGTSTP, SIG_IGN);
  BUS channel(port, host);
  watch_master(&channel);
  run_command_loop(channel);
  // The channel is a local object, so the watch ends before it is closed and destroyed.
  watch_master(nullptr);
  channel.kill();
}

namespace {

// The variable count of the example-system mode, read as atoi does; a
// count past the int range is refused here, where its text is still known,
// instead of reaching the mode wrapped around.
int example_size(const char* text) {
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would look
  // like a failure.
  errno = 0;
  const long long n = std::strtoll(text, nullptr, 10);
  // Without this test 4294967299 would typically wrap to 3 and pass for a small system. Text with
  // no digits gives 0 and goes on to the mode.
  if (errno == ERANGE || n > INT_MAX || n < INT_MIN)
    Fatal("Cannot build an example system of %s variables: the count is out of range\n", text);
  return static_cast<int>(n);
}

}  // namespace

void run_server_mode(int argc, char** argv, const Server_Modes& modes) {
  if (want_read_file)
    modes.text_file();
  else if (want_file_sample)
    modes.command_file();
  else if (want_test)
    modes.replay();
  else if (argc == 2)
    modes.example_system(example_size(argv[1]));
  else if (argc == 3)
    socket_client_mode(argv[1], std::atoi(argv[2]));
  else if (argc == 1)
    modes.no_arguments();
  else
    Fatal("Usage: %s <hostname> <socket number>\n", modes.program);
}
