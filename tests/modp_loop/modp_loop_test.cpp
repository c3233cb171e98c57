// The prime-field command loop over a socket pair: the decomposition
// commands and their replies, the commands this build reads differently,
// and the codes it no longer has.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "modp_loop_support.h"

namespace {

TEST_F(Modp_Loop, LextriThenSendTriangReplyTheSameComponents) {
  modp_server::replace_basis(split_basis());
  List_List_DMP__DRLDRL__GFC expected = decomp_step1(modp_server::last_basis);
  int count = 0;
  for (auto c = expected; c != nullptr; c = c->_rest) ++count;
  ASSERT_EQ(count, 2);
  const std::vector<UI32> comps = encoded([&](BUS& b) { out_List_List_DMP__DRLDRL__GFC(b, expected); });

  execute(MSG_TOV_LEXTRI);
  const std::vector<UI32> first = reply_words();
  const std::vector<UI32> tail = encoded([](BUS& b) { b << 2; });
  ASSERT_GT(first.size(), comps.size() + tail.size());
  EXPECT_EQ(std::vector<UI32>(first.begin(), first.begin() + comps.size()), comps);
  EXPECT_EQ(std::vector<UI32>(first.end() - tail.size(), first.end()), tail);  // the component count

  // LEXTRI leaves the remote time as it was: the second reply carries it.
  execute(MSG_TOV_RMT_SEND_TRIANG);
  EXPECT_EQ(reply_words(), cat(comps, encoded([](BUS& b) { b << 1.5f; })));

  // RMT_LEXTRI replies nothing and keeps the components and their time.
  execute(MSG_TOV_RMT_LEXTRI);
  EXPECT_TRUE(reply_words().empty());
  execute(MSG_TOV_RMT_SEND_TRIANG);
  const std::vector<UI32> third = reply_words();
  ASSERT_GT(third.size(), comps.size());
  EXPECT_EQ(std::vector<UI32>(third.begin(), third.begin() + comps.size()), comps);
  EXPECT_NE(third, cat(comps, encoded([](BUS& b) { b << 1.5f; })));

  // The components in the text form, in a file under the file directory;
  // a name that leaves it is refused.
  Temp_Dir dir;
  loop_file_directory = dir.path();
  *writer_ << MSG_TOV_RMT_SAVE_TXT_LEXTRI;
  writer_->out_Atome("comps.txt");
  writer_->flush();
  Messages m = MSG_TOV_UNKNOWN;
  reader_->parse(m, MSG_TOV_UNKNOWN);
  writer_->out_Atome("../outside.txt");
  writer_->flush();
  reader_->parse(m, MSG_TOV_RMT_SAVE_TXT_LEXTRI);
  loop_file_directory = ".";
  EXPECT_EQ(slurp(dir / "comps.txt"), "[[a+6,b+6],[a^7+6*a,b]]\n");  // the default names
  EXPECT_FALSE(std::ifstream(dir.path() + "/../outside.txt").good());
}

// The components share polynomials with the basis: the loop keeps copies,
// so a new basis, which reuses the released cells, leaves them as they were.
TEST_F(Modp_Loop, TriangularSetsOutliveTheBasisTheyCameFrom) {
  // x - y, y^2 - 3 modulo 7 (3 is not a square): one component, the basis.
  modp_server::replace_basis(modp_server::groebner_basis(cons_List_DMP__DRLDRL__GFC(
      poly({{1, {1, 0}}, {-1, {0, 1}}}), cons_List_DMP__DRLDRL__GFC(poly({{1, {0, 2}}, {-3, {0, 0}}}), nullptr))));
  execute(MSG_TOV_LEXTRI);
  reply_words();
  execute(MSG_TOV_RMT_SEND_TRIANG);
  const std::vector<UI32> before = reply_words();
  List other = nullptr;
  for (unsigned k = 1; k < 6; ++k) other = cons_List_DMP__DRLDRL__GFC(poly({{static_cast<long>(k), {k, 1}}, {1, {0, 0}}}), other);
  out_protocol_List_DMP__DRLDRL__GFC(*writer_, other, FALSE);  // its first word is the command Begin
  kill_all_List_DMP__DRLDRL__GFC(other);
  run();
  execute(MSG_TOV_RMT_SEND_TRIANG);
  EXPECT_EQ(reply_words(), before);
}

TEST_F(Modp_Loop, GroebnerOverTheChannelUsesThePrimeOfSetModule) {
  word(MSG_TOV_set_module);
  word(5);
  writer_->flush();
  Messages m = MSG_TOV_UNKNOWN;
  reader_->parse(m, MSG_TOV_UNKNOWN);
  EXPECT_EQ(characterisc_GFC(), 5u);
  // x y - y, y^2 - y, x^7 - x modulo 5 gives the basis computed here.
  List input = cons_List_DMP__DRLDRL__GFC(
      poly({{1, {1, 1}}, {-1, {0, 1}}}),
      cons_List_DMP__DRLDRL__GFC(poly({{1, {0, 2}}, {-1, {0, 1}}}),
                                 cons_List_DMP__DRLDRL__GFC(poly({{1, {7, 0}}, {-1, {1, 0}}}), nullptr)));
  List expected = modp_server::groebner_basis(copy_all_List_DMP__DRLDRL__GFC(input));
  const std::vector<UI32> basis = encoded([&](BUS& b) { out_List_DMP__DRLDRL__GFC(b, expected); });
  *writer_ << MSG_TOV_GROEBNER;
  *writer_ << 0;
  out_protocol_List_DMP__DRLDRL__GFC(*writer_, input, FALSE);
  writer_->flush();
  reader_->parse(m, MSG_TOV_UNKNOWN);
  const std::vector<UI32> reply = reply_words();
  ASSERT_GT(reply.size(), basis.size());
  EXPECT_EQ(std::vector<UI32>(reply.begin(), reply.begin() + basis.size()), basis);
  EXPECT_EQ(std::vector<UI32>(reply.end() - 2, reply.end()), encoded([](BUS& b) { b << 8; }));  // 1, x, ..., x^6 and y
  kill_all_List_DMP__DRLDRL__GFC(expected);
  kill_all_List_DMP__DRLDRL__GFC(input);
}

TEST_F(Modp_Loop, ChangedAndRemovedCommandsKeepTheChannelInStep) {
  Log_Capture log;
  // set_vect: one prime in this build, the words are read and dropped.
  word(MSG_TOV_set_vect);
  word(3);
  for (UI32 p : {11u, 13u, 17u}) word(p);
  word(MSG_TOV_set_vect);  // no words at all
  word(0);
  writer_->flush();
  Messages m = MSG_TOV_UNKNOWN;
  reader_->parse(m, MSG_TOV_UNKNOWN);
  reader_->parse(m, MSG_TOV_UNKNOWN);
  // The change of ordering to lex is gone from this build.
  const Messages removed[] = {MSG_TOV_CHANGE, MSG_TOV_CHANGE_FIRST_POL, MSG_TOV_RMT_SAVE_TXT_LEX,
                              MSG_TOV_RMT_CHANGE, MSG_TOV_RMT_SEND_GLBASIS};
  for (Messages code : removed) execute(code);
  word(MSG_TOV_LOOPBACK);
  word(MSG_TOV_SYNC);
  writer_->flush();
  reader_->parse(m, MSG_TOV_UNKNOWN);
  reader_->flush();
  EXPECT_EQ(reply_words(), encoded([](BUS& b) { b << MSG_TOV_SYNC; }));
  const std::string text = log.text();
  for (Messages code : removed)
    EXPECT_NE(text.find("unknown msg " + std::to_string(code) + " " + C__debugMessages(code)), std::string::npos)
        << code << ": " << text;
  EXPECT_EQ(characterisc_GFC(), 7u);
}

TEST_F(Modp_Loop, GslRepliesTheValueFormAndKeepsTheBasis) {
  // One polynomial: the basis itself comes back.
  modp_server::replace_basis(cons_List_DMP__DRLDRL__GFC(poly({{1, {1, 0}}, {1, {0, 2}}, {3, {0, 0}}}), nullptr));
  const std::vector<UI32> basis = encoded([&](BUS& b) { out_List_DMP__DRLDRL__GFC(b, modp_server::last_basis); });
  execute(MSG_TOV_GSL);
  const std::vector<UI32> reply = reply_words();
  ASSERT_GT(reply.size(), basis.size());
  EXPECT_EQ(std::vector<UI32>(reply.begin(), reply.begin() + basis.size()), basis);
  ASSERT_NE(modp_server::last_basis, nullptr);
  EXPECT_EQ(terms(modp_server::last_basis->_first).size(), 3u);
}

TEST_F(Modp_Loop, TwoStepSplitNeedsThreeVariables) {
  EXPECT_EQ(fatal_of([] { modp_server::split_count(); }),
            "A two-step decomposition needs at least 3 variables, not 2\n");
  set_SUCRE__DMP__DRLDRL__GFC(3, 1, 0);
  EXPECT_EQ(modp_server::split_count(), 0);
}

}  // namespace
