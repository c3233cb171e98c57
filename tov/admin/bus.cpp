/*
 * Carries typed messages over a socket, pipe or file through two fixed buffers, one for output and
 * one for input. Values are turned into big-endian words and gathered in _out until flush hands
 * them to write_all; reads take bytes from _in, which refill loads again once it is used up. Most
 * values travel as a tag word followed by their data, while long text goes out as a series of
 * chunks between begin_stream and end_stream. A caller must flush before waiting for an answer,
 * and kill flushes before it closes. Input failures and malformed lengths end in Fatal, and output
 * on a channel that is closed or read-only is dropped.
 */
#include "admin/bus.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "admin/options.h"
#include "admin/report.h"
#include "platform/child_pipe.h"

// ---------------------------------------------------------------------------
// Byte order.  Machine byte i of a 32-bit value goes to wire position
// Tov_m_UI32_i (Tov_m_UI16_i for 16-bit values): most significant byte
// first on any host.

int sizeOfLong;
int Tov_m_UI16_0, Tov_m_UI16_1;
int Tov_m_UI32_0, Tov_m_UI32_1, Tov_m_UI32_2, Tov_m_UI32_3;

// Finds the host's byte order by looking at how known patterns lie in memory. On a little-endian
// host 0x04030201 is stored as 1, 2, 3, 4, so Tov_m_UI32_0 becomes 4 - 1 = 3 and the lowest byte
// goes last on the wire. On a big-endian host the first byte is 4, the index is 0 and the bytes
// keep their order.
void C__initProtocol() {
  sizeOfLong = 4;
  const UI16 pattern16 = 0x0201;
  const UI32 pattern32 = 0x04030201;
  unsigned char b[4];
  std::memcpy(b, &pattern16, 2);
  Tov_m_UI16_0 = 2 - b[0];
  Tov_m_UI16_1 = 2 - b[1];
  std::memcpy(b, &pattern32, 4);
  Tov_m_UI32_0 = 4 - b[0];
  Tov_m_UI32_1 = 4 - b[1];
  Tov_m_UI32_2 = 4 - b[2];
  Tov_m_UI32_3 = 4 - b[3];
}

namespace {

struct Init_Protocol {
  Init_Protocol() { C__initProtocol(); }
};
// Its constructor fills the position tables during static initialisation; until then they are all
// zero and the conversions below would put every byte in position 0.
Init_Protocol init_protocol;

void to_wire32(UI32 v, unsigned char* wire) {
  unsigned char m[4];
  std::memcpy(m, &v, 4);
  wire[Tov_m_UI32_0] = m[0];
  wire[Tov_m_UI32_1] = m[1];
  wire[Tov_m_UI32_2] = m[2];
  wire[Tov_m_UI32_3] = m[3];
}

// Inverse of to_wire32: the same tables pick the wire byte that belongs in each machine byte. The
// copies through memcpy let wire be unaligned, which matters because words may start at any offset
// in a buffer.
UI32 from_wire32(const unsigned char* wire) {
  unsigned char m[4] = {wire[Tov_m_UI32_0], wire[Tov_m_UI32_1], wire[Tov_m_UI32_2],
                        wire[Tov_m_UI32_3]};
  UI32 v;
  std::memcpy(&v, m, 4);
  return v;
}

void to_wire16(UI16 v, unsigned char* wire) {
  unsigned char m[2];
  std::memcpy(m, &v, 2);
  wire[Tov_m_UI16_0] = m[0];
  wire[Tov_m_UI16_1] = m[1];
}

UI16 from_wire16(const unsigned char* wire) {
  unsigned char m[2] = {wire[Tov_m_UI16_0], wire[Tov_m_UI16_1]};
  UI16 v;
  std::memcpy(&v, m, 2);
  return v;
}

// Room in the output buffer: a value is appended only when it fits wholly
// below these limits.
constexpr int LIMIT_32 = BUS_BUFFER_SIZE - 4;
constexpr int LIMIT_16 = BUS_BUFFER_SIZE - 2;
constexpr int LIMIT_8 = BUS_BUFFER_SIZE - 1;
// A stream chunk: its code word and its length word, then the text.
constexpr int CHUNK_HEADER = 8;

// write() on a pipe or file without letting a closed reader raise SIGPIPE:
// the signal is blocked for the call and a SIGPIPE it caused is consumed;
// the failure is then EPIPE like any other.
ssize_t write_without_sigpipe(int fd, const void* data, size_t n) {
  sigset_t pipe_set, old;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_set, &old);
  sigset_t pending;
  sigpending(&pending);
  // A SIGPIPE that was already pending belongs to someone else, so it is noted here and left in
  // place afterwards.
  bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  ssize_t w = write(fd, data, n);
  int saved = errno;
  if (w < 0 && saved == EPIPE && !was_pending) {
    struct timespec zero = {0, 0};
    // The zero timeout takes the pending signal without waiting for one. This has to happen before
    // the old mask is restored, or the signal would be delivered at that moment.
    while (sigtimedwait(&pipe_set, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  // The signal calls may have changed errno, and the callers decide what to do from the value left
  // by write.
  errno = saved;
  return w;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction.

BUS::BUS() = default;

// Takes over an open descriptor. Here sock and msgsock are the same number, which close_descriptor
// checks so as not to close it twice.
BUS::BUS(int fd) : sock(fd), msgsock(fd), valid(TRUE) {}

namespace {

// A TCP connection to host:port: its descriptor, or -1 with the reason in
// `failure` (the text of the system's error already written).
enum class Connect_Failure { none, port, unknown_host, socket, refused };

int connect_socket(int port, const std::string& host, Connect_Failure& failure) {
  failure = Connect_Failure::none;
  // The port is checked before it becomes a service name.
  if (port < 0 || port > 65535) {
    errno = EINVAL;
    std::perror("connecting stream socket (2)");
    failure = Connect_Failure::port;
    return -1;
  }
  struct addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  // Accepts both IPv4 and IPv6 addresses; the loop below tries them in the order given until one
  // connects.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  struct addrinfo* addresses = nullptr;
  std::string service = std::to_string(port);
  int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &addresses);
  if (rc != 0 || addresses == nullptr) {
    std::fprintf(stderr, "gethostbyname : %s\n", gai_strerror(rc));
    failure = Connect_Failure::unknown_host;
    return -1;
  }
  int s = -1;
  // Stays true only if no address yielded a socket at all, which separates a local failure to
  // create sockets from a failure to connect.
  bool socket_failed = true;
  for (struct addrinfo* a = addresses; a != nullptr; a = a->ai_next) {
    s = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (s < 0) continue;
    socket_failed = false;
    if (connect(s, a->ai_addr, a->ai_addrlen) == 0) break;
    // close may overwrite errno, so the reason for the failed connect is kept for the perror after
    // the loop.
    int saved = errno;
    close(s);
    s = -1;
    errno = saved;
  }
  freeaddrinfo(addresses);
  if (s < 0) {
    std::perror(socket_failed ? "opening stream socket" : "connecting stream socket (2)");
    failure = socket_failed ? Connect_Failure::socket : Connect_Failure::refused;
  }
  return s;
}

}  // namespace

// Connects and introduces this process to the peer. Outside library mode an unknown host ends the
// process with status 2; the other failures go to Fatal.
BUS::BUS(int port, const char* host)
    : _name("serveur"), _machine(host != nullptr ? host : ""), socket_number(port) {
  Connect_Failure failure;
  const int s = connect_socket(port, _machine, failure);
  if (failure == Connect_Failure::unknown_host) {
    std::fprintf(stdout, "%s: unknown host\n", _machine.c_str());
    std::fflush(stdout);
    if (Tov_library_mode()) Fatal("%s: unknown host\n", _machine.c_str());
    std::exit(2);
  }
  if (s < 0) {
    if (want_Tesk_syntax) Fatal("\n");
    Fatal("socket error\n");
  }
  sock = msgsock = s;
  valid = TRUE;
  *this << MSG_TOV_PID;
  // The process id follows its tag as a bare word, without the MSG_TOV_int tag that
  // operator<<(int) would add. The peer thus gets 8 bytes, sent at once by the flush.
  UI32 id = static_cast<UI32>(getpid());
  ecrirei(&id, 4);
  flush();
}

// Same connection and greeting as the constructor above, but a failure is reported through Erreur
// and gives nullptr, so the caller can carry on. On success the caller owns the new object.
BUS* BUS::try_connect(int port, const char* host) {
  Connect_Failure failure;
  const std::string name = host != nullptr ? host : "";
  const int s = connect_socket(port, name, failure);
  if (s < 0) {
    Erreur(failure == Connect_Failure::unknown_host ? "%s: unknown host\n" : "Cannot connect to %s on port %d\n",
           name.c_str(), port);
    return nullptr;
  }
  BUS* bus = new BUS(s);
  bus->_name = "serveur";
  bus->_machine = name;
  bus->socket_number = port;
  *bus << MSG_TOV_PID;
  UI32 id = static_cast<UI32>(getpid());
  bus->ecrirei(&id, 4);
  bus->flush();
  return bus;
}

void BUS::open_file(const char* path, int flags) {
  int fd = open(path, flags | O_CLOEXEC);
  if (fd < 0) {
    // The channel stays closed: reading it is the invalid-channel error.
    std::perror("open");
    Erreur("Can't open %s !\n", path);
    return;
  }
  sock = msgsock = fd;
  valid = TRUE;
}

WBUS::WBUS(const char* path) {
  create(place_of_path(path));
  if (!valid) Erreur("Can't open %s !\n", path);
}

// Unlike the constructor from a path, this one prints no message on failure; the caller can tell
// from valid.
WBUS::WBUS(File_Place place) { create(std::move(place)); }

// The channel stays closed when the file cannot be made: its output is
// dropped.
void WBUS::create(File_Place place) {
  const int fd = create_written_file(std::move(place), 0700, Taking_Name::when_closed);
  if (fd < 0) return;
  sock = msgsock = fd;
  valid = TRUE;
}

RBUS::RBUS(const char* path) {
  // Makes write_all discard whatever is written to this channel, as the descriptor is opened for
  // reading.
  _can_write = FALSE;
  open_file(path, O_RDONLY);
}

RBUS::RBUS(Opened file) {
  _can_write = FALSE;
  sock = msgsock = file.fd;
  valid = file.fd >= 0 ? TRUE : FALSE;
}

// Output passes through a gzip child: this object writes to the child's pipe, and the child writes
// the compressed bytes to _target. The command string serves only the error message.
WCBUS::WCBUS(const char* name) {
  std::string target = std::string(name) + ".gz";
  std::string command = "gzip -c > " + target;
  _target = create_written_file(place_of_path(target.c_str()), 0666, Taking_Name::when_closed);
  const char* argv[] = {"gzip", "-c", nullptr};
  if (_target >= 0) _file = open_child_pipe(argv, 'w', _target);
  if (_file == nullptr) Fatal("Can't popen (w) %s\n", command.c_str());
  sock = msgsock = fileno(_file);
  valid = TRUE;
}

RCBUS::RCBUS(const char* name) {
  std::string command = std::string("gzip -cd -- ") + name;
  // gzip would only say on its error stream that the file is missing.
  _file = gzip_read_pipe(name, true);
  if (_file == nullptr) Fatal("Can't popen (r) %s\n", command.c_str());
  sock = msgsock = fileno(_file);
  valid = TRUE;
  _can_write = FALSE;
}

// Closes without flushing, so pending output must have been sent before. Afterwards the
// descriptors are -1 and valid is FALSE, which makes a second call harmless.
void BUS::close_descriptor() {
  if (msgsock >= 0) close_written(msgsock);  // a written file takes its name
  if (sock >= 0 && sock != msgsock) close(sock);
  sock = msgsock = -1;
  valid = FALSE;
}

void BUS::kill() {
  // Must come first: once valid is FALSE, write_all drops the pending bytes.
  flush();
  close_descriptor();
}

// The order matters. The flush gives gzip the last bytes, closing the pipe tells it that the input
// has ended, and only then is its result known for close_written.
void WCBUS::kill() {
  flush();
  // Closes the pipe and waits for gzip: the file takes its name only when
  // gzip wrote it all.
  const bool complete = _file == nullptr || close_stream(_file) == 0;
  if (_target >= 0) close_written(_target, complete);
  _target = -1;
  _file = nullptr;
  sock = msgsock = -1;
  valid = FALSE;
}

void RCBUS::kill() {
  flush();
  if (_file != nullptr) close_stream(_file);
  _file = nullptr;
  sock = msgsock = -1;
  valid = FALSE;
}

// ---------------------------------------------------------------------------
// Writing.

void BUS::room(int size, int limit) {
  // Flushes before the value is stored, so a word or 16-bit value is never split between two
  // writes of the buffer.
  if (x_out + size > limit) flush();
}

// Sends the bare code word; the typed operators below use it for their tags.
BUS& BUS::operator<<(Messages m) {
  UI32 w = static_cast<UI32>(m);
  ecrirei(&w, 4);
  return *this;
}

// An int takes 8 bytes: the tag, then the value. For 5 the second word is 00 00 00 05 on the wire,
// whatever the host.
BUS& BUS::operator<<(int v) {
  *this << MSG_TOV_int;
  UI32 w = static_cast<UI32>(v);
  ecrirei(&w, 4);
  return *this;
}

BUS& BUS::operator<<(float v) {
  *this << MSG_TOV_float;
  UI32 w;
  std::memcpy(&w, &v, 4);
  ecrirei(&w, 4);
  return *this;
}

BUS& BUS::operator<<(const char* text) {
  // The characters go out with neither tag, length nor closing zero, so the reader must know where
  // the text ends, for instance by a newline as in read_line.
  if (text != nullptr) ecrirec(text, static_cast<int>(std::strlen(text)));
  return *this;
}

// The size is given in bytes, not in words, and must be a multiple of 4 for everything to be sent:
// nbytes = 8 sends two words, and so does 10.
void BUS::ecrirei(const UI32* words, int nbytes) {
  for (int i = 0; i < nbytes / 4; ++i) {
    room(4, LIMIT_32);
    to_wire32(words[i], _out + x_out);
    x_out += 4;
  }
}

void BUS::ecrires(const UI16* values, int nbytes) {
  for (int i = 0; i < nbytes / 2; ++i) {
    room(2, LIMIT_16);
    to_wire16(values[i], _out + x_out);
    x_out += 2;
  }
}

void BUS::ecrirec(const void* bytes, int count) {
  const unsigned char* b = static_cast<const unsigned char*>(bytes);
  for (int i = 0; i < count; ++i) {
    room(1, LIMIT_8);
    put_byte(b[i]);
  }
}

void BUS::out_Atome(const char* text, int n) {
  if (text == nullptr) text = "";
  // A length of zero or less asks for the text to be measured. With a positive n exactly n bytes
  // are sent, including any zero bytes among them.
  if (n <= 0) n = static_cast<int>(std::strlen(text));
  *this << MSG_TOV_Atome;
  UI32 len = static_cast<UI32>(n);
  ecrirei(&len, 4);
  ecrirec(text, n);
}

// Sends the tag, the count and then the values at 2 bytes each: three indices make 4 + 4 + 6 = 14
// bytes. receive reads this layout back.
void BUS::sendIndice(int n, const UI16* values) {
  *this << MSG_TOV_ARRAY_Indices;
  UI32 count = static_cast<UI32>(n);
  ecrirei(&count, 4);
  ecrires(values, 2 * n);
}

void BUS::write_all(const unsigned char* data, int n) {
  if (!valid || !_can_write) return;  // the output of such a channel is dropped
  while (n > 0) {
    ssize_t w = send(msgsock, data, static_cast<size_t>(n), MSG_NOSIGNAL);
    // send works only on sockets; ENOTSOCK means a pipe or a file, so the same bytes go through
    // write instead.
    if (w < 0 && errno == ENOTSOCK) w = write_without_sigpipe(msgsock, data, static_cast<size_t>(n));
    if (w > 0) {
      // The system may take only part of the data; the loop goes on with the rest until n reaches
      // 0.
      data += w;
      n -= static_cast<int>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd p = {msgsock, POLLOUT, 0};
      // A non-blocking descriptor that is full is waited for without a time limit, rather than
      // retried in a busy loop.
      poll(&p, 1, -1);
      continue;
    }
    if (w == 0) errno = EIO;
    // Empties the buffer before the error is raised, so that a later flush does not try to send
    // the same bytes again.
    x_out = 0;
    if (want_Tesk_syntax) Fatal("\n");
    std::perror("write: ");
    Fatal("Error I/O (write)\n");
  }
}

void BUS::close_chunk() {
  // The zero byte may take the spare byte of a full buffer.
  put_byte(0);
  // The length covers the text and its closing zero but not the header. Five characters bring
  // x_out to 8 + 5 + 1 = 14, so the length sent is 6.
  UI32 length = static_cast<UI32>(x_out - CHUNK_HEADER);
  to_wire32(length, _out + 4);
}

// Starts a chunk at the beginning of _out, so the buffer must hold nothing unsent. The length is a
// placeholder that close_chunk fills in once the text is known. A positive string_out marks stream
// mode for flush and end_stream.
void BUS::open_chunk() {
  UI32 code = MSG_TOV_stream, length = 0;
  to_wire32(code, _out);
  to_wire32(length, _out + 4);
  x_out = CHUNK_HEADER;
  string_out = x_out;
}

// Outside a stream this writes the buffer as it is. Inside one it completes the current chunk,
// sends it and opens the next, so a long text arrives as several chunks, each with its own header
// and closing zero.
void BUS::flush() {
  if (x_out == 0) return;
  if (string_out > 0) {
    if (x_out <= CHUNK_HEADER) return;  // an open chunk without text yet
    close_chunk();
    write_all(_out, x_out);
    x_out = 0;
    open_chunk();
    return;
  }
  write_all(_out, x_out);
  x_out = 0;
}

void BUS::begin_stream() {
  flush();
  open_chunk();
}

// begin_stream must come first, because close_chunk writes the length into bytes 4 to 7 of the
// buffer and counts on a header being there.
void BUS::ecrire_string(const char* bytes, int n) {
  for (int i = 0; i < n; ++i) {
    if (x_out >= BUS_BUFFER_SIZE) flush();
    put_byte(static_cast<unsigned char>(bytes[i]));
    string_out = x_out;
  }
}

void BUS::end_stream() {
  if (string_out > 0) {
    close_chunk();
    // Leaves stream mode before the final code is added. Otherwise a flush made for lack of room,
    // or the one below, would close the chunk a second time.
    string_out = 0;
  }
  *this << MSG_TOV_OK;
  flush();
}

// ---------------------------------------------------------------------------
// Reading.

void BUS::refill() {
  if (!valid) Fatal("Try to read on invalid socket !\n");
  const char* where = _remote.empty() ? "local" : _remote.c_str();
  for (;;) {
    struct pollfd p = {msgsock, POLLIN, 0};
    if (poll(&p, 1, -1) < 0 && errno == EINTR) continue;
    ssize_t r = read(msgsock, _in, BUS_BUFFER_SIZE);
    if (r < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (r < 0) {
      if (want_Tesk_syntax) Fatal("\n");
      std::perror("reading stream");
      Fatal("socket error with %s on %s\n", _name.c_str(), where);
    }
    if (r == 0) closed_by_peer();  // the peer closed the connection or the file has ended
    x_in = 0;
    max_in = static_cast<int>(r);
    return;
  }
}

void BUS::closed_by_peer() const {
  if (want_Tesk_syntax) Fatal("\n");
  Fatal("socket error with %s on %s\n", _name.c_str(), _remote.empty() ? "local" : _remote.c_str());
}

// Asks without waiting or consuming anything. Input still in _in means the peer is not treated as
// gone yet.
bool BUS::peer_gone() const {
  if (!valid || x_in < max_in) return false;
  struct pollfd p = {msgsock, POLLIN | POLLRDHUP, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  if ((p.revents & (POLLERR | POLLHUP)) != 0) return true;
  if ((p.revents & POLLRDHUP) == 0) return false;
  int unread = 0;
  // The peer has shut its sending side, but bytes it sent earlier may still wait in the system; it
  // counts as gone once none are left.
  return ioctl(msgsock, FIONREAD, &unread) == 0 && unread == 0;
}

int BUS::get_byte() {
  if (x_in >= max_in) refill();
  return _in[x_in++];
}

// Goes byte by byte, so a word may begin at the end of one buffer load and finish in the next.
UI32 BUS::read_word() {
  unsigned char wire[4];
  for (unsigned char& b : wire) b = static_cast<unsigned char>(get_byte());
  return from_wire32(wire);
}

void BUS::lirei(UI32* words, int nbytes) {
  for (int i = 0; i < nbytes / 4; ++i) words[i] = read_word();
}

void BUS::lires(UI16* values, int nbytes) {
  for (int i = 0; i < nbytes / 2; ++i) {
    unsigned char wire[2];
    wire[0] = static_cast<unsigned char>(get_byte());
    wire[1] = static_cast<unsigned char>(get_byte());
    values[i] = from_wire16(wire);
  }
}

void BUS::lirec(void* bytes, int count) {
  unsigned char* b = static_cast<unsigned char*>(bytes);
  for (int i = 0; i < count; ++i) b[i] = static_cast<unsigned char>(get_byte());
}

BUS& BUS::operator>>(Messages& m) {
  // The cast through a signed 32-bit type keeps negative codes negative.
  m = static_cast<Messages>(static_cast<std::int32_t>(read_word()));
  return *this;
}

BUS& BUS::operator>>(int& v) {
  // The tag is read just to step over it; in_SI is the reader that compares it with the expected
  // one.
  read_word();  // the tag
  v = static_cast<int>(read_word());
  return *this;
}

BUS& BUS::operator>>(float& v) {
  read_word();  // the tag
  UI32 w = read_word();
  std::memcpy(&v, &w, 4);
  return *this;
}

int BUS::receive(UI16* values, int capacity) {
  read_word();  // the tag
  int n = static_cast<int>(read_word());
  // The count comes from the peer, so it is checked before lires writes into the caller's array.
  if (n < 0 || n > capacity)
    Fatal("Index array of %d values on the channel (room for %d)\n", n, capacity);
  lires(values, 2 * n);
  return n;
}

// Pass MSG_TOV_UNKNOWN when the tag is still on the channel; with another value the caller has
// already read it, and the next word is the length.
std::string BUS::parse_Atome(Messages m) {
  if (m == MSG_TOV_UNKNOWN) read_word();  // the tag
  int n = static_cast<int>(read_word());
  if (n < 0 || n > BUS_MAX_ATOME)
    Fatal("Symbol of %d bytes on the channel (limit %d)\n", n, BUS_MAX_ATOME);
  // Grows with the bytes actually received, not with the announced length.
  std::string text;
  for (int i = 0; i < n; ++i) text.push_back(static_cast<char>(get_byte()));
  return text;
}

// Stores at most n - 1 characters and a closing zero, drops the newline and returns the count
// stored. A longer line is delivered in pieces: with n = 5, "abcdefg" gives "abcd" and then "efg".
// When a line fills the buffer exactly, its newline is left and the next call returns 0.
int BUS::read_line(int n, char* buffer) {
  if (n <= 0 || buffer == nullptr) return 0;
  int i = 0;
  while (i < n - 1) {
    int c = get_byte();
    if (c == '\n') break;
    buffer[i++] = static_cast<char>(c);
  }
  buffer[i] = '\0';
  return i;
}

int BUS::next_line(int n, char* buffer) {
  int r;
  do {
    // Lines starting with '%' are skipped. The test on n keeps buffer[0] from being looked at when
    // read_line stored no character or left the buffer untouched.
    r = read_line(n, buffer);
  } while (n > 1 && buffer[0] == '%');
  return r;
}

// Hands over what is buffered, up to max bytes, reading from the channel only if nothing is left.
// The buffer needs max + 2 bytes for the added newline and zero; the result counts the newline but
// not the zero. With 10 bytes buffered and max = 4 it returns 5 and leaves 6 for later reads.
int BUS::fill_buffer(char* buffer, int max) {
  if (x_in >= max_in) refill();
  int k = max_in - x_in;
  if (k > max) k = max < 0 ? 0 : max;
  std::memcpy(buffer, _in + x_in, static_cast<size_t>(k));
  x_in += k;
  buffer[k] = '\n';
  buffer[k + 1] = '\0';
  return k + 1;
}

// Gives direct access to n buffered bytes without copying them. They must all be in _in already,
// since no second read is made to complete them, and the pointer holds good only until the next
// refill.
const unsigned char* BUS::in_buffer(int n) {
  if (x_in >= max_in) refill();
  if (n < 0 || n > max_in - x_in)
    Fatal("Channel input: %d bytes asked, %d buffered\n", n, max_in - x_in);
  const unsigned char* p = _in + x_in;
  x_in += n;
  return p;
}

// ---------------------------------------------------------------------------
// Channel helpers.

FILE* BUS::socket_file() {
  fcntl(msgsock, F_SETFD, FD_CLOEXEC);
  // The stream shares msgsock, so fclose on it closes the channel's descriptor too. Bytes already
  // loaded into _in are not seen by the stream.
  return fdopen(msgsock, "r");
}

namespace {

// The writes of a socket stream: a peer that has closed the connection is
// a failed write (EPIPE), never a SIGPIPE that would end the process.
ssize_t socket_stream_write(void* cookie, const char* data, size_t n) {
  const int fd = static_cast<int>(reinterpret_cast<intptr_t>(cookie));
  size_t done = 0;
  while (done < n) {
    ssize_t w = send(fd, data + done, n - done, MSG_NOSIGNAL);
    if (w < 0 && errno == ENOTSOCK) w = write_without_sigpipe(fd, data + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
    done += static_cast<size_t>(w);
  }
  return static_cast<ssize_t>(done);
}

int socket_stream_close(void* cookie) { return close(static_cast<int>(reinterpret_cast<intptr_t>(cookie))); }

}  // namespace

// A write stream over the channel's descriptor; closing the stream closes
// the descriptor.
FILE* BUS::wsocket_file() {
  fcntl(msgsock, F_SETFD, FD_CLOEXEC);
  cookie_io_functions_t io = {nullptr, socket_stream_write, nullptr, socket_stream_close};
  // The cookie is the descriptor number itself stored in a pointer, so there is nothing to
  // allocate or free.
  return fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(msgsock)), "w", io);
}

void BUS::info() const {
  Output("(p=%d) %s ", pid, _name.c_str());
  if (!_remote.empty()) Output("on %s ", _remote.c_str());
  Output("%s x_in=%d max_in=%d x_out=%d ", valid ? "Valid" : "Invalid", x_in, max_in, x_out);
}

void info(const BUS* bus) {
  if (bus == nullptr)
    Output("NO bus info");
  else
    bus->info();
}

// TRUE means that the channel has input and neither of the other descriptors does; when both are
// ready the others win and the result is FALSE. Bytes already in _in give TRUE at once, as poll
// cannot see them. A descriptor of -1 is ignored by poll, which is how the overloads below leave
// one out.
Boolean BUS::wait_readable(int fd1, int fd2, int timeout_ms) {
  if (x_in < max_in) return TRUE;
  struct pollfd p[3] = {{msgsock, POLLIN, 0}, {fd1, POLLIN, 0}, {fd2, POLLIN, 0}};
  int rc;
  while ((rc = poll(p, 3, timeout_ms)) < 0 && errno == EINTR) {
  }
  if (rc <= 0) return FALSE;
  bool channel = p[0].revents != 0;
  bool streams = p[1].revents != 0 || p[2].revents != 0;
  return channel && !streams ? TRUE : FALSE;
}

Boolean BUS::want_to_speak(FILE* stream) {
  return wait_readable(stream != nullptr ? fileno(stream) : -1, -1, -1);
}

Boolean BUS::want_to_speak(FILE* stream1, FILE* stream2) {
  return wait_readable(stream1 != nullptr ? fileno(stream1) : -1,
                       stream2 != nullptr ? fileno(stream2) : -1, -1);
}

Boolean BUS::want_to_speak(int timeout_ms) { return wait_readable(-1, -1, timeout_ms); }

namespace {
// Returns the 1-based position of the last ready descriptor, or 0 on a timeout or an error. If the
// first and second of three are ready, the result is 2, so later arguments take priority. The
// array limits n to 4.
int wait_any(const int* fds, int n, int timeout_ms) {
  struct pollfd p[4];
  for (int i = 0; i < n; ++i) p[i] = {fds[i], POLLIN, 0};
  int rc;
  while ((rc = poll(p, static_cast<nfds_t>(n), timeout_ms)) < 0 && errno == EINTR) {
  }
  if (rc <= 0) return 0;
  int last = 0;
  for (int i = 0; i < n; ++i)
    if (p[i].revents != 0) last = i + 1;
  return last;
}
}  // namespace

int a_lire(int fd) { return wait_any(&fd, 1, -1); }
int a_lire_timeout(int fd, int timeout_ms) { return wait_any(&fd, 1, timeout_ms); }
int a_lire(int fd1, int fd2) {
  const int fds[] = {fd1, fd2};
  return wait_any(fds, 2, -1);
}
int a_lire(int fd1, int fd2, int fd3) {
  const int fds[] = {fd1, fd2, fd3};
  return wait_any(fds, 3, -1);
}
int a_lire(int fd1, int fd2, int fd3, int fd4) {
  const int fds[] = {fd1, fd2, fd3, fd4};
  return wait_any(fds, 4, -1);
}

void out_SI(BUS& bus, int v) {
  bus << MSG_ZQ_int;
  UI32 w = static_cast<UI32>(v);
  bus.ecrirei(&w, 4);
}

// Reads what out_SI wrote. These two use the MSG_ZQ_int tag, not the MSG_TOV_int of operator<<,
// and the tag is checked before the value is taken.
void in_SI(BUS& bus, int& v) {
  Messages tag;
  bus >> tag;
  if (tag != MSG_ZQ_int) Fatal("Erreur dans la transmission des int (VARDO)\n");
  v = static_cast<int>(bus.read_word());
}

void add_serveur(BUS& bus) {
  float t;
  bus >> t;
  add_serveur(t);
}

// Sends the wanted level and waits for the answer. On MSG_ZQ_OK, level is replaced by the value
// the peer sends back; on another reply it keeps its value and only the reply word has been read.
Boolean change_verbosity(BUS& bus, int& level) {
  bus << MSG_ZQ_ZQVERB;
  out_SI(bus, level);
  // Without this the request would stay in _out, and the read below would wait for an answer to a
  // message not yet sent.
  bus.flush();
  Messages reply;
  bus >> reply;
  if (reply == MSG_ZQ_OK) {
    in_SI(bus, level);
    return TRUE;
  }
  Warning("Unspecified error from Kestrix (verbosity) !\n");
  return FALSE;
}
