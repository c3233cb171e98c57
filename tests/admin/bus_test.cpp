/*
 * Exercises the channel class over socket pairs, files, gzip pipes and a loopback TCP connection,
 * checking either the exact bytes on the wire or the values a second channel reads back. The round
 * trips share write_sample and read_sample, which must stay in the same order, item for item,
 * because the reader knows what to expect only from its position. One thread plays both peers, so
 * data must be flushed or queued before the other side reads it. Fatal errors are seen in two
 * ways: death tests check a child's exit status, and library mode turns the error into an
 * exception. Library mode and the syntax flag are process-wide, so a test that sets them puts them
 * back.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/bus.h"
#include "admin/options.h"
#include "admin/report.h"
#include "capture.h"

using ::testing::ExitedWithCode;
using Bytes = std::vector<unsigned char>;

namespace {

// Two connected sockets; the second is read with plain read() to see the
// bytes on the wire.
struct Socket_Pair {
  int fd[2];
  Socket_Pair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0); }
  ~Socket_Pair() {
    // A test that closes an end itself stores -1 there, so that the destructor does not close a
    // descriptor number that has since been reused.
    for (int f : fd)
      if (f >= 0) close(f);
  }
  // Everything readable at once on the second socket.
  Bytes available() {
    Bytes out;
    unsigned char buffer[65536];
    for (;;) {
      struct pollfd p = {fd[1], POLLIN, 0};
      // The zero timeout makes an empty socket end the loop, where a plain read would block. Only
      // bytes already flushed by the writer are therefore seen.
      if (poll(&p, 1, 0) <= 0) break;
      ssize_t n = read(fd[1], buffer, sizeof buffer);
      // A closed peer also counts as readable in poll, and read then returns 0; without this exit
      // the loop would never end.
      if (n <= 0) break;
      out.insert(out.end(), buffer, buffer + n);
    }
    return out;
  }
};

// Most significant byte first, whatever the machine's own order: word(258) gives 0, 0, 1, 2.
Bytes word(UI32 w) {
  return {static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
          static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w)};
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The letter depends only on the position, so a lost or repeated piece shows up unless its length
// is a multiple of 26.
std::string text_of(size_t n, size_t from) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + (from + i) % 26));
  return s;
}

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

constexpr int STREAM_TEXT = 5000;  // more than one buffer

// The documented examples and the other primitives, written in one go.
void write_sample(BUS& bus) {
  bus << -1;
  bus.out_Atome("ab");
  bus << MSG_TOV_OK;
  bus << 1.5f;
  // The last two values have the top bit set, so a conversion through a signed 16-bit type would
  // be noticed on the reading side.
  const UI16 indices[3] = {1, 0x8000, 65535};
  bus.sendIndice(3, indices);
  out_SI(bus, -7);
  // These 1024 words take 4096 bytes, more than the 4092 that the buffer holds as words, so a
  // buffer is sent in the middle of the sequence.
  for (UI32 i = 0; i < 1024; ++i) bus << static_cast<Messages>(i);
  bus << "raw\n";
  bus.begin_stream();
  std::string text = text_of(STREAM_TEXT, 0);
  bus.ecrire_string(text.data(), 3000);
  // The text reaches 3000 bytes with the first call and 5000 with the second, so the 4088-byte
  // limit of a chunk falls inside the second call.
  bus.ecrire_string(text.data() + 3000, STREAM_TEXT - 3000);
  bus.end_stream();
  // Sent after the stream's own end code, this lets the reader check that the stream left no stray
  // bytes behind.
  bus << MSG_TOV_QUIT;
  bus.flush();
}

// Reads the sample back with the reading primitives.
void read_sample(BUS& bus) {
  int i = 0;
  bus >> i;
  EXPECT_EQ(i, -1);
  EXPECT_EQ(bus.parse_Atome(MSG_TOV_UNKNOWN), "ab");
  Messages m;
  bus >> m;
  EXPECT_EQ(m, MSG_TOV_OK);
  float f = 0;
  bus >> f;
  EXPECT_EQ(f, 1.5f);
  UI16 indices[3] = {};
  EXPECT_EQ(bus.receive(indices, 3), 3);
  EXPECT_EQ(indices[1], 0x8000);
  EXPECT_EQ(indices[2], 65535);
  in_SI(bus, i);
  EXPECT_EQ(i, -7);
  for (UI32 k = 0; k < 1024; ++k) {
    bus >> m;
    // A failing ASSERT leaves only this helper, not the test that called it; the caller goes on
    // with the channel in the middle of the sample.
    ASSERT_EQ(static_cast<UI32>(m), k);
  }
  char line[16];
  // The newline is consumed but neither stored nor counted, hence 3 for the four bytes sent.
  EXPECT_EQ(bus.read_line(sizeof line, line), 3);
  EXPECT_STREQ(line, "raw");
  // The stream comes as chunks: code, length, text and a zero byte.
  std::string text;
  for (;;) {
    bus >> m;
    if (m == MSG_TOV_OK) break;
    ASSERT_EQ(m, MSG_TOV_stream);
    UI32 length = bus.read_word();
    // The length includes the closing zero byte, so it is at least 1. A length of 0 would make
    // back() invalid on the empty chunk and wrap length - 1 round to a huge count.
    ASSERT_GE(length, 1u);
    std::string chunk(length, '?');
    bus.lirec(chunk.data(), static_cast<int>(length));
    EXPECT_EQ(chunk.back(), '\0');
    text.append(chunk, 0, length - 1);
  }
  EXPECT_EQ(text, text_of(STREAM_TEXT, 0));
  bus >> m;
  EXPECT_EQ(m, MSG_TOV_QUIT);
}

}  // namespace

TEST(Bus, WireBytesOfTaggedValues) {
  Socket_Pair sp;
  BUS bus(sp.fd[0]);
  bus << -1;
  bus.flush();
  // A tagged integer is two words: the tag 0x10, then the value in two's complement.
  EXPECT_EQ(sp.available(), (Bytes{0, 0, 0, 0x10, 0xff, 0xff, 0xff, 0xff}));

  bus.out_Atome("ab");
  bus << MSG_TOV_OK;  // follows the bytes directly
  bus.flush();
  // Tag 0x38, the length 2, then the two characters with no padding, so the next code starts at an
  // unaligned offset.
  EXPECT_EQ(sp.available(), (Bytes{0, 0, 0, 0x38, 0, 0, 0, 2, 'a', 'b', 0, 0, 0, 5}));

  bus.out_Atome("abcdef", 3);
  bus << 1.0f;
  const UI16 idx[2] = {0x0102, 0xfffe};
  bus.sendIndice(2, idx);
  out_SI(bus, 258);
  bus.flush();
  // The float travels as its IEEE bit pattern, and the indices as two bytes each, high byte first.
  // out_SI writes the tag 100028 where the plain operator for int writes 16.
  EXPECT_EQ(sp.available(), cat({word(56), word(3), bytes_of("abc"), word(24), word(0x3f800000),
                                 word(42), word(2), Bytes{1, 2, 0xff, 0xfe}, word(100028),
                                 word(258)}));
}

TEST(Bus, FlushAtTheBufferLimit) {
  Socket_Pair sp;
  BUS bus(sp.fd[0]);
  for (UI32 i = 0; i < 1023; ++i) bus << static_cast<Messages>(i);
  EXPECT_TRUE(sp.available().empty());
  // 1023 words of 4 bytes are 4092 bytes, all still pending: filling the buffer does not send it,
  // only the next word that finds no room does.
  EXPECT_EQ(bus.x_out, 4092);
  bus << static_cast<Messages>(1023);  // does not fit the first 4092 bytes
  Bytes first = sp.available();
  ASSERT_EQ(first.size(), 4092u);
  EXPECT_EQ(Bytes(first.end() - 4, first.end()), word(1022));
  bus.flush();
  EXPECT_EQ(sp.available(), word(1023));

  // 16-bit values and bytes have limits of their own.
  for (int i = 0; i < 2047; ++i) {
    UI16 v = 7;
    bus.ecrires(&v, 2);
  }
  // 2047 values of 2 bytes give 4094. One more byte still fits and gives 4095; the byte after that
  // first sends those 4095 and then stands alone in the buffer.
  EXPECT_EQ(bus.x_out, 4094);
  bus.ecrirec("z", 1);
  EXPECT_EQ(bus.x_out, 4095);
  bus.ecrirec("z", 1);
  EXPECT_EQ(bus.x_out, 1);
  EXPECT_EQ(sp.available().size(), 4095u);
}

TEST(Bus, StreamChunkSplitOverBuffers) {
  Socket_Pair sp;
  BUS bus(sp.fd[0]);
  bus << MSG_TOV_INIT;  // pending before the stream: flushed by begin_stream
  bus.begin_stream();
  std::string text = text_of(STREAM_TEXT, 0);
  bus.ecrire_string(text.data(), STREAM_TEXT);
  bus.end_stream();
  // A full chunk holds 4088 text bytes and its zero in the spare byte.
  Bytes expected = cat({word(2), word(20), word(4089), bytes_of(text.substr(0, 4088)), Bytes{0},
                        word(20), word(STREAM_TEXT - 4088 + 1), bytes_of(text.substr(4088)),
                        Bytes{0}, word(5)});
  // The first chunk announces 4089 bytes, 4088 of text and the zero; the second announces 913, the
  // remaining 912 and its zero. The final word 5 is the end code written by end_stream.
  EXPECT_EQ(sp.available(), expected);
  EXPECT_EQ(bus.string_out, 0);

  // An empty stream is one chunk of the zero byte alone.
  bus.begin_stream();
  bus.end_stream();
  EXPECT_EQ(sp.available(), cat({word(20), word(1), Bytes{0}, word(5)}));
}

TEST(Bus, RoundTripOverASocketPair) {
  Socket_Pair sp;
  BUS writer(sp.fd[0]);
  BUS reader(sp.fd[1]);
  // The whole sample, about 9 KB, is written before anything is read, so it has to fit in the
  // socket's kernel buffer. A much larger STREAM_TEXT would block here for good.
  write_sample(writer);
  read_sample(reader);
}

TEST(Bus, RoundTripThroughAFile) {
  Temp_Dir dir;
  std::string path = dir / "result.bin";
  WBUS out(path.c_str());
  ASSERT_EQ(out.valid, TRUE);
  write_sample(out);
  out.kill();
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  RBUS in(path.c_str());
  ASSERT_EQ(in.valid, TRUE);
  EXPECT_EQ(in.can_write(), FALSE);
  read_sample(in);
  in << MSG_TOV_OK;  // dropped: the file is read only
  in.flush();
  in.kill();
}

TEST(Bus, RoundTripThroughGzip) {
  Temp_Dir dir;
  // Neither the blank nor the leading dash may change what gzip does.
  std::string name = dir / "-f tov history";
  // The writer is given the name without its suffix and adds ".gz" itself; the reader below is
  // given the full file name.
  WCBUS out(name.c_str());
  write_sample(out);
  // The channel must be ended before the file is examined, since gzip can finish its output only
  // once its input is closed.
  out.kill();
  std::string compressed = slurp(name + ".gz");
  ASSERT_GE(compressed.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(compressed[0]), 0x1f);  // gzip magic
  EXPECT_EQ(static_cast<unsigned char>(compressed[1]), 0x8b);

  RCBUS in((name + ".gz").c_str());
  read_sample(in);
  in.kill();
}

// A history file whose gzip fails is not complete: it never takes its name.
TEST(Bus, AFailedGzipLeavesNoFileUnderTheName) {
  Temp_Dir dir;
  FILE* script = std::fopen((dir / "gzip").c_str(), "w");
  ASSERT_NE(script, nullptr);
  std::fputs("#!/bin/sh\ncat >/dev/null\nexit 1\n", script);
  std::fclose(script);
  ASSERT_EQ(chmod((dir / "gzip").c_str(), 0755), 0);
  const char* old = std::getenv("PATH");
  // Copied into a string, because the pointer from getenv may no longer be valid after setenv
  // changes the variable.
  const std::string kept = old != nullptr ? old : "";
  // The search path now holds only the test directory, so the script above is what runs under the
  // name gzip.
  setenv("PATH", dir.path().c_str(), 1);
  std::string name = dir / "history";
  WCBUS out(name.c_str());
  write_sample(out);
  out.kill();
  // The environment belongs to the whole process; later tests that compress need the real gzip
  // again.
  setenv("PATH", kept.c_str(), 1);
  EXPECT_NE(access((name + ".gz").c_str(), F_OK), 0);
}

TEST(Bus, AtomTagIsReadOnlyWhenUnknown) {
  Socket_Pair sp;
  BUS writer(sp.fd[0]);
  BUS reader(sp.fd[1]);
  writer.out_Atome("xyz");
  writer.out_Atome("");
  writer.flush();
  Messages m;
  reader >> m;
  EXPECT_EQ(m, MSG_TOV_Atome);
  // The tag has already been taken by the read above, so passing it in makes parse_Atome start at
  // the length. With MSG_TOV_UNKNOWN, as in the next line, it reads the tag itself.
  EXPECT_EQ(reader.parse_Atome(MSG_TOV_Atome), "xyz");
  EXPECT_EQ(reader.parse_Atome(MSG_TOV_UNKNOWN), "");
}

TEST(Bus, LinesAndBufferAccess) {
  Socket_Pair sp;
  BUS writer(sp.fd[0]);
  BUS reader(sp.fd[1]);
  writer << "% comment\n%more\nreal line\nabcdefghij" << "tail";
  writer.flush();
  char line[32];
  // Lines that start with a percent sign are skipped; the first other line is returned without its
  // newline.
  reader.next_line(sizeof line, line);
  EXPECT_STREQ(line, "real line");
  EXPECT_EQ(reader.read_line(4, line), 3);  // n - 1 bytes at most
  EXPECT_STREQ(line, "abc");
  const unsigned char* p = reader.in_buffer(2);
  // The pointer leads into the channel's input buffer, which has no terminator there, so the
  // length is given explicitly. The two bytes count as consumed: the next read starts at "f".
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), 2), "de");
  char buffer[8];
  // Asked for 5 bytes, it stores 5 plus a newline and a zero and returns 6, the zero not counted.
  // The target therefore needs two bytes more than the number asked for.
  EXPECT_EQ(reader.fill_buffer(buffer, 5), 6);
  EXPECT_EQ(std::string(buffer, 7), std::string("fghij\n\0", 7));
  // Only 4 bytes are left, so the result is short: "tail" and the added newline.
  EXPECT_EQ(reader.fill_buffer(buffer, 5), 5);
  EXPECT_STREQ(buffer, "tail\n");
}

TEST(Bus, WaitingForInput) {
  Socket_Pair sp;
  BUS reader(sp.fd[1]);
  EXPECT_EQ(reader.want_to_speak(0), FALSE);
  EXPECT_EQ(a_lire_timeout(sp.fd[1], 0), 0);
  ASSERT_EQ(write(sp.fd[0], "abcd", 4), 4);
  EXPECT_EQ(reader.want_to_speak(10), TRUE);
  // The result is the position of the ready descriptor in the argument list, counted from 1.
  EXPECT_EQ(a_lire(sp.fd[1]), 1);
  int other[2];
  ASSERT_EQ(pipe(other), 0);
  // The last descriptor in argument order that has something to read.
  EXPECT_EQ(a_lire(sp.fd[1], other[0]), 1);
  ASSERT_EQ(write(other[1], "x", 1), 1);
  EXPECT_EQ(a_lire(sp.fd[1], other[0]), 2);
  // The pipe stands at positions 1 and 3 and the socket at 2; all are readable, so 3 wins. In the
  // next call the entries of -1 are passed over and the socket at position 2 is the last.
  EXPECT_EQ(a_lire(other[0], sp.fd[1], other[0]), 3);
  EXPECT_EQ(a_lire(other[0], sp.fd[1], -1, -1), 2);
  // A readable stream beside the channel: the channel does not speak.
  FILE* stream = fdopen(other[0], "r");
  EXPECT_EQ(reader.want_to_speak(stream), FALSE);
  char c;
  // Reading the descriptor directly empties the pipe without putting anything into the stdio
  // buffer of the stream.
  ASSERT_EQ(read(other[0], &c, 1), 1);
  EXPECT_EQ(reader.want_to_speak(stream), TRUE);
  EXPECT_EQ(reader.want_to_speak(stream, static_cast<FILE*>(nullptr)), TRUE);
  // Buffered input answers at once.
  Messages m;
  // This takes the four bytes written at the start, which leaves the channel with nothing to read.
  reader >> m;
  ASSERT_EQ(write(other[1], "y", 1), 1);
  EXPECT_EQ(reader.want_to_speak(stream), FALSE);  // nothing buffered left, stream readable
  // Closing the stream also closes the read end of the pipe, so only the write end is closed by
  // hand.
  std::fclose(stream);
  close(other[1]);
}

TEST(Bus, ChangeVerbosity) {
  Socket_Pair sp;
  BUS bus(sp.fd[0]);
  BUS peer(sp.fd[1]);
  // Both answers are queued before the questions are asked: change_verbosity sends its request and
  // then waits for the reply, and no other thread could supply it.
  peer << MSG_ZQ_OK;
  out_SI(peer, 4);
  peer << MSG_ZQ_NIL;
  peer.flush();
  int level = 2;
  EXPECT_EQ(change_verbosity(bus, level), TRUE);
  // The level is replaced by the value in the reply, 4, while the request read below carries the
  // earlier value, 2.
  EXPECT_EQ(level, 4);
  Messages m;
  peer >> m;
  EXPECT_EQ(m, MSG_ZQ_ZQVERB);
  int sent = 0;
  in_SI(peer, sent);
  EXPECT_EQ(sent, 2);

  Log_Capture log;
  level = 3;
  EXPECT_EQ(change_verbosity(bus, level), FALSE);  // answered MSG_ZQ_NIL
  EXPECT_EQ(log.text(), "#C Warning: Unspecified error from Kestrix (verbosity) !\n");
}

TEST(Bus, ServerTimesAndInfo) {
  Socket_Pair sp;
  BUS bus(sp.fd[0]);
  BUS peer(sp.fd[1]);
  peer << 2.5f;
  peer.flush();
  // The total is kept for the whole process and other tests may have added to it, so only the
  // difference is checked.
  float before = delay_serveur();
  add_serveur(bus);
  EXPECT_FLOAT_EQ(delay_serveur() - before, 2.5f);

  Log_Capture log;
  bus.info();
  info(nullptr);
  // The float came as a tag and a value, 8 bytes, and all 8 have been consumed, so x_in equals
  // max_in. The end of the text comes from the call with a null channel.
  EXPECT_EQ(log.text(), "(p=-1)  Valid x_in=8 max_in=8 x_out=0 NO bus info");
}

TEST(Bus, ClientConnectsAndAnnouncesItself) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  struct sockaddr_in addr;
  std::memset(&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left at zero, so the system picks a free one; getsockname reads it back for the
  // client.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  ASSERT_EQ(listen(listener, 1), 0);

  // The connection completes through the listen backlog, so one thread can connect here and accept
  // later.
  BUS client(ntohs(addr.sin_port), "localhost");
  EXPECT_EQ(client.valid, TRUE);
  EXPECT_EQ(client._name, "serveur");
  EXPECT_EQ(client._machine, "localhost");
  int master_fd = accept(listener, nullptr, nullptr);
  ASSERT_GE(master_fd, 0);
  BUS master(master_fd);
  Messages m;
  master >> m;
  EXPECT_EQ(m, MSG_TOV_PID);
  // The process number follows its code as a plain word without a tag. Both arrive before the test
  // flushes the client, so the constructor has sent them itself.
  EXPECT_EQ(master.read_word(), static_cast<UI32>(getpid()));
  client << 9;
  client.flush();
  int v = 0;
  master >> v;
  EXPECT_EQ(v, 9);
  client.kill();
  master.kill();
  close(listener);
}

// ---------------------------------------------------------------------------
// Failures.

TEST(BusDeathTest, ClosedPeerEndsTheRunWithASocketError) {
  Log_Capture log;
  // The block runs in a child process. Its final _exit(0) is reached only when the read raises no
  // error, and the expected status 3 then fails the test.
  EXPECT_EXIT(
      {
        int fd[2];
        socketpair(AF_UNIX, SOCK_STREAM, 0, fd);
        close(fd[0]);
        BUS bus(fd[1]);
        Messages m;
        bus >> m;
        _exit(0);
      },
      ExitedWithCode(3), "");
  EXPECT_NE(log.text().find("#error (fatal): socket error with  on local\n"), std::string::npos)
      << log.text();
}

TEST(BusDeathTest, WritingToAClosedPeerIsAnErrorNotASignal) {
  struct Case {
    const char* name;
    bool use_pipe;
  } cases[] = {{"socket", false}, {"pipe", true}};
  // MSG_NOSIGNAL works only in calls on sockets, so a pipe needs another way to keep the signal
  // from ending the process; both kinds are tried.
  for (const Case& c : cases) {
    Log_Capture log;
    // Under the default disposition an unprotected write would kill the child by SIGPIPE.
    // ExitedWithCode accepts only a normal exit, so that would be reported as a failure.
    EXPECT_EXIT(
        {
          signal(SIGPIPE, SIG_DFL);
          int fd[2];
          if (c.use_pipe)
            (void)!pipe(fd);
          else
            socketpair(AF_UNIX, SOCK_STREAM, 0, fd);
          close(fd[0]);
          BUS bus(fd[1]);
          bus << 1;
          bus.flush();
          _exit(0);
        },
        ExitedWithCode(3), "write: ")
        << c.name;
    EXPECT_NE(log.text().find("#error (fatal): Error I/O (write)\n"), std::string::npos) << c.name;
  }
}

// The text stream over a channel (the preparation target of the command
// loop): a peer that has closed makes the writes fail, and the process
// goes on under the default SIGPIPE disposition.
TEST(BusDeathTest, TheTextStreamOfAClosedPeerFailsWithoutASignal) {
  // Status 7 means that the flush failed and the stream's error flag was set. The flush is needed
  // because fputs may do no more than fill the stream's buffer.
  EXPECT_EXIT(
      {
        signal(SIGPIPE, SIG_DFL);
        int fd[2];
        socketpair(AF_UNIX, SOCK_STREAM, 0, fd);
        close(fd[0]);
        BUS bus(fd[1]);
        FILE* f = bus.wsocket_file();
        std::fputs("data for nobody\n", f);
        const bool failed = std::fflush(f) != 0 && std::ferror(f) != 0;
        std::fclose(f);
        _exit(failed ? 7 : 1);
      },
      ExitedWithCode(7), "");
}

TEST(BusDeathTest, ConnectionFailures) {
  Log_Capture log;
  // Nothing listens on this port.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in addr;
  std::memset(&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Bound but never listening, the socket keeps the port from being taken by another process while
  // connections to it are refused.
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  int port = ntohs(addr.sin_port);
  EXPECT_EXIT(BUS(port, "127.0.0.1"), ExitedWithCode(3), "connecting stream socket \\(2\\)");
  close(s);
  // 70000 is above 65535, the highest port number.
  EXPECT_EXIT(BUS(70000, "127.0.0.1"), ExitedWithCode(3), "");
  // The .invalid domain is reserved and never resolves. This failure has exit status 2, unlike the
  // connection failures above.
  EXPECT_EXIT(BUS(5000, "no-such-host.invalid"), ExitedWithCode(2), "gethostbyname");
  EXPECT_NE(log.text().find("#error (fatal): socket error\n"), std::string::npos);
}

// On the wire both kinds of integer are a tag and one word, so only the check of the tag keeps one
// from being taken for the other.
TEST(BusDeathTest, SiblingIntWithAnotherTagIsFatal) {
  Socket_Pair sp;
  BUS peer(sp.fd[1]);
  peer << 5;  // MSG_TOV_int, not MSG_ZQ_int
  peer.flush();
  EXPECT_EXIT(
      {
        BUS bus(sp.fd[0]);
        int v;
        in_SI(bus, v);
        _exit(0);
      },
      ExitedWithCode(3), "");
}

TEST(Bus, FailedFileChannelStaysClosed) {
  Log_Capture log;
  Temp_Dir dir;
  std::string path = dir / "no/such/dir";
  WBUS out(path.c_str());
  EXPECT_EQ(out.valid, FALSE);
  EXPECT_EQ(out.get_fd(), -1);  // never descriptor 0
  out << 1;
  out.flush();  // dropped
  EXPECT_EQ(out.x_out, 0);
  RBUS in(path.c_str());
  EXPECT_EQ(in.valid, FALSE);
  EXPECT_EQ(in.get_fd(), -1);
  // The writer reports twice, first the missing parent directory and then the file, and the reader
  // once.
  EXPECT_EQ(log.text(), "Error: Cannot open the directory " + dir / "no/such" +
                            ": No such file or directory\nError: Can't open " + path + " !\nError: Can't open " +
                            path + " !\n");

  // Unlike a write, which is dropped, a read from a closed channel is fatal; library mode makes it
  // an exception that the test can catch.
  Tov_set_library_mode(true);
  Messages m;
  try {
    in >> m;
    ADD_FAILURE() << "read from a closed channel";
  } catch (const Tov_Fatal_Error& e) {
    EXPECT_STREQ(e.what(), "Try to read on invalid socket !\n");
  }
  Tov_set_library_mode(false);
}

// Values that a peer sends are checked before they size or index anything;
// in library mode the error reaches the caller and the process goes on.
TEST(Bus, PeerValuesAreBounded) {
  Log_Capture log;
  Tov_set_library_mode(true);
  // The bytes go straight to the socket, so that a count can disagree with what follows it. The
  // lengths are read as signed: 0x80000000 becomes -2147483648, which a test against the upper
  // limit alone would let through.
  struct Case {
    const char* name;
    Bytes wire;
    std::function<void(BUS&)> read;
    const char* error;
  } cases[] = {
      {"negative symbol length", cat({word(56), word(0xffffffff)}),
       [](BUS& b) { b.parse_Atome(MSG_TOV_UNKNOWN); },
       "Symbol of -1 bytes on the channel (limit 268435456)\n"},
      {"huge symbol length", cat({word(56), word(0x7fffffff)}),
       [](BUS& b) { b.parse_Atome(MSG_TOV_UNKNOWN); },
       "Symbol of 2147483647 bytes on the channel (limit 268435456)\n"},
      {"index count above the room", cat({word(42), word(5)}),
       [](BUS& b) {
         UI16 room[4];
         b.receive(room, 4);
       },
       "Index array of 5 values on the channel (room for 4)\n"},
      {"negative index count", cat({word(42), word(0x80000000)}),
       [](BUS& b) {
         UI16 room[4];
         b.receive(room, 4);
       },
       "Index array of -2147483648 values on the channel (room for 4)\n"},
      {"buffer access past the input", bytes_of("abc"),
       [](BUS& b) { b.in_buffer(4); }, "Channel input: 4 bytes asked, 3 buffered\n"},
  };
  for (Case& c : cases) {
    // A new pair for each case, so that bytes left unread after one error cannot reach the next.
    Socket_Pair sp;
    ASSERT_EQ(write(sp.fd[0], c.wire.data(), c.wire.size()), static_cast<ssize_t>(c.wire.size()));
    BUS reader(sp.fd[1]);
    try {
      c.read(reader);
      ADD_FAILURE() << c.name;
    } catch (const Tov_Fatal_Error& e) {
      EXPECT_STREQ(e.what(), c.error) << c.name;
    }
  }
  Tov_set_library_mode(false);
}

TEST(Bus, MissingCompressedFileIsReported) {
  Log_Capture log;
  Temp_Dir dir;
  Tov_set_library_mode(true);
  std::string name = dir / "absent.gz";
  try {
    // The error comes out of the constructor, so no channel exists afterwards and there is nothing
    // to end.
    RCBUS in(name.c_str());
    ADD_FAILURE() << "opened a missing file";
  } catch (const Tov_Fatal_Error& e) {
    EXPECT_EQ(std::string(e.what()), "Can't popen (r) gzip -cd -- " + name + "\n");
  }
  Tov_set_library_mode(false);
}

TEST(Bus, ChannelErrorsCarryOnlyANewlineInHostSyntax) {
  Log_Capture log;
  Tov_set_library_mode(true);
  for (Boolean tesk : {FALSE, TRUE}) {
    want_Tesk_syntax = tesk;
    Socket_Pair sp;
    close(sp.fd[0]);
    sp.fd[0] = -1;
    BUS reader(sp.fd[1]);
    try {
      reader.read_word();
      ADD_FAILURE() << "read past the end";
    } catch (const Tov_Fatal_Error& e) {
      EXPECT_STREQ(e.what(), tesk ? "\n" : "socket error with  on local\n");
    }
  }
  // The loop ends with the flag set, so it is cleared here for the tests that follow.
  want_Tesk_syntax = FALSE;
  Tov_set_library_mode(false);
}
