// The channel forms of the polynomials (over a socket pair) and their text
// forms on every printer.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "admin/bus.h"
#include "channel_pair.h"
#include "poly_support.h"

namespace {

// Bytes as the channel carries them: 32-bit words and 16-bit values, big
// endian.
struct Wire {
  // Filled in call order: w() and h() append and return the object, so words and 16-bit values can
  // be chained as they follow on the channel.
  std::vector<unsigned char> bytes;
  // Most significant byte first: 14 is appended as 0, 0, 0, 14.
  Wire& w(std::initializer_list<UI32> ws) {
    for (UI32 v : ws)
      for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(v >> shift));
    return *this;
  }
  // Two bytes a value, the high one first; bits above the sixteenth are lost. 0x8000 gives 128, 0.
  Wire& h(std::initializer_list<unsigned> hs) {
    for (unsigned v : hs) bytes.insert(bytes.end(), {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)});
    return *this;
  }
};

// Joins the polynomial fixture to a connected writer_ and reader_. A test writes on one end and
// either takes the raw bytes with sent() or decodes them from the other; with send() it can also
// supply layouts put together by hand.
class Channel_Test : public Channel_Pair<Poly_Test> {
 protected:
  std::vector<unsigned char> sent() { return sent_bytes(); }
  // Flushed at once, because the test reads on the same thread and would wait for bytes left in
  // the buffer.
  void send(const Wire& wire) {
    writer_->ecrirec(wire.bytes.data(), static_cast<int>(wire.bytes.size()));
    writer_->flush();
  }
  Poly read_back() {
    // The first message is read here and handed over, since the reading function takes it as an
    // argument to know what follows.
    Messages m;
    *reader_ >> m;
    return read_DMP__BigDexp__VGF(*reader_, m);
  }
};

TEST_F(Channel_Test, ProtocolFormRoundTrips) {
  for (unsigned primes : {1u, 2u}) {
    configure(primes, 3);
    for (int round = 0; round < 5; ++round) {
      Poly p = random_poly(30, 10);
      out_protocol_DMP__BigDexp__VGF(*writer_, p, FALSE);
      writer_->flush();
      EXPECT_POLY_EQ(read_back(), p);
    }
    List l = list_of({random_poly(4, 3), nullptr, P("x2-1")});
    out_protocol_List_DMP__BigDexp__VGF(*writer_, l, FALSE);
    writer_->flush();
    Messages begin;
    *reader_ >> begin;
    // The list readers take no message argument, so the opening message is consumed here first.
    EXPECT_EQ(begin, MSG_TOV_Begin);
    List back = read_List_DMP__BigDexp__VGF(*reader_);
    ASSERT_EQ(size_List_DMP__BigDexp__VGF(back), 3);
    for (List a = l, b = back; a != nullptr; a = a->_rest, b = b->_rest) EXPECT_POLY_EQ(b->_first, a->_first);

    List_List_DMP__BigDexp__VGF ll = cons_List_List_DMP__BigDexp__VGF(l, cons_List_List_DMP__BigDexp__VGF(nullptr, nullptr));
    out_protocol_List_List_DMP__BigDexp__VGF(*writer_, ll, FALSE);
    writer_->flush();
    *reader_ >> begin;
    List_List_DMP__BigDexp__VGF lback = read_List_List_DMP__BigDexp__VGF(*reader_);
    ASSERT_EQ(size_List_List_DMP__BigDexp__VGF(lback), 2);
    EXPECT_EQ(size_List_DMP__BigDexp__VGF(lback->_first), 3);
    // An empty inner list must come back as an element, not be dropped.
    EXPECT_EQ(lback->_rest->_first, nullptr);
  }
}

TEST_F(Channel_Test, WordLayouts) {
  // Negative coefficients travel as residues: -2 is sent as p0 - 2.
  const UI32 p0 = VGF::_prime[0];
  out_DMP__BigDexp__VGF(*writer_, nullptr);
  out_protocol_DMP__BigDexp__VGF(*writer_, nullptr, FALSE);
  EXPECT_EQ(sent(), Wire().w({8, 123, 8}).bytes);
  // One term: tagged 14 only.  Exponents x0 first.
  out_DMP__BigDexp__VGF(*writer_, P("-2*x0*x2^3"));
  EXPECT_EQ(sent(), Wire().w({14, 1, p0 - 2}).h({1, 0, 3}).bytes);
  out_protocol_DMP__BigDexp__VGF(*writer_, P("x1+4"), FALSE);
  // Two terms: the first opens with 11 and the last with 14, each with its own exponents, (0,1,0)
  // and (0,0,0).
  EXPECT_EQ(sent(), Wire().w({123, 11, 171, 1, 1, 12}).h({0, 1, 0}).w({14, 171, 1, 4, 12}).h({0, 0, 0}).bytes);
  // The flag leaves the last variable out.
  out_protocol_DMP__BigDexp__VGF(*writer_, P("x1"), TRUE);
  EXPECT_EQ(sent(), Wire().w({123, 14, 171, 1, 1, 12}).h({0, 1}).bytes);
  out_domain_protocol_DMP__BigDexp__VGF(*writer_);
  EXPECT_EQ(sent(), Wire().w({13, 3, 172, 1, p0, 173, 0}).bytes);
}

TEST_F(Channel_Test, ReadingZeroMergeAndBadCounts) {
  send(Wire().w({8}));
  EXPECT_EQ(read_back(), nullptr);
  send(Wire().w({123, 8}));
  EXPECT_EQ(read_back(), nullptr);
  // Terms sent in increasing order are merged, the equal monomials added.
  send(Wire()
           .w({123, 11, 171, 1, 5, 12})
           .h({0, 1, 0})
           .w({11, 171, 1, 7, 12})
           .h({2, 0, 0})
           .w({14, 171, 1, 1, 12})
           .h({0, 1, 0}));
  // 5*x1 and 1*x1 add up to 6*x1, and 7*x0^2, sent between them, moves to the front.
  EXPECT_POLY_EQ(read_back(), P("7*x0^2+6*x1"));
  // Without merge mode the terms are taken as they come, sorted by the sender.
  send(Wire().w({11, 171, 1, 7, 12}).h({2, 0, 0}).w({14, 171, 1, 3, 12}).h({0, 0, 0}));
  EXPECT_POLY_EQ(read_back(), P("7*x0^2+3"));
  // A zero first coefficient: the whole polynomial is dropped.
  send(Wire().w({14, 171, 1, 0, 12}).h({1, 0, 0}));
  EXPECT_EQ(read_back(), nullptr);
  send(Wire().w({14, 171, 2, 1, 2, 12}).h({0, 0, 0}));
  EXPECT_EQ(fatal_of([&] { read_back(); }), "Can't read a 2-vector (should be 1)\n");
}

TEST_F(Channel_Test, ExponentsBeyondTheLimitAreRefused) {
  // 0x8000 is 32768, one above the limit; the message counts variables from 1, so x0 is variable
  // 1.
  send(Wire().w({14, 171, 1, 3, 12}).h({0x8000, 0, 0}));
  EXPECT_EQ(fatal_of([&] { read_back(); }), "Exponent 32768 of variable 1 is too large (at most 32767)\n");
}

// ---------------------------------------------------------------------------
// Text forms.

class Text_Test : public Poly_Test {
 protected:
  // The printer settings are globals. lisp_file and Lib may still point to a memory stream local
  // to the finished test, so they are reset before the base class does its own cleanup.
  void TearDown() override {
    print_coef_DMP__BigDexp__VGF(TRUE);
    want_raw_output = want_Tesk_output = want_rational_output = FALSE;
    lisp_file = stdout;
    Lib = Lib_Print();
    Poly_Test::TearDown();
  }
  template <class Pr, class F>
  static std::string on_stream(F f) {
    Memory_Stream m;
    f(Pr(m.file()), m.file());
    return m.text();
  }
};

TEST_F(Text_Test, EveryPrinterOnASmallPolynomial) {
  Poly p = P("3*x0^2*x1-x1+5");
  const std::string minus_one = std::to_string(VGF::_prime[0] - 1);
  struct Case {
    const char* name;
    // Run in the loop, not while the table is built, so the flags a case sets act on its own
    // output only.
    std::function<std::string()> text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"fortran", [&] { return fortran_of(p); }, "3*x0^2*x1+" + minus_one + "*x1+5"},
      {"fortran zero", [&] { return fortran_of(nullptr); }, "0"},
      {"fortran no coefficients",
       [&] {
         print_coef_DMP__BigDexp__VGF(FALSE);
         return fortran_of(p);
       },
       "x0^2*x1+x1+?"},
      {"fortran raw",
       [&] {
         print_coef_DMP__BigDexp__VGF(FALSE);
         // Raw output prints the coefficients despite the FALSE above, yet the constant term
         // remains a question mark.
         want_raw_output = TRUE;
         return fortran_of(p);
       },
       "3*x0^2*x1+" + minus_one + "*x1+?"},
      {"fortran host", [&] {
         want_Tesk_output = TRUE;
         return fortran_of(P("x0+1"));
       },
       "1*x0+1"},
      {"pseudo rational",
       [&] { return fortran_text([&](Fortran_Print pr) { pseudo_rational_fortran(pr, P("x0+2"), cVGF(1)); }); },
       "1*x0+2"},
      {"vardo",
       [&] {
         Memory_Stream m;
         Vardo_Print(m.file()) << p;
         return m.text();
       },
       "{3a2b," + minus_one + "b,5}"},
      {"tex",
       [&] {
         Memory_Stream m;
         Tex_Print t;
         t.output_tex = m.file();
         // Only the leading monomial is written, without its coefficient 3, and dots stand for the
         // rest.
         t << p << static_cast<Poly>(nullptr);
         return m.text();
       },
       "$x0^{2}\\,x1 + ...$$0$"},
      {"lisp",
       [&] {
         Memory_Stream m;
         lisp_file = m.file();
         Lisp << p << " " << static_cast<Poly>(nullptr);
         return m.text();
       },
       "(#(3 2 1 0 ) #(" + minus_one + " 0 1 0 ) #(5 0 0 0 )) NIL"},
      {"pretty", [&] { return pretty_line([&] { Pretty << p; }); }, "<3>x0 x1 + - x1 + <5>"},
      {"pretty list", [&] { return pretty_line([&] { Pretty << list_of({P("x0"), nullptr}); }); }, "[x0 ,0]"},
      {"fortran list", [&] { return fortran_text([&](Fortran_Print pr) { pr << list_of({P("x0"), P("2")}); }); },
       "[x0,2]"},
      {"ntl",
       [&] {
         Memory_Stream m;
         // NTL_DMP__BigDexp__VGF takes no printer and writes on the global Fortran, so that is
         // redirected and then restored.
         Fortran_Print saved = Fortran;
         Fortran.attach(m.file());
         // Coefficients are listed by total degree from 0: 5, the residue of -1 for x1, 0 for
         // degree 2, and 3 for x0^2*x1.
         NTL_DMP__BigDexp__VGF(p);
         NTL_DMP__BigDexp__VGF(nullptr);
         Fortran = saved;
         return m.text();
       },
       "[ 5 " + minus_one + " 0 3]\n[ 0]\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text(), c.expected) << c.name;
    print_coef_DMP__BigDexp__VGF(TRUE);
    want_raw_output = want_Tesk_output = FALSE;
  }
  // The call returns the previous setting, hence TRUE and then FALSE.
  EXPECT_EQ(print_coef_DMP__BigDexp__VGF(FALSE), TRUE);
  EXPECT_EQ(print_coef_DMP__BigDexp__VGF(TRUE), FALSE);
}

TEST_F(Text_Test, LispFormInTwoVariables) {
  set_vars(2);
  Memory_Stream m;
  lisp_file = m.file();
  Lisp << P("2*x0*x1^2");
  EXPECT_EQ(m.text(), "(#(2 1 2 ))");
}

TEST_F(Text_Test, PreparationForTheExternalSolver) {
  set_vars(2);
  Memory_Stream m;
  Lib = Lib_Print(m.file());
  // The leading monomials x1^2 and x0 leave x1 and 1 as the base of the quotient, so the dimension
  // is 2. On that base the rest of x1^2-1 is [0,-1] and that of x0-x1 is [-1], with no trailing
  // zero.
  Preparation(list_of({P("x1^2-1"), P("x0-x1")}));
  const std::string r = "<" + std::to_string(VGF::_prime[0] - 1) + ">";
  EXPECT_EQ(m.text(),
            "% nombre de variables:\n2\n% dimension:\n2\n% base du quotient (a lire a l'envers)\n0 1 \n0 0 \n"
            "% nombre de polynomes dans la base de groebner:\n2\n% format base\n%  coef\n%  exposant\n%  vecteur\n" +
                r + "\n0 2 \n[0," + r + "]\n" + r + "\n1 0 \n[" + r + "]\n");
}

TEST_F(Text_Test, InstanceNamesFillAFormat) {
  char small[12];
  const std::string format = "<%s,%s> and more";
  fill_DMP__BigDexp__VGF(small, format.c_str());
  // Eleven characters and the terminating zero fill the 12 bytes; the rest is cut.
  EXPECT_STREQ(small, "<BigDexp,VG");
  char room[64];
  fill_DMP__BigLexp__VGF(room, "%s over %s");
  EXPECT_STREQ(room, "BigLexp over VGF");
}

}  // namespace
