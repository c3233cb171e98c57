// A master on the loopback interface drives the server program as its
// socket client: the server announces itself, then answers commands; a
// code it does not know gets the unknown-message line and the loop goes on.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "../admin/capture.h"
#include "../kernel/poly_support.h"
#include "loop_support.h"
#include "src/kernel/hilbert.h"

namespace {

// Plays the master's side: SetUp starts the server and accepts its connection, the reply helpers
// take words off bus_ in the order they were sent, and finish collects the exit status. A helper
// that reads too few or too many words shifts every later reply.
class Loop_Master : public Poly_Test {
 protected:
  void SetUp() override {
    Poly_Test::SetUp();
    configure(1, 5);
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Listening starts before the fork, so the child's connect finds a queue even if it comes
    // before accept.
    ASSERT_EQ(listen(listener_, 1), 0);
    socklen_t len = sizeof a;
    // The port was left at 0 in the bind, so the system picked a free one; it is read back here
    // for the child's command line.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    const std::string port = std::to_string(ntohs(a.sin_port));
    const std::string out = dir_ / "serveur.out";
    child_ = fork();
    if (child_ == 0) {
      // The child leaves through _exit, which skips the exit handlers and stdio buffers copied
      // from the test process. Status 121 means the redirection failed, 122 that the program could
      // not be started.
      if (std::freopen(out.c_str(), "w", stdout) == nullptr) _exit(121);
      dup2(fileno(stdout), 2);
      execl(SERVEUR_PATH, SERVEUR_PATH, "127.0.0.1", port.c_str(), static_cast<char*>(nullptr));
      _exit(122);
    }
    pollfd p = {listener_, POLLIN, 0};
    // The wait is bounded to 20 seconds, since accept alone would block forever on a server that
    // never connects.
    ASSERT_EQ(poll(&p, 1, 20000), 1) << "the server did not connect";
    fd_ = accept(listener_, nullptr, nullptr);
    ASSERT_GE(fd_, 0);
    bus_ = new BUS(fd_);
  }
  void TearDown() override {
    delete bus_;
    if (fd_ >= 0) close(fd_);
    close(listener_);
    // A failed fork leaves -1, and kill(-1) would signal every process it may reach. A reaped id
    // may already belong to another process.
    if (child_ > 0 && !reaped_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    Poly_Test::TearDown();
  }
  void send_word(UI32 w) { bus_->ecrirei(&w, 4); }
  void command(Messages m) { *bus_ << m; }
  UI32 reply_word() {
    // Pending commands must go out before the blocking read, or both sides would wait. reply_float
    // and reply_int don't flush, so their callers do.
    bus_->flush();
    return bus_->read_word();
  }
  // A reply polynomial: per term its code, the residue count and the
  // residues, then one 16-bit exponent per variable.
  Poly reply_polynomial(UI32 m) {
    Poly r = nullptr;
    // The caller has already read the first code, m. NIL at once gives the zero polynomial, a null
    // pointer; LAST_GDMP ends the loop only after its own term is read.
    while (m != static_cast<UI32>(MSG_TOV_NIL)) {
      EXPECT_EQ(bus_->read_word(), 1u) << "one residue per coefficient";
      const VGF c = pretend_VGF(bus_->read_word());
      // Room for 16 exponents bounds the variables; with 5, 10 bytes are read.
      UI16 h[16];
      bus_->lires(h, 2 * Dexp::Ord::n());
      Order_Word e[TOV_MONOMIAL_WORDS];
      Dexp::Ord::null(e);
      for (int j = 0; j < Dexp::Ord::n(); ++j) Dexp::Ord::ranger(e, h[j], j);
      r = add_DMP__BigDexp__VGF_dd(r, monom_DMP__BigDexp__VGF(e, c));
      if (m == static_cast<UI32>(MSG_TOV_LAST_GDMP)) break;
      m = bus_->read_word();
    }
    return r;
  }
  List reply_list() {
    EXPECT_EQ(reply_word(), static_cast<UI32>(MSG_TOV_Begin));
    List r = nullptr;
    List* tail = &r;
    for (UI32 m = bus_->read_word(); m != static_cast<UI32>(MSG_TOV_End); m = bus_->read_word()) {
      *tail = cons_List_DMP__BigDexp__VGF(reply_polynomial(m), nullptr);
      tail = &(*tail)->_rest;
    }
    return r;
  }
  float reply_float() {
    float f = -1;
    *bus_ >> f;
    return f;
  }
  int reply_int() {
    int v = -1;
    *bus_ >> v;
    return v;
  }
  // The exit status of the server; its output in `out`.
  int finish(std::string& out) {
    int status = 0;
    waitpid(child_, &status, 0);
    reaped_ = true;
    out = slurp(dir_ / "serveur.out");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  Temp_Dir dir_;
  int listener_ = -1, fd_ = -1;
  pid_t child_ = -1;
  bool reaped_ = false;
  BUS* bus_ = nullptr;
};

TEST_F(Loop_Master, DrivesTheServerFromItsAnnouncementToQuit) {
  // The announcement: the PID code and the server's process id.
  ASSERT_EQ(reply_word(), static_cast<UI32>(MSG_TOV_PID));
  // execl keeps the process id that fork returned.
  EXPECT_EQ(reply_word(), static_cast<UI32>(child_));

  // LOOPBACK answers SYNC only; garbage codes in between change nothing.
  command(MSG_TOV_LOOPBACK);
  // This word is LOOPBACK's argument and gets no answer; 200 and 2 are then read as commands.
  send_word(12345);
  send_word(200);
  send_word(2);
  command(MSG_TOV_LOOPBACK);
  send_word(MSG_TOV_SYNC);
  EXPECT_EQ(reply_word(), static_cast<UI32>(MSG_TOV_SYNC));

  command(MSG_TOV_set_nb_var);
  send_word(5);
  command(MSG_TOV_CYCLIC);
  send_word(5);
  List cyclic = reply_list();
  List expected = cyclic_List_DMP__BigDexp__VGF(5, FALSE);
  EXPECT_EQ(texts(cyclic), texts(expected));
  kill_all_List_DMP__BigDexp__VGF(expected);

  command(MSG_TOV_GROEBNER);
  *bus_ << 0;
  out_protocol_List_DMP__BigDexp__VGF(*bus_, cyclic, FALSE);
  List basis = reply_list();
  EXPECT_GE(reply_float(), 0.0f);
  EXPECT_EQ(reply_int(), 70);
  const auto ref = loop_test::reference("cyclic5");
  EXPECT_EQ(loop_test::monic_set(texts(basis), loop_test::kServerPrime),
            loop_test::monic_set(ref.basis, loop_test::kServerPrime));
  kill_all_List_DMP__BigDexp__VGF(basis);
  kill_all_List_DMP__BigDexp__VGF(cyclic);

  // The Hilbert series of that basis: dimension 0, degree 70.
  command(MSG_TOV_FN_HILBERT);
  *bus_ << 0;
  bus_->flush();
  EXPECT_EQ(reply_int(), 0);
  EXPECT_EQ(reply_int(), 70);
  // Terms are read only to bring the channel to the time that follows.
  for (UI32 m = bus_->read_word(); m != static_cast<UI32>(MSG_TOV_NIL); m = bus_->read_word()) {
    bus_->read_word();  // the degree
    reply_int();        // the coefficient
    if (m == static_cast<UI32>(MSG_TOV_LAST_SUP)) break;
  }
  EXPECT_GE(reply_float(), 0.0f);

  command(MSG_TOV_QUIT);
  bus_->flush();
  std::string out;
  EXPECT_EQ(finish(out), 0) << out;
  EXPECT_NE(out.find("unknown msg 200 "), std::string::npos) << out;
  EXPECT_NE(out.find("unknown msg 2 MSG_TOV_INIT"), std::string::npos) << out;
}

}  // namespace
