// Helpers of the stand-alone server tests: the reader's process-wide state
// put back between tests, and input read from a text.
#pragma once

#include <string>
#include <vector>

#include "../admin/capture.h"
#include "../kernel/poly_support.h"
#include "admin/string_or_file.h"
#include "src/server/reader.h"
#include "src/server/server_state.h"

class Server_Test : public Poly_Test {
 protected:
  void SetUp() override {
    Poly_Test::SetUp();
    reset_reader();
  }
  void TearDown() override {
    reset_reader();
    Poly_Test::TearDown();
  }
  static void reset_reader() {
    extra_nb_vars_BigDexp = 0;
    extra_nb_end_vars_BigDexp = 0;
    current_id_vars[0] = current_id_vars[1] = 0;
    tmp_eval_var_one = nullptr;
    want_eval_var_one = -1;
    want_swap_variables = FALSE;
    want_set_vectorize = -1;
    want_pipe = want_pipe2 = want_tablix_output = want_kronecker_output = want_magma1_output = FALSE;
    memo_header.clear();
    global_List_variables = nullptr;
  }

  // The header and the list of a text; the keyword token in `keyword`.
  List read_text(const std::string& text, int* keyword = nullptr) {
    String_or_File sof(text.c_str());
    const int k = init_file_parse(sof);
    if (keyword != nullptr) *keyword = k;
    return parse_List_DMP__BigDexp__VGF(sof);
  }

  // The variable names of the degree order, in index order.
  static std::vector<std::string> variables() {
    std::vector<std::string> v;
    for (int j = 0; j < Dexp::Ord::n(); ++j) v.push_back(Liste_variables_BigDexp[j]);
    return v;
  }
};
