// The file commands of the command loop under a master that tries to get
// out of the file directory or to stop the server: links that do not lead
// anywhere yet, "#read" in text it sends, directories swapped for links
// while the commands run, files with more than one name, FIFOs and
// directories where a file is expected.  Run in this process over a socket
// pair; every file lives in temporary directories.
#include <sys/socket.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../kernel/channel_pair.h"
#include "../server/server_support.h"
#include "admin/options.h"
#include "hostile_files.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/server/command_loop.h"

namespace {

using hostile::exists;
using hostile::is_regular;

class Loop_Files : public Channel_Pair<Server_Test> {
 protected:
  void SetUp() override {
    Channel_Pair<Server_Test>::SetUp();
    init_SUCRE__DMP__BigDexp__VGF();
    set_SUCRE__DMP__BigDexp__VGF(3);
    loop_file_directory = dir_.path();
    loop_connect_hosts = "localhost,127.0.0.1,::1";
  }
  void TearDown() override {
    file_to_parse.close();
    for (List* slot : {&memo_last_Groebner, &last_lpol, &memo_list_reduc, &memo_last_reduc_Groebner})
      replace_list(*slot, nullptr);
    loop_file_directory = ".";
    Channel_Pair<Server_Test>::TearDown();
  }
  Messages execute() {
    writer_->flush();
    Messages m = MSG_TOV_UNKNOWN;
    reader_->parse(m, MSG_TOV_UNKNOWN);
    reader_->flush();
    return m;
  }
  void execute(Messages code, const std::string& symbol) {
    *writer_ << code;
    writer_->out_Atome(symbol.c_str());
    execute();
  }
  // The command as a master sends it: a fatal error is what it gives back
  // ("" when there is none).
  std::string attempt(Messages code, const std::string& symbol) {
    return fatal_of([&] { execute(code, symbol); });
  }
  // The list "#read name" in text from the master gives (the header is
  // read when the text is opened, the list by READ_LIST).
  List read_through(const std::string& name) {
    replace_list(last_lpol, nullptr);
    execute(MSG_TOV_RMT_OPEN_FILE_STRING, "#vars [x,y,z]\n#list\n#read " + name + "\n");
    *writer_ << MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE;
    execute();
    return last_lpol;
  }
  // A last basis to save: x - 1, y - 1, z.
  void some_basis() {
    execute(MSG_TOV_RMT_OPEN_FILE_STRING, "#vars [x,y,z]\n#list\n[x-1, y-1, z]");
    *writer_ << MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE;
    execute();
    *writer_ << MSG_TOV_RMT_PRETEND_GBASIS_LAST;
    execute();
  }
  // A command file that makes a basis of three polynomials the last one.
  void basis_file(const std::string& path) {
    hostile::command_file(path, [](BUS& out) {
      out << MSG_TOV_PRETEND_GBASIS;
      List l = list_of({P("x0-x1"), P("x1^2-1"), P("x2")});
      out_protocol_List_DMP__BigDexp__VGF(out, l, FALSE);
      kill_all_List_DMP__BigDexp__VGF(l);
    });
  }
  static size_t errors_in(const std::string& log) {
    size_t n = 0;
    for (size_t at = log.find("Error: "); at != std::string::npos; at = log.find("Error: ", at + 1)) ++n;
    return n;
  }

  Temp_Dir dir_;
  Temp_Dir outside_;
};

const Messages SAVES[] = {MSG_TOV_RMT_SAVE_TXT_GBASIS, MSG_TOV_RMT_SAVE_TXT_REDUC, MSG_TOV_RMT_SAVE,
                          MSG_TOV_RMT_SAVE_HOMOG};

TEST_F(Loop_Files, SavesThroughALinkToNothingCreateNothingOutside) {
  some_basis();
  Log_Capture log;
  int i = 0;
  for (Messages code : SAVES) {
    const std::string name = "link" + std::to_string(i), target = outside_ / ("new" + std::to_string(i));
    ++i;
    ASSERT_EQ(symlink(target.c_str(), (dir_ / name).c_str()), 0);
    EXPECT_EQ(attempt(code, name), "");
    EXPECT_FALSE(exists(target)) << C__debugMessages(code);
    // The save replaced the link by a file.
    EXPECT_TRUE(is_regular(dir_ / name)) << C__debugMessages(code);
  }
}

TEST_F(Loop_Files, SavesReplaceTheNameNotTheFileBehindIt) {
  some_basis();
  Log_Capture log;
  int i = 0;
  for (Messages code : SAVES) {
    const std::string kept = dir_ / ("kept" + std::to_string(i)), shared = dir_ / ("shared" + std::to_string(i)),
                      twin = "twin" + std::to_string(i);
    ++i;
    std::FILE* f = std::fopen(kept.c_str(), "w");
    std::fputs("old", f);
    std::fclose(f);
    chmod(kept.c_str(), 0644);
    f = std::fopen(shared.c_str(), "w");
    std::fputs("shared", f);
    std::fclose(f);
    ASSERT_EQ(link(shared.c_str(), (dir_ / twin).c_str()), 0);

    execute(code, std::filesystem::path(kept).filename().string());
    EXPECT_NE(slurp(kept), "old") << C__debugMessages(code);
    EXPECT_EQ(hostile::permissions(kept), 0644u) << C__debugMessages(code);
    execute(code, twin);
    EXPECT_EQ(slurp(shared), "shared") << C__debugMessages(code);
    EXPECT_NE(slurp(dir_ / twin), "shared") << C__debugMessages(code);
  }
}

TEST_F(Loop_Files, ReadInTextFromTheMasterStaysUnderTheFileDirectory) {
  basis_file(outside_ / "basis.bin");
  basis_file(dir_ / "basis.bin");
  std::filesystem::create_directory(dir_ / "sub");
  ASSERT_EQ(symlink((outside_ / "basis.bin").c_str(), (dir_ / "link.bin").c_str()), 0);
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  const std::string up = "../" + std::filesystem::path(outside_.path()).filename().string() + "/basis.bin";
  Log_Capture log;
  {
    hostile::Fifo_Release release(dir_ / "fifo");
    for (const std::string& name : {outside_ / "basis.bin", up, std::string("link.bin"), std::string("sub"),
                                    std::string("fifo")}) {
      List l = nullptr;
      EXPECT_EQ(fatal_of([&] { l = read_through(name); }), "") << name;
      EXPECT_EQ(l, nullptr) << name;
    }
  }
  EXPECT_EQ(errors_in(log.text()), 5u) << log.text();

  // A text file inside the directory is held to the same rule.
  std::FILE* f = std::fopen((dir_ / "t.txt").c_str(), "w");
  std::fprintf(f, "#vars [x,y,z]\n#list\n#read %s\n", (outside_ / "basis.bin").c_str());
  std::fclose(f);
  execute(MSG_TOV_RMT_OPEN_FILE, "t.txt");
  *writer_ << MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE;
  EXPECT_EQ(fatal_of([&] { execute(); }), "");
  EXPECT_EQ(last_lpol, nullptr);

  // Inside, a command file is read.
  EXPECT_EQ(size_List_DMP__BigDexp__VGF(read_through("basis.bin")), 3);
}

// A zero byte ends a name for the system: "..\0" is no "..", but it leads
// up all the same.
TEST_F(Loop_Files, NamesWithAZeroByteLeadNowhere) {
  basis_file(outside_ / "basis.bin");
  some_basis();
  const std::string up = std::string("..\0", 3) + "/" + std::filesystem::path(outside_.path()).filename().string();
  Log_Capture log;
  for (const auto& [code, name] : {std::pair{MSG_TOV_RMT_LOAD_GBASIS, up + "/basis.bin"},
                                   std::pair{MSG_TOV_RMT_SAVE_TXT_GBASIS, up + "/new.txt"}}) {
    replace_list(memo_last_Groebner, nullptr);
    *writer_ << code;
    writer_->out_Atome(name.c_str(), static_cast<int>(name.size()));
    EXPECT_EQ(fatal_of([&] { execute(); }), "");
    EXPECT_EQ(memo_last_Groebner, nullptr);
  }
  EXPECT_FALSE(exists(outside_ / "new.txt"));
  EXPECT_EQ(errors_in(log.text()), 2u) << log.text();
}

TEST_F(Loop_Files, DirectoriesSwappedForLinksDuringTheCommandsLeadNowhereOutside) {
  std::filesystem::create_directory(dir_ / "d");
  for (const auto& [where, text] : {std::pair{dir_ / "d/f", "[x]"}, std::pair{outside_ / "f", "[y]"}}) {
    std::FILE* f = std::fopen(where.c_str(), "w");
    std::fprintf(f, "#vars [x,y,z]\n#list\n%s\n", text);
    std::fclose(f);
  }
  ASSERT_EQ(symlink(outside_.path().c_str(), (dir_ / "alt").c_str()), 0);
  some_basis();
  Log_Capture log;
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    const std::string d = dir_ / "d", alt = dir_ / "alt";
    while (!stop) renameat2(AT_FDCWD, d.c_str(), AT_FDCWD, alt.c_str(), RENAME_EXCHANGE);
  });
  Poly y = P("x1");
  int outside_reads = 0;
  for (int i = 0; i < 3000; ++i) {
    replace_list(last_lpol, nullptr);
    execute(MSG_TOV_RMT_OPEN_FILE, "d/f");
    *writer_ << MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE;
    execute();
    if (last_lpol != nullptr && eq_DMP__BigDexp__VGF(last_lpol->_first, y)) ++outside_reads;
    execute(MSG_TOV_RMT_SAVE_TXT_GBASIS, "d/w" + std::to_string(i) + ".txt");
  }
  stop = true;
  swapper.join();
  kill_all_DMP__BigDexp__VGF(y);
  int outside_writes = 0;
  for (const auto& e : std::filesystem::directory_iterator(outside_.path()))
    if (e.path().filename() != "f") ++outside_writes;
  EXPECT_EQ(outside_reads, 0);
  EXPECT_EQ(outside_writes, 0);
}

TEST_F(Loop_Files, RequestsThatCannotBeServedGetAnErrorAndTheLoopGoesOn) {
  some_basis();
  std::filesystem::create_directory(dir_ / "sub");
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  struct Case {
    Messages code;
    const char* name;
  };
  const Case cases[] = {
      {MSG_TOV_RMT_OPEN_FILE, ""},           {MSG_TOV_RMT_OPEN_FILE, "."},        {MSG_TOV_RMT_OPEN_FILE, "sub"},
      {MSG_TOV_RMT_OPEN_FILE, "fifo"},       {MSG_TOV_RMT_LOAD, "sub"},           {MSG_TOV_RMT_LOAD, "fifo"},
      {MSG_TOV_RMT_LOAD_GBASIS, "fifo"},     {MSG_TOV_RMT_SAVE_TXT_GBASIS, "sub"}, {MSG_TOV_RMT_SAVE_TXT_GBASIS, ""},
      {MSG_TOV_RMT_SAVE_TXT_GBASIS, "fifo"}, {MSG_TOV_RMT_SAVE, "sub"},           {MSG_TOV_RMT_SAVE, "fifo"},
  };
  {
    hostile::Fifo_Release release(dir_ / "fifo");
    for (const Case& c : cases) {
      Log_Capture log;
      EXPECT_EQ(attempt(c.code, c.name), "") << C__debugMessages(c.code) << " " << c.name;
      EXPECT_EQ(errors_in(log.text()), 1u) << C__debugMessages(c.code) << " " << c.name << ": " << log.text();
    }
  }

  // The preparation target on a port where nobody listens, and on one that
  // does not exist: an error line, and the reply the master waits for.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);  // the port is free again: connecting to it is refused
  for (const int port : {static_cast<int>(ntohs(a.sin_port)), 70000}) {
    Log_Capture log;
    *writer_ << MSG_TOV_PGROEBNER2;
    writer_->out_Atome("127.0.0.1");
    *writer_ << port;
    const std::string fatal = fatal_of([&] { execute(); });
    EXPECT_EQ(fatal, "") << port;
    EXPECT_EQ(errors_in(log.text()), 1u) << port << ": " << log.text();
    if (!fatal.empty()) continue;  // no reply to wait for
    float t = -1;
    *writer_ >> t;
    EXPECT_GE(t, 0.0f);
  }
  *writer_ << MSG_TOV_LOOPBACK;
  writer_->ecrirei(std::vector<UI32>{MSG_TOV_SYNC}.data(), 4);
  execute();
  EXPECT_EQ(writer_->read_word(), static_cast<UI32>(MSG_TOV_SYNC));
}

// "#read" in a command file that "#read" runs: each channel stays open
// while it is read; a file that reads itself stops at the nesting bound.
TEST_F(Loop_Files, ReadsInsideReadsKeepTheirChannelAndNestBoundedly) {
  basis_file(dir_ / "inner.bin");
  hostile::command_file(dir_ / "outer.bin", [](BUS& out) {
    out << MSG_TOV_RMT_OPEN_FILE_STRING;
    out.out_Atome("#vars [x,y,z]\n#list\n#read inner.bin\n");
    out << MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE;
    out << MSG_TOV_RMT_PRETEND_GBASIS_LAST;
  });
  List l = nullptr;
  EXPECT_EQ(fatal_of([&] { l = read_through("outer.bin"); }), "");
  EXPECT_EQ(size_List_DMP__BigDexp__VGF(l), 3);

  hostile::command_file(dir_ / "self.bin", [](BUS& out) {
    out << MSG_TOV_RMT_OPEN_FILE_STRING;
    out.out_Atome("#vars [x,y,z]\n#list\n#read self.bin\n");
    out << MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE;
  });
  Log_Capture log;
  EXPECT_EQ(fatal_of([&] { read_through("self.bin"); }), "");
  EXPECT_NE(log.text().find("command files nest 16 deep at most"), std::string::npos) << log.text();
}

}  // namespace
