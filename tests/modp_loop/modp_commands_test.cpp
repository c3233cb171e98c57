// The command families the prime-field loop shares with the integer one,
// on residues: normal forms, Hilbert series, the cyclic systems, the
// remote commands on the reduction list, the text source and the files,
// the preparation target, and the set-up of the ring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../loop/hostile_files.h"
#include "modp_loop_support.h"
#include "src/modp/server/header.h"
#include "src/server/loop_io.h"

namespace {

// The reference case NAME of tests/data, one polynomial a line.
std::vector<std::string> reference_lines(const std::string& file) {
  std::ifstream in(std::string(QUARN_TEST_DATA) + "/" + file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string joined(const std::vector<std::string>& polys, size_t from) {
  std::string s = "[";
  for (size_t i = from; i < polys.size(); ++i) s += (i > from ? "," : "") + polys[i];
  return s + "]";
}

class Modp_Commands : public Modp_Loop {
 protected:
  // A list the loop reads with the word before it (GROEBNER, PRETEND_...).
  void send_list(List l) { out_protocol_List_DMP__DRLDRL__GFC(*writer_, l, FALSE); }
  void pretend_basis(List l) {
    *writer_ << MSG_TOV_PRETEND_GBASIS;
    send_list(l);
    run();
    EXPECT_EQ(reply_int(), modp_server::basis_dim);
  }
  // A text source opened from a string: its header is read.
  void open_string(const std::string& text) {
    *writer_ << MSG_TOV_RMT_OPEN_FILE_STRING;
    symbol(text);
    run();
  }
  void named(Messages code, const std::string& name) {
    *writer_ << code;
    symbol(name);
    run();
  }
};

TEST_F(Modp_Commands, NormalFormsReduceModuloTheLastBasis) {
  List basis = split_basis();
  pretend_basis(basis);
  EXPECT_EQ(modp_server::basis_dim, 8);  // 1, x, ..., x^6 and y
  kill_all_List_DMP__DRLDRL__GFC(basis);
  struct Case {
    std::vector<::Term> p, nf;  // nf made monic
  };
  const std::vector<Case> cases = {
      {{{1, {8, 0}}, {3, {0, 2}}}, {{1, {2, 0}}, {3, {0, 1}}}},  // x^8 + 3y^2 = x^2 + 3y
      {{{1, {1, 2}}, {-1, {0, 1}}}, {}},                          // x y^2 - y lies in the ideal
      {{{2, {0, 0}}}, {{1, {0, 0}}}},                             // a constant stays
  };
  for (Messages code : {MSG_TOV_NORMAL_FORM, MSG_TOV_FAST_NORMAL_FORM})
    for (const Case& c : cases) {
      *writer_ << code;
      Poly p = poly(c.p);
      DMP__DRLDRL__GFC_Ops::out_protocol(*writer_, p, FALSE);
      kill_all_DMP__DRLDRL__GFC(p);
      run();
      Poly r = reply_poly();
      reply_float();
      EXPECT_EQ(terms(hMonic_DMP__DRLDRL__GFC(r)), c.nf) << C__debugMessages(code);
      kill_all_DMP__DRLDRL__GFC(r);
    }
}

TEST_F(Modp_Commands, FnHilbertRepliesTheReducedNumeratorDimensionAndDegree) {
  set_SUCRE__DMP__DRLDRL__GFC(2, 2, 0);
  struct Case {
    std::vector<std::vector<::Term>> ideal;
    int dim, deg;
    std::map<unsigned, int> numerator;
  };
  const std::vector<Case> cases = {
      {{{{1, {2, 0}}}, {{1, {0, 3}}}}, 0, 6, {{0, 1}, {1, 2}, {2, 2}, {3, 1}}},  // (1+T)(1+T+T^2)
      {{{{1, {2, 0}}}}, 1, 2, {{0, 1}, {1, 1}}},                                 // 1+T
      {{{{1, {2, 0}}}, {{1, {1, 1}}}}, 1, 1, {{0, 1}, {1, 1}, {2, -1}}},         // embedded point
  };
  for (const Case& c : cases) {
    List l = nullptr;
    for (const auto& t : c.ideal) l = append_List_DMP__DRLDRL__GFC(l, cons_List_DMP__DRLDRL__GFC(poly(t), nullptr));
    out_protocol_List_DMP__DRLDRL__GFC(*writer_, l, FALSE);  // its first word is Begin
    kill_all_List_DMP__DRLDRL__GFC(l);
    run();
    *writer_ << MSG_TOV_FN_HILBERT;
    *writer_ << 0;
    run();
    EXPECT_EQ(reply_int(), c.dim);
    EXPECT_EQ(reply_int(), c.deg);
    std::map<unsigned, int> numerator;
    for (Messages m = MSG_TOV_SUP; m == MSG_TOV_SUP;) {
      *writer_ >> m;
      if (m == MSG_TOV_NIL) break;
      const UI32 d = writer_->read_word();
      numerator[d] = reply_int();
    }
    reply_float();
    EXPECT_EQ(numerator, c.numerator) << c.deg;
  }
}

// CYCLIC 5 replies the system of the reference; its basis over the channel
// is the reference basis modulo 32003.
TEST_F(Modp_Commands, Cyclic5BasisIsTheReferenceModuloThePrime) {
  word(MSG_TOV_set_module);
  word(32003);
  word(MSG_TOV_set_nb_block);
  word(5);
  word(5);
  run();
  run();
  const std::vector<std::string> in = reference_lines("cyclic5_mod32003.in");
  const std::vector<std::string> gb = reference_lines("cyclic5_mod32003.gb");
  ASSERT_EQ(in.size(), 8u);
  const std::string header = "#vars [x0,x1,x2,x3,x4]\n#modulo 32003\n#list\n";
  open_string(header + joined(in, 3) + "\n" + joined(gb, 0));

  word(MSG_TOV_CYCLIC);
  word(5);
  run();
  List system = reply_list();
  *writer_ << MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE;
  run();
  EXPECT_EQ(as_set(system), as_set(modp_server::last_lpol));

  *writer_ << MSG_TOV_GROEBNER;
  *writer_ << 0;
  send_list(system);
  kill_all_List_DMP__DRLDRL__GFC(system);
  run();
  List basis = reply_list();
  reply_float();
  EXPECT_EQ(reply_int(), 70);
  *writer_ << MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE;
  run();
  EXPECT_EQ(as_set(basis), as_set(modp_server::last_lpol));
  kill_all_List_DMP__DRLDRL__GFC(basis);

  // A cyclic system needs as many variables as the ring has.
  Log_Capture log;
  word(MSG_TOV_CYCLIC);
  word(6);
  run();
  EXPECT_EQ(reply_list(), nullptr);
  EXPECT_NE(log.text().find("Refused: cyclic-6 needs 6 variables (5 declared)"), std::string::npos);
}

// The reduction list: collected normal forms, their text form, and the
// basis recomputed with them.
TEST_F(Modp_Commands, RemoteNormalFormsCollectAndRecompute) {
  open_string("#vars [x]\n#vars [y]\n#list\n");
  modp_server::replace_basis(split_basis());
  Log_Capture log;
  *writer_ << MSG_TOV_RMT_USE_AS_REDUC;
  run();
  for (const std::vector<::Term>& t : {std::vector<::Term>{{1, {8, 0}}, {3, {0, 2}}},
                                       std::vector<::Term>{{1, {1, 1}}, {-1, {0, 1}}}}) {
    *writer_ << MSG_TOV_RMT_NORMAL_FORM;
    Poly p = poly(t);
    DMP__DRLDRL__GFC_Ops::out_protocol(*writer_, p, FALSE);
    kill_all_DMP__DRLDRL__GFC(p);
    run();
  }
  const std::string text = log.text();
  EXPECT_NE(text.find("<> 0 (deg 8 -> deg 2)"), std::string::npos) << text;
  EXPECT_NE(text.find("= 0 (deg 2 -> deg 0)"), std::string::npos) << text;
  ASSERT_EQ(size_List_DMP__DRLDRL__GFC(modp_server::memo_list_reduc), 1);

  Temp_Dir dir;
  loop_file_directory = dir.path();
  named(MSG_TOV_RMT_SAVE_TXT_REDUC, "reduc.txt");
  EXPECT_EQ(slurp(dir / "reduc.txt"), "[x^2+3*y]\n");

  // y (x^2 + 3y) = 4y modulo the basis, so y and then x lie in the ideal.
  *writer_ << MSG_TOV_RMT_RECOMPUTE;
  *writer_ << 0;
  run();
  EXPECT_NE(log.text().find("Add 1 polynoms"), std::string::npos);
  EXPECT_EQ(modp_server::memo_list_reduc, nullptr);
  *writer_ << MSG_TOV_RMT_SEND_GBASIS;
  run();
  List basis = reply_list();
  reply_float();
  EXPECT_EQ(reply_int(), 1);
  EXPECT_EQ(as_set(basis), (std::vector<std::vector<::Term>>{{{1, {0, 1}}}, {{1, {1, 0}}}}));
  kill_all_List_DMP__DRLDRL__GFC(basis);
}

// A text source with a two-block header, its list computed and saved, the
// binary file loaded back, and the names checked under the file directory.
TEST_F(Modp_Commands, TextSourceAndFilesUseThisBuildsReaderAndLoop) {
  set_module_GFC(65521);
  open_string("#vars [x]\n#vars [y]\n#modulo 7\n#list\n[x*y - y, y^2 - y, x^7 - x]");
  EXPECT_EQ(characterisc_GFC(), 7u);
  EXPECT_EQ(nb_first_block_DRLDRL(), 1);
  *writer_ << MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE;
  run();
  *writer_ << MSG_TOV_RMT_COMPUTE_GBASIS_LAST;
  run();
  List expected = split_basis();
  EXPECT_EQ(as_set(modp_server::last_basis), as_set(expected));
  EXPECT_EQ(modp_server::basis_dim, 8);

  Temp_Dir dir;
  loop_file_directory = dir.path();
  named(MSG_TOV_RMT_SAVE_TXT_GBASIS, "gb.txt");
  EXPECT_NE(slurp(dir / "gb.txt").find("x^7+6*x"), std::string::npos) << slurp(dir / "gb.txt");
  named(MSG_TOV_RMT_SAVE, "gb.bin");
  modp_server::replace_basis(nullptr);
  Log_Capture log;
  named(MSG_TOV_RMT_LOAD_GBASIS, "gb.bin");
  EXPECT_EQ(as_set(modp_server::last_basis), as_set(expected));
  EXPECT_NE(log.text().find("Dim of basis = 8"), std::string::npos) << log.text();
  kill_all_List_DMP__DRLDRL__GFC(expected);

  // A command file runs on this build's loop: its set_module installs the
  // prime of the field.
  {
    WBUS file((dir / "commands.bin").c_str());
    file << MSG_TOV_set_module;
    const UI32 p = 11;
    file.ecrirei(&p, 4);
    file << MSG_TOV_QUIT;
    file.kill();
  }
  named(MSG_TOV_RMT_LOAD, "commands.bin");
  EXPECT_EQ(characterisc_GFC(), 11u);

  // Names that leave the file directory are refused, and nothing changes.
  for (Messages code : {MSG_TOV_RMT_OPEN_FILE, MSG_TOV_RMT_LOAD, MSG_TOV_RMT_LOAD_GBASIS, MSG_TOV_RMT_SAVE})
    named(code, "../" + dir.path().substr(dir.path().rfind('/') + 1) + "_outside");
  EXPECT_EQ(characterisc_GFC(), 11u);
  const std::string text = log.text();
  size_t refused = 0;
  for (size_t at = text.find("Refused:"); at != std::string::npos; at = text.find("Refused:", at + 1)) ++refused;
  EXPECT_EQ(refused, 4u) << text;
}

TEST_F(Modp_Commands, VariableNamesGoBothWays) {
  open_string("#vars [x,y]\n#list\n");
  *writer_ << MSG_TOV_RMT_SEND_VARIABLES;
  run();
  EXPECT_EQ(writer_->read_word(), 2u);
  EXPECT_EQ(writer_->parse_Atome(MSG_TOV_UNKNOWN), "x");
  EXPECT_EQ(writer_->parse_Atome(MSG_TOV_UNKNOWN), "y");
  *writer_ << MSG_TOV_RMT_LIST_VARIABLES;
  symbol("u");
  symbol("v");
  run();
  modp_server::replace_basis(cons_List_DMP__DRLDRL__GFC(poly({{1, {1, 1}}, {2, {0, 0}}}), nullptr));
  Temp_Dir dir;
  loop_file_directory = dir.path();
  named(MSG_TOV_RMT_SAVE_TXT_GBASIS, "gb.txt");
  EXPECT_EQ(slurp(dir / "gb.txt"), "[u*v+2]\n");
}

// The file commands are held to the file directory in this build too:
// saves replace a link at their name, "#read" in text from the master
// names a regular file under the directory (also inside a "#read"), and a
// directory where a file is expected is an error, not the end of the run.
TEST_F(Modp_Commands, FilesOfTheMasterStayUnderTheFileDirectory) {
  Temp_Dir dir, outside;
  loop_file_directory = dir.path();
  List basis = split_basis();
  pretend_basis(basis);
  hostile::command_file(outside / "basis.bin", [&](BUS& out) {
    out << MSG_TOV_PRETEND_GBASIS;
    out_protocol_List_DMP__DRLDRL__GFC(out, basis, FALSE);
  });
  std::filesystem::copy_file(outside / "basis.bin", dir / "basis.bin");
  kill_all_List_DMP__DRLDRL__GFC(basis);
  execute(MSG_TOV_LEXTRI);
  reply_words();
  Log_Capture log;
  for (Messages code : {MSG_TOV_RMT_SAVE_TXT_LEXTRI, MSG_TOV_RMT_SAVE}) {
    const std::string target = outside / C__debugMessages(code), name = std::string("l") + C__debugMessages(code);
    ASSERT_EQ(symlink(target.c_str(), (dir / name).c_str()), 0);
    EXPECT_EQ(fatal_of([&] { named(code, name); }), "");
    EXPECT_FALSE(hostile::exists(target)) << C__debugMessages(code);
    EXPECT_TRUE(hostile::is_regular(dir / name)) << C__debugMessages(code);
  }

  // "#read" as the main program replays it: the last basis of the loop.
  modp_server::set_read_replay([] {
    if (!replay_read_channel()) return List(nullptr);
    List r = modp_server::last_basis;
    modp_server::last_basis = nullptr;
    return r;
  });
  const auto read_list = [&](const std::string& name) {
    open_string("#vars [x,y]\n#list\n#read " + name + "\n");
    execute(MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE);
    return modp_server::last_lpol;
  };
  List l = nullptr;
  EXPECT_EQ(fatal_of([&] { l = read_list(outside / "basis.bin"); }), "");
  EXPECT_EQ(l, nullptr);
  EXPECT_EQ(fatal_of([&] { named(MSG_TOV_RMT_OPEN_FILE, "."); }), "");
  hostile::command_file(dir / "outer.bin", [](BUS& out) {
    out << MSG_TOV_RMT_OPEN_FILE_STRING;
    out.out_Atome("#vars [x,y]\n#list\n#read basis.bin\n");
    out << MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE;
    out << MSG_TOV_RMT_PRETEND_GBASIS_LAST;
  });
  EXPECT_EQ(fatal_of([&] { l = read_list("outer.bin"); }), "");
  EXPECT_EQ(size_List_DMP__DRLDRL__GFC(l), 3);
  modp_server::set_read_replay(nullptr);
}

// The preparation output goes to standard output for port 0; a host
// outside TOVCONNECT is refused and the replies stay in step.
TEST_F(Modp_Commands, PgroebnerRepliesAndGuardsItsTarget) {
  testing::internal::CaptureStdout();
  *writer_ << MSG_TOV_PGROEBNER;
  symbol("localhost");
  *writer_ << 0;
  *writer_ << 0;
  List input = split_basis();
  send_list(input);
  kill_all_List_DMP__DRLDRL__GFC(input);
  run();
  List basis = reply_list();
  reply_float();
  EXPECT_EQ(reply_int(), 8);
  kill_all_List_DMP__DRLDRL__GFC(basis);
  EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());

  Log_Capture log;
  *writer_ << MSG_TOV_PGROEBNER2;
  symbol("192.0.2.1");
  *writer_ << 5;
  run();
  reply_float();
  EXPECT_NE(log.text().find("Refused: connecting to 192.0.2.1 is not allowed"), std::string::npos) << log.text();
  word(MSG_TOV_LOOPBACK);
  word(MSG_TOV_SYNC);
  run();
  EXPECT_EQ(reply_words(), encoded([](BUS& b) { b << MSG_TOV_SYNC; }));
}

TEST_F(Modp_Commands, SetNbBlockAndSetNbVarDeclareTheTwoBlocks) {
  word(MSG_TOV_set_nb_block);
  word(3);
  word(1);
  run();
  EXPECT_EQ(DMP__DRLDRL__GFC_Ops::Ord::n(), 3);
  EXPECT_EQ(nb_first_block_DRLDRL(), 1);
  setenv("TOVBLOCK", "2", 1);
  word(MSG_TOV_set_nb_var);
  word(4);
  run();
  EXPECT_EQ(DMP__DRLDRL__GFC_Ops::Ord::n(), 4);
  EXPECT_EQ(nb_first_block_DRLDRL(), 2);
}

// Terms are cells of the width of the ring's monomials: declaring another
// ring releases the basis and lists the loop holds; the same ring keeps them.
TEST_F(Modp_Commands, ANewRingReleasesWhatTheLoopHolds) {
  const auto declare = [&](UI32 n, UI32 k) {
    word(MSG_TOV_set_nb_block);
    word(n);
    word(k);
    run();
  };
  List basis = split_basis();
  pretend_basis(basis);
  kill_all_List_DMP__DRLDRL__GFC(basis);
  modp_server::last_lpol = cons_List_DMP__DRLDRL__GFC(poly({{1, {2, 0}}, {1, {0, 1}}}), nullptr);
  declare(2, 1);
  EXPECT_EQ(size_List_DMP__DRLDRL__GFC(modp_server::last_basis), 3);
  declare(300, 100);
  EXPECT_EQ(modp_server::last_basis, nullptr);
  EXPECT_EQ(modp_server::last_lpol, nullptr);
  EXPECT_EQ(modp_server::basis_dim, -1);
  execute(MSG_TOV_RMT_SEND_GBASIS);
  const auto reply = reply_words();
  ASSERT_GE(reply.size(), 2u);
  EXPECT_EQ(std::vector<UI32>(reply.begin(), reply.begin() + 2), (std::vector<UI32>{MSG_TOV_Begin, MSG_TOV_End}));
  declare(2, 1);
}

}  // namespace
