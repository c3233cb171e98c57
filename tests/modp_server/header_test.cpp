// The prime-field server's header reader: one or two groups of names give
// the blocks of the two-block order, -block and -intersect declare the
// ring from the first group, "#modulo" installs the prime, and the faults
// of a header (a third group, a list of primes, a modulus that is no
// prime) are clear errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "header_support.h"

namespace {

using Header = Header_Test;

TEST_F(Header, GroupsBlockAndIntersectDeclareTheRing) {
  struct Case {
    const char* text;
    I32 block;
    Boolean intersect;
    std::vector<std::string> names;
    int first_block;
  } cases[] = {
      {"#vars [x,y]\n#vars [z]\n#list\n[]", -1, FALSE, {"x", "y", "z"}, 2},
      {"#vars [x,y,z]\n#list\n[]", -1, FALSE, {"x", "y", "z"}, 3},
      {"#vars [x,y]\n#vars [z]\n#list\n[]", 1, FALSE, {"x", "y"}, 1},
      {"#vars [x,y,z]\n#list\n[]", -1, TRUE, {"hz", "x", "y", "z"}, 1},
      // A result file: one group of names, the blocks in the order's name.
      {"#vars [x,y,z]\n#properties [GB, DRLDRL(2,1)]\n#list\n[]", -1, FALSE, {"x", "y", "z"}, 2},
      {"#vars [x,y,z]\n#properties [GB, DRLDRL(1,2), TRIANG]\n#list\n[]", -1, FALSE, {"x", "y", "z"}, 1},
      // -block chooses the ring itself.
      {"#vars [x,y,z]\n#properties [GB, DRLDRL(2,1)]\n#list\n[]", 1, FALSE, {"x", "y", "z"}, 1},
      // An order that does not fit the names is left aside.
      {"#vars [x,y,z]\n#properties [GB, DRLDRL(2,2)]\n#list\n[]", -1, FALSE, {"x", "y", "z"}, 3},
      // A split's component file: a negative count must not wrap into
      // one that adds up (4 + 2^32 - 1).
      {"#vars [x,y,z]\n#properties [GB, DRLDRL(4,-1), TRIANG]\n#list\n[]", -1, FALSE, {"x", "y", "z"}, 3},
      {"#vars [x,y,z]\n#properties [GB, DRLDRL(-1,4)]\n#list\n[]", -1, FALSE, {"x", "y", "z"}, 3},
  };
  for (const Case& c : cases) {
    reset();
    want_block = c.block;
    want_intersect = c.intersect;
    EXPECT_EQ(parse(c.text), 'b') << c.text;
    EXPECT_EQ(variables(), c.names) << c.text;
    EXPECT_EQ(Ord::first_block(), c.first_block) << c.text;
    EXPECT_EQ(modp_server::ring_variables(), c.names.size()) << c.text;
  }
  // A trailing extra variable joins the block the header ended in: after
  // one group, the second block.
  reset();
  add_lvariable("t");
  parse("#vars [x,y]\n#list\n[]");
  EXPECT_EQ(variables(), (std::vector<std::string>{"x", "y", "t"}));
  EXPECT_EQ(Ord::first_block(), 2);
}

TEST_F(Header, ModuloInstallsThePrime) {
  parse("#vars [x,y]\n#modulo 31991\n#list\n[]");
  EXPECT_EQ(characterisc_GFC(), 31991u);
  parse("#vars [x,y]\n#coeffring modulo 7\n#list\n[]");
  EXPECT_EQ(characterisc_GFC(), 7u);
}

TEST_F(Header, FaultsAreClearErrors) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"#vars [x]\n#vars [y]\n#vars [z]\n#list\n[]", "no variable block 2"},
      // A list of primes (the tokenizer checks the primes of a list first).
      {"#vars [x,y]\n#modulo <4294967291 4294967279>\n#list\n[]", "set_module_GFC not implemented"},
      {"#vars [x,y]\n#modulo <31991 65521>\n#list\n[]", "set_module_GFC not implemented"},
      {"#vars [x,y]\n#modulo <65521>\n#list\n[]", "set_module_GFC not implemented"},
      {"#vars [x,y,x]\n#list\n[]", "The variable x is declared twice"},
      {"#vars [x,y]\n#vars [x]\n#list\n[]", "The variable x is declared twice"},
      {"#vars [x,y]\n#modulo 0\n#list\n[]", "not a prime"},
      {"#vars [x,y]\n#modulo 65533\n#list\n[]", "not a prime"},  // 65533 = 13 * 71 * 71
      {"#vars [x,y]\n#modulo 65537\n#list\n[]", "Prime must be"},
      {"#vars [x,y]\n", "EOF premature"},
  };
  for (const Case& c : cases) {
    reset();
    const std::string e = fatal_of([&] { parse(c.text); });
    EXPECT_NE(e.find(c.error), std::string::npos) << c.text << " gave " << e;
  }
  // A trailing extra after two groups would need a third block.
  reset();
  add_lvariable("t");
  EXPECT_NE(fatal_of([&] { parse("#vars [x]\n#vars [y]\n#list\n[]"); }).find("no variable block 2"),
            std::string::npos);
  // The prime in force stays after a refused one.
  EXPECT_EQ(characterisc_GFC(), 65521u);
  // The intersection variable is a name of its own.
  reset();
  want_intersect = TRUE;
  EXPECT_NE(fatal_of([&] { parse("#vars [hz,z]\n#list\n[]"); }).find("The variable hz is declared twice"),
            std::string::npos);
}

TEST_F(Header, DataAreReadModuloTheFilesPrime) {
  String_or_File sof("#vars [x,y]\n#vars [z]\n#modulo 7\n#list\n[3*x^2*z - 9*y/2 + 15, <12>*z, x - x]");
  modp_server::init_file_parse(sof);
  List l = modp_server::parse_List_DMP__DRLDRL__GFC(sof);
  // Pushed in front: the last polynomial first; x - x is dropped.  In the
  // order with first block {x, y}: -9/2 = -1 = 6 modulo 7, 15 = 1.
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(terms(l->_first), (std::vector<Term>{{5, {0, 0, 1}}}));
  ASSERT_NE(l->_rest, nullptr);
  EXPECT_EQ(terms(l->_rest->_first), (std::vector<Term>{{3, {2, 0, 1}}, {6, {0, 1, 0}}, {1, {0, 0, 0}}}));
  EXPECT_EQ(l->_rest->_rest, nullptr);
  kill_all_List_DMP__DRLDRL__GFC(l);

  l = modp_server::import_List_DMP__DRLDRL__GFC("y^2, 8*x");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(terms(l->_first), (std::vector<Term>{{1, {1, 0, 0}}}));
  kill_all_List_DMP__DRLDRL__GFC(l);
}

TEST_F(Header, NamesOutsideTheRingAndZeroDivisionsAreRefused) {
  struct Case {
    I32 block;
    Boolean intersect;
    const char* data;
    const char* error;
  } cases[] = {
      // Under -block the second group lies outside the ring.
      {1, FALSE, "[z + x]", "not declared in the header"},
      {-1, FALSE, "[x/7]", "Inverse of 0"},
      {-1, FALSE, "[w]", "w n'est pas une variable"},
      // One residue per coefficient in this build.
      {-1, FALSE, "[<3 4>*x]", "must end with \">\" after its 1 residue(s)"},
      // Under -intersect a name that is not in the first group is no
      // variable at all.
      {-1, TRUE, "[z + x]", "z n'est pas une variable"},
  };
  for (const Case& c : cases) {
    reset();
    want_block = c.block;
    want_intersect = c.intersect;
    const std::string text = std::string("#vars [x,y]\n#vars [z]\n#modulo 7\n#list\n") + c.data;
    const std::string e = fatal_of([&] {
      String_or_File sof(text.c_str());
      modp_server::init_file_parse(sof);
      kill_all_List_DMP__DRLDRL__GFC(modp_server::parse_List_DMP__DRLDRL__GFC(sof));
    });
    EXPECT_NE(e.find(c.error), std::string::npos) << c.data << " gave " << e;
  }
}

}  // namespace
