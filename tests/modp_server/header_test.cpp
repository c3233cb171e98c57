// The prime-field server's header reader: one or two groups of names give
// the blocks of the two-block order, -block and -intersect declare the
// ring from the first group, "#modulo" installs the prime, and the faults
// of a header (a third group, a list of primes, a modulus that is no
// prime) are clear errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../modp_kernel/modp_support.h"
#include "admin/options.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/server/header.h"
#include "src/server/reader.h"

namespace {

class Header : public Modp_Test {
 protected:
  void SetUp() override {
    Modp_Test::SetUp();
    init_SUCRE__DMP__DRLDRL__GFC();
    reset();
  }
  void TearDown() override {
    reset();
    bind_reader_names({Liste_variables_BigDexp, &extra_nb_vars_BigDexp, &extra_nb_end_vars_BigDexp});
    set_module_GFC(65521);
    Modp_Test::TearDown();
  }
  static void reset() {
    extra_nb_vars_DRLDRL = extra_nb_end_vars_DRLDRL = 0;
    current_id_vars[0] = current_id_vars[1] = 0;
    want_block = -1;
    want_intersect = FALSE;
    want_swap_variables = FALSE;
    tmp_eval_var_one = nullptr;
    global_List_variables = nullptr;
  }
  static int parse(const std::string& text) {
    String_or_File sof(text.c_str());
    return modp_server::init_file_parse(sof);
  }
  static std::vector<std::string> variables() {
    std::vector<std::string> v;
    for (int j = 0; j < Ord::n(); ++j) v.push_back(Liste_variables_DRLDRL[j]);
    return v;
  }
};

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
      {"#vars [x,y]\n#modulo <31991 65521>\n#list\n[]", "outside the range"},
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
}

}  // namespace
