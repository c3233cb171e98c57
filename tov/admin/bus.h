// The word channel: 32-bit words in network byte order over a TCP socket, a
// plain file or a gzip pipe, with 4096-byte read and write buffers.
//
// Values are tagged by the message codes of protocol/messages.h.  Only the
// client side exists: the channel connects to a master, never listens.
#pragma once

#include <cstdio>
#include <string>

#include "admin/tov_types.h"
#include "admin/written_files.h"
#include "protocol/messages.h"

enum Describe { DESCRIBE_NONE = 0, DESCRIBE_FGLM = 1, DESCRIBE_MODULAR = 2 };

constexpr int BUS_BUFFER_SIZE = 4096;
// Largest symbol accepted from a peer: its length word is checked against
// it before anything is read or allocated.
constexpr int BUS_MAX_ATOME = 1 << 28;

class BUS {
 public:
  int sock = -1;
  int msgsock = -1;
  std::string _name;
  std::string _machine;
  unsigned char _out[BUS_BUFFER_SIZE + 1];  // one spare byte for a chunk's closing zero
  unsigned char _in[BUS_BUFFER_SIZE + 1];
  int x_out = 0;       // bytes pending in _out
  int x_in = 0;        // next unread byte of _in
  int max_in = 0;      // bytes held in _in
  int string_out = 0;  // in stream mode: bytes of the current chunk from its code word on; else 0
  Boolean is_master = FALSE;
  Boolean valid = FALSE;
  int socket_number = -1;
  int pid = -1;
  std::string _remote;  // empty when not set
  Describe _describe = DESCRIBE_NONE;
  Boolean _can_write = TRUE;

  // A channel on an open descriptor.
  explicit BUS(int fd);
  // A client connection to a master on host:port; announces this process.
  BUS(int port, const char* host);
  // The same without ending the run when the host is not found or the
  // connection is refused: null, with the reason on the log stream.
  static BUS* try_connect(int port, const char* host);

  BUS(const BUS&) = delete;
  BUS& operator=(const BUS&) = delete;

  // --- writing -------------------------------------------------------------
  BUS& operator<<(Messages m);
  BUS& operator<<(int v);    // MSG_TOV_int, the value
  BUS& operator<<(float v);  // MSG_TOV_float, the IEEE bits
  BUS& operator<<(const char* text);  // raw bytes, no length, no terminator
  void ecrirei(const UI32* words, int nbytes);
  void ecrires(const UI16* values, int nbytes);
  void ecrirec(const void* bytes, int count);
  // A symbol of n bytes (n = 0: the length of the text).
  void out_Atome(const char* text, int n = 0);
  void sendIndice(int n, const UI16* values);
  void flush();
  void begin_stream();
  void ecrire_string(const char* bytes, int n);
  void end_stream();

  // --- reading -------------------------------------------------------------
  BUS& operator>>(Messages& m);
  BUS& operator>>(int& v);    // tag (not checked) and value
  BUS& operator>>(float& v);  // tag (not checked) and value
  // Tag (not checked), count n, n 16-bit values into `values`, which holds
  // room for `capacity`; a larger count from the peer is fatal.  Returns n.
  int receive(UI16* values, int capacity);
  // A symbol; the tag is read first when m is MSG_TOV_UNKNOWN, otherwise
  // the caller has read it.
  std::string parse_Atome(Messages m);
  void lirei(UI32* words, int nbytes);
  void lires(UI16* values, int nbytes);
  void lirec(void* bytes, int count);
  UI32 read_word();
  // Bytes up to a newline (not kept) or n - 1 bytes, then a terminator.
  int read_line(int n, char* buffer);
  // read_line, skipping lines that start with "%".
  int next_line(int n, char* buffer);
  // Up to max bytes of what the input buffer holds, then a newline and a
  // zero byte: `buffer` needs room for max + 2.  Returns the count plus one.
  int fill_buffer(char* buffer, int max);
  // The next n unread input bytes, which must all be buffered.
  const unsigned char* in_buffer(int n);

  // --- channel -------------------------------------------------------------
  void kill();
  FILE* socket_file();
  FILE* wsocket_file();
  Boolean can_write() const { return _can_write; }
  int get_fd() const { return msgsock; }
  const char* remote() const { return _remote.empty() ? nullptr : _remote.c_str(); }
  void info() const;
  Boolean want_to_speak(FILE* stream);
  Boolean want_to_speak(FILE* stream1, FILE* stream2);
  Boolean want_to_speak(int timeout_ms);

  // Executes one command of the command loop (defined with the loop).
  int parse(Messages& m, Messages msg);

  // For a channel to a peer: true when the peer has closed it and nothing
  // it sent is left to read; it does not wait.
  bool peer_gone() const;
  // Ends the run as a read at the end of the channel does.
  [[noreturn]] void closed_by_peer() const;

 protected:
  BUS();  // a channel that is not open yet (file channels)
  void open_file(const char* path, int flags);
  void close_descriptor();

 private:
  void put_byte(unsigned char b) { _out[x_out++] = b; }
  void room(int size, int limit);
  int get_byte();
  void refill();
  void write_all(const unsigned char* data, int n);
  void close_chunk();
  void open_chunk();
  Boolean wait_readable(int fd1, int fd2, int timeout_ms);
};

// A file written for the channel: a result file (admin/written_files.h),
// which takes its name when the channel is closed.
class WBUS : public BUS {
 public:
  explicit WBUS(const char* path);
  // The file of a place found already (a name under the file directory).
  explicit WBUS(File_Place place);

 private:
  void create(File_Place place);
};

// An existing file, read only: what is written to it is dropped.
class RBUS : public BUS {
 public:
  explicit RBUS(const char* path);
  // A file opened already; the channel owns the descriptor.
  struct Opened {
    int fd;
  };
  explicit RBUS(Opened file);
};

// Compresses into the file `name`.gz through gzip; the file is a result
// file, which takes its name when gzip has written all of it.
class WCBUS : public BUS {
 public:
  FILE* _file = nullptr;
  explicit WCBUS(const char* name);
  void kill();

 private:
  int _target = -1;  // the descriptor gzip writes into
};

// Reads the decompressed content of the file `name` through gzip.
class RCBUS : public BUS {
 public:
  FILE* _file = nullptr;
  explicit RCBUS(const char* name);
  void kill();
};

// "NO bus info" for no channel.
void info(const BUS* bus);

void out_SI(BUS& bus, int v);
void in_SI(BUS& bus, int& v);
// Reads a tagged float: processor time of another server.
void add_serveur(BUS& bus);
// Asks the sibling solver for a new verbosity level; on success `level`
// receives the level it reports.
Boolean change_verbosity(BUS& bus, int& level);

// Waits until one of the descriptors is readable: the number (1 to 4) of
// the last one in argument order with an event, 0 when none.
int a_lire(int fd);
int a_lire_timeout(int fd, int timeout_ms);
int a_lire(int fd1, int fd2);
int a_lire(int fd1, int fd2, int fd3);
int a_lire(int fd1, int fd2, int fd3, int fd4);

// Byte order: positions of the bytes of a machine value on the wire, set
// from stored patterns at load time.
extern int sizeOfLong;
extern int Tov_m_UI16_0, Tov_m_UI16_1;
extern int Tov_m_UI32_0, Tov_m_UI32_1, Tov_m_UI32_2, Tov_m_UI32_3;
void C__initProtocol();
