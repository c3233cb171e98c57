// Commands of the command loop run in this process over a socket pair:
// the peer's end writes commands and reads the replies.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../kernel/channel_pair.h"
#include "../server/server_support.h"
#include "admin/options.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/server/command_loop.h"

namespace {

class Loop_Commands : public Channel_Pair<Server_Test> {
 protected:
  void SetUp() override {
    Channel_Pair<Server_Test>::SetUp();
    init_SUCRE__DMP__BigDexp__VGF();
    set_SUCRE__DMP__BigDexp__VGF(3);
    loop_file_directory = dir_.path();
    loop_connect_hosts = "localhost,127.0.0.1,::1";
  }
  void TearDown() override {
    want_verbose_remote = FALSE;
    file_to_parse.close();
    for (List* slot : {&memo_last_Groebner, &last_lpol, &memo_list_reduc, &memo_last_reduc_Groebner})
      replace_list(*slot, nullptr);
    kill_all_DMP__BigDexp__VGF(last_pol);
    last_pol = nullptr;
    loop_file_directory = ".";
    Channel_Pair<Server_Test>::TearDown();
  }
  // What the peer sent is executed as one command.
  Messages execute() {
    writer_->flush();
    Messages m = MSG_TOV_UNKNOWN;
    reader_->parse(m, MSG_TOV_UNKNOWN);
    reader_->flush();
    return m;
  }
  Messages execute(Messages code) {
    *writer_ << code;
    return execute();
  }
  Messages execute(Messages code, const std::string& symbol) {
    *writer_ << code;
    writer_->out_Atome(symbol.c_str());
    return execute();
  }
  void word(UI32 w) { writer_->ecrirei(&w, 4); }
  // The words of the replies written so far.
  std::vector<UI32> reply_words() {
    std::vector<UI32> w;
    pollfd p = {fd_[0], POLLIN, 0};
    unsigned char b[4];
    while (poll(&p, 1, 20) > 0 && read(fd_[0], b, 4) == 4)
      w.push_back(UI32(b[0]) << 24 | UI32(b[1]) << 16 | UI32(b[2]) << 8 | b[3]);
    return w;
  }
  // The text source of the loop holds the given list text.
  void source(const std::string& list) { execute(MSG_TOV_RMT_OPEN_FILE_STRING, "#vars [x,y,z]\n#list\n" + list); }

  Temp_Dir dir_;
};

TEST_F(Loop_Commands, UnknownCodesWriteOneLineAndChangeNothing) {
  Log_Capture log;
  for (UI32 code : {1u, 2u, 192u, 100000u}) {
    word(code);
    execute();
  }
  const std::string text = log.text();
  EXPECT_NE(text.find("unknown msg 1 MSG_TOV_UNKNOWN\n"), std::string::npos) << text;
  EXPECT_NE(text.find("unknown msg 2 MSG_TOV_INIT\n"), std::string::npos) << text;
  EXPECT_NE(text.find("unknown msg 192 "), std::string::npos) << text;
  EXPECT_NE(text.find("unknown msg 100000 "), std::string::npos) << text;
  EXPECT_TRUE(reply_words().empty());
}

TEST_F(Loop_Commands, LoopbackAndVerbosity) {
  *writer_ << MSG_TOV_LOOPBACK;
  word(MSG_TOV_SYNC);
  execute();
  *writer_ << MSG_TOV_LOOPBACK;
  word(5);
  execute();
  EXPECT_EQ(reply_words(), std::vector<UI32>{MSG_TOV_SYNC});

  Log_Capture log;
  const Boolean first = want_verbose_remote;
  execute(MSG_TOV_RMT_VERBOSE);
  execute(MSG_TOV_RMT_VERBOSE);
  EXPECT_EQ(want_verbose_remote, first);
  EXPECT_EQ(log.text(), "verbose est maintenant on\nverbose est maintenant off\n");
}

TEST_F(Loop_Commands, LastPolynomialAndLastListReplies) {
  source("x^2+y");
  execute(MSG_TOV_RMT_READ_POLY_FROM_FILE);
  ASSERT_NE(last_pol, nullptr);
  reply_words();
  execute(MSG_TOV_RMT_SEND_LAST_POL);
  EXPECT_GT(reply_words().size(), 3u);
  // The second time the polynomial is gone: the zero polynomial, then the time.
  execute(MSG_TOV_RMT_SEND_LAST_POL);
  const auto second = reply_words();
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[0], UI32(MSG_TOV_NIL));

  // Mapping the normal forms over the last list empties it.
  source("[x^2-1, y-1]");
  execute(MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE);
  ASSERT_EQ(size_List_DMP__BigDexp__VGF(last_lpol), 2);
  execute(MSG_TOV_RMT_MAP_NORMAL_FORM_LAST);
  EXPECT_EQ(size_List_DMP__BigDexp__VGF(memo_list_reduc), 2);
  reply_words();
  execute(MSG_TOV_RMT_SEND_LAST_LPOL);
  EXPECT_EQ(reply_words(), (std::vector<UI32>{MSG_TOV_Begin, MSG_TOV_End}));
}

TEST_F(Loop_Commands, SetVectInstallsThePrimesItReads) {
  const UI32 p1 = 4294967279u, p2 = 4294967231u;
  *writer_ << MSG_TOV_set_vect;
  for (UI32 w : {2u, p1, p2}) word(w);
  execute();
  ASSERT_EQ(size_of_vectors, 2u);
  EXPECT_EQ(VGF::_prime[0], p1);
  EXPECT_EQ(VGF::_prime[1], p2);

  // A number that is not a prime is refused, and the domain stays.
  Log_Capture log;
  *writer_ << MSG_TOV_set_vect;
  for (UI32 w : {2u, p1, 4294967295u}) word(w);
  execute();
  EXPECT_NE(log.text().find("is not a prime"), std::string::npos);
  EXPECT_EQ(size_of_vectors, 2u);
  EXPECT_EQ(VGF::_prime[1], p2);

  // A count beyond the prime table cannot be skipped on the channel.
  *writer_ << MSG_TOV_set_vect;
  word(1u << 30);
  EXPECT_NE(fatal_of([&] { execute(); }).find("set_vect: 1073741824 primes"), std::string::npos);
  set_VGF(1);
}

TEST_F(Loop_Commands, CountsFromThePeerAreBounded) {
  Log_Capture log;
  *writer_ << MSG_TOV_set_nb_var;
  word(4000000000u);
  execute();
  EXPECT_EQ(Dexp::Ord::n(), 3);
  *writer_ << MSG_TOV_set_nb_block;
  word(3);
  word(7);
  execute();
  EXPECT_NE(log.text().find("Refused: 3 variables with a first block of 7"), std::string::npos) << log.text();

  // A cyclic system larger than the variables: an error and an empty list.
  *writer_ << MSG_TOV_CYCLIC;
  word(9);
  execute();
  EXPECT_EQ(reply_words(), (std::vector<UI32>{MSG_TOV_Begin, MSG_TOV_End}));
  EXPECT_NE(log.text().find("Refused: cyclic-9"), std::string::npos);
}

TEST_F(Loop_Commands, AReplacedListIsReleased) {
  fresh_term_pool();
  const auto begin_with = [&](const char* a, const char* b) {
    List l = list_of({P(a), P(b)});
    out_protocol_List_DMP__BigDexp__VGF(*writer_, l, FALSE);  // MSG_TOV_Begin is the command
    kill_all_List_DMP__BigDexp__VGF(l);
    execute();
  };
  begin_with("x0^2+x1", "x2-1");
  const long held = cells_in_use();
  begin_with("x0^2+x1", "x2-1");
  EXPECT_EQ(cells_in_use(), held);
}

TEST_F(Loop_Commands, FileNamesStayUnderTheFileDirectory) {
  Log_Capture log;
  const std::string outside = Temp_Dir().path();  // removed at once: only a name outside
  std::filesystem::create_directory(dir_ / "sub");
  ASSERT_EQ(symlink("/etc", (dir_ / "sub/link").c_str()), 0);
  const std::vector<std::string> names = {"../x.txt", "/etc/hostname", "sub/link/hostname", "sub/link", "sub/../../y"};
  for (const std::string& name : names) execute(MSG_TOV_RMT_OPEN_FILE, name);
  // A save replaces a link at its name by the file; it never writes
  // through the link.
  for (const std::string& name : names) execute(MSG_TOV_RMT_SAVE_TXT_GBASIS, name);
  const std::string text = log.text();
  size_t refusals = 0;
  for (size_t at = text.find("Refused: "); at != std::string::npos; at = text.find("Refused: ", at + 1)) ++refusals;
  EXPECT_EQ(refusals, 9u) << text;
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir_ / "sub/link"))) << text;

  // Inside the directory the commands work: save, then load back.
  source("[x^2-1, y-1, z]");
  execute(MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE);
  execute(MSG_TOV_RMT_PRETEND_GBASIS_LAST);
  execute(MSG_TOV_RMT_SAVE, "sub/basis.bin");
  replace_list(memo_last_Groebner, nullptr);
  execute(MSG_TOV_RMT_LOAD_GBASIS, "sub/basis.bin");
  EXPECT_EQ(size_List_DMP__BigDexp__VGF(memo_last_Groebner), 3);
  EXPECT_EQ(dim_of_basis, 2);
}

TEST_F(Loop_Commands, LoadNestingIsLimited) {
  // A command file that loads itself, then quits.
  {
    BUS* out = new WBUS((dir_ / "self.bin").c_str());
    *out << MSG_TOV_RMT_LOAD;
    out->out_Atome("self.bin");
    *out << MSG_TOV_QUIT;
    out->kill();
    delete out;
  }
  Log_Capture log;
  execute(MSG_TOV_RMT_LOAD, "self.bin");
  const std::string text = log.text();
  EXPECT_NE(text.find("command files nest 16 deep at most"), std::string::npos) << text;
}

TEST_F(Loop_Commands, ChangeOfOrderingOfTheLastBasis) {
  // x - y, y^2 - 1, z: the lex basis has the same three polynomials.
  *writer_ << MSG_TOV_PRETEND_GBASIS;
  List basis = list_of({P("x1^2-1"), P("x0-x1"), P("x2")});
  out_protocol_List_DMP__BigDexp__VGF(*writer_, basis, FALSE);
  kill_all_List_DMP__BigDexp__VGF(basis);
  execute();
  EXPECT_EQ(reply_words(), (std::vector<UI32>{MSG_TOV_int, 2}));
  execute(MSG_TOV_CHANGE);
  EXPECT_EQ(size_List_DMP__BigLexp__VGF(memo_lex_Groebner), 3);
  const auto words = reply_words();
  ASSERT_GT(words.size(), 3u);
  EXPECT_EQ(words.front(), UI32(MSG_TOV_Begin));
}

// "#read" in text data replays a command file and hands its last basis to
// the reader: the loop no longer holds it, so releasing it is safe.
TEST_F(Loop_Commands, ReadInsideTextDataHandsTheBasisOver) {
  const std::string file = dir_.path() + "/pretend.bin";
  {
    BUS* out = new WBUS(file.c_str());
    *out << MSG_TOV_PRETEND_GBASIS;
    List basis = list_of({P("x1^2-1"), P("x0-x1"), P("x2")});
    out_protocol_List_DMP__BigDexp__VGF(*out, basis, FALSE);
    kill_all_List_DMP__BigDexp__VGF(basis);
    *out << MSG_TOV_QUIT;
    out->kill();
    delete out;
  }
  List l = read_text("#vars [x,y,z]\n#list\n#read " + file + "\n");
  EXPECT_EQ(size_List_DMP__BigDexp__VGF(l), 3);
  EXPECT_EQ(memo_last_Groebner, nullptr);
  kill_all_List_DMP__BigDexp__VGF(l);
}

TEST_F(Loop_Commands, PeersConnectOnlyToAllowedHosts) {
  Log_Capture log;
  memo_last_Groebner = list_of({P("x0-1"), P("x1-1"), P("x2-1")});
  *writer_ << MSG_TOV_PGROEBNER2;
  writer_->out_Atome("192.0.2.1");
  *writer_ << 9;
  execute();
  EXPECT_NE(log.text().find("Refused: connecting to 192.0.2.1"), std::string::npos) << log.text();
  // The peer still gets its time.
  EXPECT_EQ(reply_words().size(), 2u);
}

}  // namespace
