// The bytes that coefficients, monomials and lists put on the word channel.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <initializer_list>
#include <vector>

#include "admin/bus.h"
#include "kernel_support.h"
#include "list_fixtures.h"
#include "src/kernel/BigDexp.h"
#include "src/kernel/vgf.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Each word becomes four bytes, highest first, whatever the byte order of the machine: 0x01020304
// gives 1, 2, 3, 4.
Bytes words(std::initializer_list<UI32> ws) {
  Bytes b;
  for (UI32 w : ws)
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(w >> shift));
  return b;
}
Bytes halves(std::initializer_list<UI16> hs) {
  Bytes b;
  for (UI16 h : hs) b.insert(b.end(), {static_cast<unsigned char>(h >> 8), static_cast<unsigned char>(h)});
  return b;
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

// A channel on one end of a socket pair; the other end is read and written
// with plain system calls.
class Wire_Test : public Kernel_Test {
 protected:
  void SetUp() override {
    Kernel_Test::SetUp();
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd_), 0);
    bus_ = new BUS(fd_[0]);
    want_offset_primes = 0;
  }
  void TearDown() override {
    // The channel goes before its descriptor is closed.
    delete bus_;
    close(fd_[0]);
    close(fd_[1]);
    want_offset_primes = 0;
    Kernel_Test::TearDown();
  }
  Bytes sent() {
    // Output waits in the channel's buffer until it is flushed, so without this the peer's end
    // could look empty.
    bus_->flush();
    Bytes out;
    unsigned char buffer[8192];
    for (;;) {
      struct pollfd p = {fd_[1], POLLIN, 0};
      // A zero timeout ends the loop once nothing is waiting; a plain read would block there.
      if (poll(&p, 1, 0) <= 0) break;
      const ssize_t n = read(fd_[1], buffer, sizeof buffer);
      if (n <= 0) break;
      out.insert(out.end(), buffer, buffer + n);
    }
    return out;
  }
  // Writer and reader are the same thread, so the bytes must fit in the socket buffer.
  void feed(const Bytes& b) { ASSERT_EQ(write(fd_[1], b.data(), b.size()), static_cast<ssize_t>(b.size())); }

  int fd_[2] = {-1, -1};
  BUS* bus_ = nullptr;
};

TEST_F(Wire_Test, Coefficients) {
  const Rep_VGF primes[2] = {4294967291u, 4294967279u};
  set_VGF(2, primes);
  const UI32 r[2] = {0x01020304u, 0xA0B0C0D0u};
  const VGF a = pretend_block_VGF(r, 2);
  out_VGF(*bus_, a);
  // The plain form is the count and the residues; the protocol form puts the code 171 in front.
  EXPECT_EQ(sent(), words({2, 0x01020304u, 0xA0B0C0D0u}));
  out_protocol_VGF(*bus_, a);
  EXPECT_EQ(sent(), words({171, 2, 0x01020304u, 0xA0B0C0D0u}));
  want_offset_primes = 3;
  out_domain_protocol_VGF(*bus_, 0);
  // The domain message carries the primes after their count, then the code 173 with the current
  // offset.
  EXPECT_EQ(sent(), words({172, 2, 4294967291u, 4294967279u, 173, 3}));
}

TEST_F(Wire_Test, ReadingCoefficients) {
  set_VGF(2);
  feed(words({2, 7, VGF::_prime[1] + 2u, 3}));
  VGF a;
  // The count is read by the caller and passed on; LIRE_VGF reads only the residues.
  const int m = static_cast<int>(bus_->read_word());
  LIRE_VGF(*bus_, a, m);
  EXPECT_EQ(a._rep[0], 7u);
  EXPECT_EQ(a._rep[1], 2u);  // reduced
  // A count other than size_of_vectors is fatal, since the residues would not match the primes.
  EXPECT_EQ(fatal_of([&] { LIRE_VGF(*bus_, a, 3); }), "Can't read a 3-vector (should be 2)\n");
}

TEST_F(Wire_Test, Monomials) {
  init_BigDexp();
  set_nb_var_BigDexp(3);
  std::vector<Order_Word> e(TOV_MONOMIAL_WORDS, 0);
  ranger_BigDexp(e.data(), 1, 0);
  ranger_BigDexp(e.data(), 0x0203, 1);
  ranger_BigDexp(e.data(), 5, 2);
  out_BigDexp(*bus_, e.data());
  EXPECT_EQ(sent(), halves({1, 0x0203, 5}));
  out_protocol_BigDexp(*bus_, e.data(), FALSE);
  out_protocol_BigDexp(*bus_, e.data(), TRUE);
  // The flag TRUE leaves out the last exponent, here the 5.
  EXPECT_EQ(sent(), cat({words({12}), halves({1, 0x0203, 5}), words({12}), halves({1, 0x0203})}));
  out_domain_protocol_BigDexp(*bus_);
  EXPECT_EQ(sent(), words({13, 3}));

  // With no global list the names come from the array, and variables without an entry there fall
  // back to letters, here b and c.
  global_List_variables = nullptr;
  Liste_variables_BigDexp[0] = const_cast<char*>("xy");
  out_liste_BigDexp(*bus_);
  // The array is global and would otherwise keep the test's name.
  Liste_variables_BigDexp[0] = nullptr;
  EXPECT_EQ(sent(),
            cat({words({13, 3, 170, 56, 2}), Bytes{'x', 'y'}, words({56, 1}), Bytes{'b'}, words({56, 1}), Bytes{'c'}}));
}

TEST_F(Wire_Test, Lists) {
  const List_int l = cons_List_int(5, cons_List_int(-1, nullptr));
  out_List_int(*bus_, l);
  EXPECT_EQ(sent(), words({6, 16, 5, 16, 0xFFFFFFFFu, 7}));
  out_protocol_List_int(*bus_, l, TRUE);
  // The flag TRUE negates the numbers: 5 becomes 0xFFFFFFFB, and -1 becomes 1.
  EXPECT_EQ(sent(), words({6, 16, 0xFFFFFFFBu, 16, 1, 7}));
  // The inner lists are written with the flag false.
  out_protocol_List_List_int(*bus_, cons_List_List_int(l, cons_List_List_int(nullptr, nullptr)), TRUE);
  // The empty inner list still has its own 6 and 7, and the 5 keeps its sign although the outer
  // flag is TRUE.
  EXPECT_EQ(sent(), words({6, 6, 16, 5, 16, 0xFFFFFFFFu, 7, 6, 7, 7}));
  out_List_List_int(*bus_, nullptr);
  EXPECT_EQ(sent(), words({6, 7}));
}

}  // namespace
