// The fixture of the prime-field reader tests: the algorithm chain set up,
// the reader's tables put back between tests, and a header read from a
// text.
#pragma once

#include <string>
#include <vector>

#include "../modp_kernel/modp_support.h"
#include "admin/options.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/server/header.h"
#include "src/server/reader.h"

class Header_Test : public Modp_Test {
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
    memo_header.clear();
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
