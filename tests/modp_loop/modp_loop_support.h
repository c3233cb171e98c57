// The fixture of the prime-field command loop tests: the loop's reading
// end and a peer over a socket pair, in the ring x > y modulo 7 with x
// eliminated.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../admin/capture.h"
#include "../kernel/channel_pair.h"
#include "../modp_kernel/modp_support.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"
#include "src/modp/server/loop.h"
#include "src/server/loop_paths.h"

class Modp_Loop : public Channel_Pair<Modp_Test> {
 protected:
  void SetUp() override {
    Channel_Pair<Modp_Test>::SetUp();
    init_SUCRE__DMP__DRLDRL__GFC();
    init_LEXTRI__DMP__DRLDRL__GFC();
    set_module_GFC(7);
    set_SUCRE__DMP__DRLDRL__GFC(2, 1, 0);  // x > y, x eliminated
    modp_server::memo_last_time_Groebner = 1.5f;
  }
  void TearDown() override {
    modp_server::replace_triang_sets(nullptr);
    modp_server::replace_basis(nullptr);
    for (List* slot : {&modp_server::memo_last_reduc_Groebner, &modp_server::memo_list_reduc, &modp_server::last_lpol}) {
      kill_all_List_DMP__DRLDRL__GFC(*slot);
      *slot = nullptr;
    }
    kill_all_DMP__DRLDRL__GFC(modp_server::last_pol);
    modp_server::last_pol = nullptr;
    modp_server::file_to_parse.close();
    loop_file_directory = ".";
    set_module_GFC(65521);
    Channel_Pair<Modp_Test>::TearDown();
  }
  // The basis of {x y - y, y^2 - y, x^7 - x}: two components, (x - 1, y - 1)
  // and (x^7 - x, y).
  static List split_basis() {
    return modp_server::groebner_basis(cons_List_DMP__DRLDRL__GFC(
        poly({{1, {1, 1}}, {-1, {0, 1}}}),
        cons_List_DMP__DRLDRL__GFC(poly({{1, {0, 2}}, {-1, {0, 1}}}),
                                   cons_List_DMP__DRLDRL__GFC(poly({{1, {7, 0}}, {-1, {1, 0}}}), nullptr))));
  }
  void execute(Messages code) {
    *writer_ << code;
    writer_->flush();
    Messages m = MSG_TOV_UNKNOWN;
    reader_->parse(m, MSG_TOV_UNKNOWN);
    reader_->flush();
  }
  void word(UI32 w) { writer_->ecrirei(&w, 4); }
  static std::vector<UI32> words(const std::vector<unsigned char>& b) {
    std::vector<UI32> w;
    for (size_t i = 0; i + 3 < b.size(); i += 4)
      w.push_back(UI32(b[i]) << 24 | UI32(b[i + 1]) << 16 | UI32(b[i + 2]) << 8 | b[i + 3]);
    return w;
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
  // What the writer's encoding of the value is, as words.
  template <class F>
  std::vector<UI32> encoded(F write) {
    write(*writer_);
    return words(sent_bytes());
  }
  static std::vector<UI32> cat(std::vector<UI32> a, const std::vector<UI32>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  // Sends what was written so far and runs one command.
  void run() {
    writer_->flush();
    Messages m = MSG_TOV_UNKNOWN;
    reader_->parse(m, MSG_TOV_UNKNOWN);
    reader_->flush();
  }
  void symbol(const std::string& s) { writer_->out_Atome(s.c_str()); }
  // The replies, read back at the peer's end: a polynomial is its terms,
  // each a code word, the residue and one halfword per variable; a list
  // its polynomials between Begin and End.
  Poly reply_poly(Messages first) {
    Poly r = nullptr;
    for (Messages m = first; m == MSG_TOV_GDMP || m == MSG_TOV_LAST_GDMP;) {
      const UI32 c = writer_->read_word();
      UI16 h[TOV_NB_NAMES];
      writer_->lires(h, 2 * Ord::n());
      r = add_DMP__DRLDRL__GFC_dd(r, monom_DMP__DRLDRL__GFC(mono(Exps(h, h + Ord::n())).data(), pretend_GFC(c)));
      if (m == MSG_TOV_LAST_GDMP) break;
      *writer_ >> m;
    }
    return r;
  }
  Poly reply_poly() {
    Messages m;
    *writer_ >> m;
    return reply_poly(m);
  }
  List reply_list() {
    Messages m;
    *writer_ >> m;  // Begin
    List r = nullptr;
    for (*writer_ >> m; m != MSG_TOV_End; *writer_ >> m)
      r = append_List_DMP__DRLDRL__GFC(r, cons_List_DMP__DRLDRL__GFC(reply_poly(m), nullptr));
    return r;
  }
  int reply_int() {
    int v = 0;
    *writer_ >> v;
    return v;
  }
  float reply_float() {
    float v = 0;
    *writer_ >> v;
    return v;
  }
  // The terms of the polynomials of l, sorted as a set.
  static std::vector<std::vector<Term>> as_set(List l) {
    std::vector<std::vector<Term>> r;
    for (; l != nullptr; l = l->_rest) r.push_back(terms(l->_first));
    std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](const Term& s, const Term& t) {
        return s.e != t.e ? s.e < t.e : s.c < t.c;
      });
    });
    return r;
  }
};
