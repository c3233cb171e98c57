// Commands of the command loop run in this process over a socket pair:
// the peer's end writes commands and reads the replies.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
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
  // The command code followed by the words, executed.
  Messages execute_words(Messages code, const std::vector<UI32>& words) {
    *writer_ << code;
    for (UI32 w : words) word(w);
    return execute();
  }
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
  execute_words(MSG_TOV_set_vect, {2u, p1, p2});
  ASSERT_EQ(size_of_vectors, 2u);
  EXPECT_EQ(VGF::_prime[0], p1);
  EXPECT_EQ(VGF::_prime[1], p2);

  // The coefficients take primes between 2^31 and 2^32: anything else is
  // refused with an error line and the system-error reply, and the domain
  // stays.  2^31 - 1 and 65521 are primes below the range.
  const struct {
    std::vector<UI32> words;
    const char* error;
  } refused[] = {
      {{2u, p1, 4294967295u}, "4294967295 is not a prime"},
      {{1u, 2147483647u}, "2147483647 is below 2^31"},
      {{2u, 65521u, p1}, "65521 is below 2^31"},
      {{1u, 0u}, "0 is below 2^31"},
      {{0u}, "0 primes"},
  };
  for (const auto& c : refused) {
    Log_Capture log;
    execute_words(MSG_TOV_set_vect, c.words);
    EXPECT_NE(log.text().find(c.error), std::string::npos) << log.text();
    EXPECT_EQ(reply_words(), std::vector<UI32>{MSG_TOV_SYSTEM_ERROR}) << c.error;
    EXPECT_EQ(size_of_vectors, 2u);
    EXPECT_EQ(VGF::_prime[1], p2);
  }

  // A count beyond the prime table cannot be skipped on the channel.
  *writer_ << MSG_TOV_set_vect;
  word(1u << 30);
  EXPECT_NE(fatal_of([&] { execute(); }).find("set_vect: 1073741824 primes"), std::string::npos);
  set_VGF(1);
}

// Coefficients are vectors of the prime vector's length: what the loop
// holds was built modulo the old primes, so a new prime vector releases it,
// and a command on the old basis then sees no basis.
TEST_F(Loop_Commands, ANewPrimeVectorReleasesWhatTheLoopHolds) {
  const UI32 p1 = 4294967279u, p2 = 4294967231u, p3 = 4294967197u;
  const auto hold = [&] {
    *writer_ << MSG_TOV_PRETEND_GBASIS;
    List basis = list_of({P("x0-1"), P("x1-1"), P("x2")});
    out_protocol_List_DMP__BigDexp__VGF(*writer_, basis, FALSE);
    kill_all_List_DMP__BigDexp__VGF(basis);
    execute();
    replace_list(last_lpol, list_of({P("x0^2+x1")}));
    replace_list(memo_last_reduc_Groebner, list_of({P("x0-1")}));
    replace_list(memo_list_reduc, list_of({P("x1-1")}));
    last_pol = P("x0*x1+3");
    reply_words();
  };
  const auto held = [&] {
    return memo_last_Groebner != nullptr || last_lpol != nullptr || memo_last_reduc_Groebner != nullptr ||
           memo_list_reduc != nullptr || last_pol != nullptr;
  };

  // The same vector again keeps everything.
  execute_words(MSG_TOV_set_vect, {1u, 4294967291u});
  hold();
  execute_words(MSG_TOV_set_vect, {1u, 4294967291u});
  EXPECT_TRUE(held());
  EXPECT_EQ(dim_of_basis, 1);

  // A longer vector: nothing is held, and a normal form sees no basis.
  execute_words(MSG_TOV_set_vect, {3u, p1, p2, p3});
  ASSERT_EQ(size_of_vectors, 3u);
  EXPECT_FALSE(held());
  EXPECT_EQ(dim_of_basis, -1);
  *writer_ << MSG_TOV_NORMAL_FORM;
  Poly f = P("x0+x1");
  out_protocol_DMP__BigDexp__VGF(*writer_, f, FALSE);
  kill_all_DMP__BigDexp__VGF(f);
  execute();
  // x0 + x1 comes back whole: its first term, coefficient 1 modulo each prime.
  const auto nf = reply_words();
  ASSERT_GE(nf.size(), 5u);
  EXPECT_EQ(std::vector<UI32>(nf.begin(), nf.begin() + 5), (std::vector<UI32>{MSG_TOV_GDMP, 3, 1, 1, 1}));
  execute(MSG_TOV_RMT_SEND_GBASIS);
  const auto words = reply_words();
  ASSERT_GE(words.size(), 2u);
  EXPECT_EQ(words[0], UI32(MSG_TOV_Begin));
  EXPECT_EQ(words[1], UI32(MSG_TOV_End));

  // Other primes of the same length, and a text header read through the
  // loop that names a vector of its own, release it too.
  hold();
  execute_words(MSG_TOV_set_vect, {3u, p3, p2, p1});
  EXPECT_FALSE(held());
  hold();
  execute(MSG_TOV_RMT_OPEN_FILE_STRING, "#vars [x,y,z]\n#modulo <4294967291>\n#list\n[x]");
  ASSERT_EQ(size_of_vectors, 1u);
  EXPECT_FALSE(held());

  // A command file that installs a vector, then takes a basis: the basis
  // built under the new vector stays after the file.
  {
    BUS* out = new WBUS((dir_ / "vect.bin").c_str());
    *out << MSG_TOV_set_vect;
    for (UI32 w : {2u, p1, p2}) out->ecrirei(&w, 4);
    set_VGF(2, std::vector<Rep_VGF>{p1, p2}.data());
    *out << MSG_TOV_PRETEND_GBASIS;
    List basis = list_of({P("x0-1"), P("x1-1"), P("x2")});
    out_protocol_List_DMP__BigDexp__VGF(*out, basis, FALSE);
    kill_all_List_DMP__BigDexp__VGF(basis);
    *out << MSG_TOV_QUIT;
    out->kill();
    delete out;
    set_VGF(1);
  }
  hold();
  execute(MSG_TOV_RMT_LOAD, "vect.bin");
  ASSERT_EQ(size_of_vectors, 2u);
  EXPECT_EQ(size_List_DMP__BigDexp__VGF(memo_last_Groebner), 3);
  EXPECT_EQ(last_lpol, nullptr);
  set_VGF(1);
}

// Terms are cells of the width of the ring's monomials: a new count of
// variables releases what the loop holds, so that no command reads an old
// term with the new width or gives its cell to the pool of the new width.
TEST_F(Loop_Commands, ANewRingReleasesWhatTheLoopHolds) {
  const auto pretend = [&](List basis) {
    *writer_ << MSG_TOV_PRETEND_GBASIS;
    out_protocol_List_DMP__BigDexp__VGF(*writer_, basis, FALSE);
    kill_all_List_DMP__BigDexp__VGF(basis);
    execute();
    reply_words();
  };
  // The same ring again keeps the basis.
  pretend(list_of({P("x0-1"), P("x1-1"), P("x2")}));
  execute_words(MSG_TOV_set_nb_var, {3});
  EXPECT_EQ(size_List_DMP__BigDexp__VGF(memo_last_Groebner), 3);

  for (const auto& [code, words] : std::vector<std::pair<Messages, std::vector<UI32>>>{
           {MSG_TOV_set_nb_var, {400}}, {MSG_TOV_set_nb_block, {400, 100}}, {MSG_TOV_set_nb_var, {2}}}) {
    execute_words(MSG_TOV_set_nb_var, {3});
    pretend(list_of({P("x0-1"), P("x1-1"), P("x2")}));
    replace_list(last_lpol, list_of({P("x0^2+x1")}));
    std::set<Poly> old_cells;
    for (List l : {memo_last_Groebner, last_lpol})
      for (; l != nullptr; l = l->_rest)
        for (Poly t = l->_first; t != nullptr; t = t->_rest) old_cells.insert(t);
    const int width = Dexp::L::nb_dbl_block();
    execute_words(code, words);
    EXPECT_EQ(memo_last_Groebner, nullptr) << words[0];
    EXPECT_EQ(last_lpol, nullptr) << words[0];
    // The released terms went back to the pool of their width: a term of a
    // wider ring never takes one of their cells.
    std::vector<Poly> fresh;
    for (size_t i = 0; i < old_cells.size(); ++i) fresh.push_back(P("x0"));
    if (Dexp::L::nb_dbl_block() != width) {
      for (Poly t : fresh) EXPECT_EQ(old_cells.count(t), 0u) << words[0];
    }
    for (Poly t : fresh) kill_all_DMP__BigDexp__VGF(t);
    // A list of the new ring replaces nothing old, and reads back.
    execute(MSG_TOV_RMT_SEND_GBASIS);
    const auto reply = reply_words();
    ASSERT_GE(reply.size(), 2u);
    EXPECT_EQ(reply[0], UI32(MSG_TOV_Begin));
    EXPECT_EQ(reply[1], UI32(MSG_TOV_End));
  }
  execute_words(MSG_TOV_set_nb_var, {3});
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

// A list taken as a basis without a check comes back as the polynomials
// given, monic and sorted, even when it is not a basis: x^2 - y, x y - 1
// lack y^2 - x.
TEST_F(Loop_Commands, LastListTakenAsABasisIsKeptAsGiven) {
  source("[x*y-1, x^2-y]");
  execute(MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE);
  execute(MSG_TOV_RMT_PRETEND_GBASIS_LAST);
  List given = list_of({P("x0^2-x1"), P("x0*x1-1")});
  EXPECT_EQ(texts(memo_last_Groebner), texts(given));
  EXPECT_EQ(texts(last_lpol), texts(given));
  kill_all_List_DMP__BigDexp__VGF(given);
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

// A leading extra variable (-var t) keeps its place before the names a
// peer lists, and a saved basis is written with all of them.
TEST_F(Loop_Commands, ListedVariablesFollowTheLeadingExtras) {
  global_List_variables = nullptr;  // no header read: the order's own names
  add_bvariable("t");
  *writer_ << MSG_TOV_set_nb_var;
  word(2);
  execute();
  for (int round = 0; round < 2; ++round) {  // listing again replaces the names
    *writer_ << MSG_TOV_RMT_LIST_VARIABLES;
    writer_->out_Atome("a");
    writer_->out_Atome("b");
    execute();
  }
  execute(MSG_TOV_RMT_SEND_VARIABLES);
  ASSERT_EQ(writer_->read_word(), 3u);
  for (const char* name : {"t", "a", "b"}) EXPECT_EQ(writer_->parse_Atome(MSG_TOV_UNKNOWN), std::string(name));
  replace_list(memo_last_Groebner, list_of({P("x0*x1+x2")}));
  execute(MSG_TOV_RMT_SAVE_TXT_GBASIS, "gb.txt");
  EXPECT_EQ(slurp(dir_ / "gb.txt"), "[t*a+b]\n");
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
