// The header, polynomial and list readers of the text input format.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "admin/bus.h"
#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/server/reader.h"
#include "src/server/server_state.h"
#include "src/server/signals.h"

char* tmp_eval_var_one;

namespace {

bool is_data_keyword(int t) { return t != 0 && std::strchr("bcshpdflM", t) != nullptr; }

// The prime list of "#modulo <...>", room for every prime it may keep.
std::vector<unsigned long>& prime_table() {
  static std::vector<unsigned long> tab(MAX_PRIME_LIST);
  return tab;
}

void install_modulo(unsigned ind, unsigned ex, const unsigned long* tab) {
  if (ind != static_cast<unsigned>(-1)) {
    set_module_VGF(ind);
    return;
  }
  std::vector<Rep_VGF> primes(tab, tab + (ex < MAX_PRIME_LIST ? ex : MAX_PRIME_LIST));
  set_modules_VGF(primes.data(), static_cast<unsigned>(primes.size()));
}

// The term being read: its coefficient and its exponents.
struct Term {
  bool present = false;
  VGF coef;
  Order_Word e[TOV_MONOMIAL_WORDS];

  void start(const VGF& one) {
    present = true;
    coef = copy(one);
    BigDexp_Order::null(e);
  }
  void start_if_absent(const VGF& one) {
    if (!present) start(one);
  }
  // Adds the term to r and forgets it.
  DMP__BigDexp__VGF flush(DMP__BigDexp__VGF r) {
    if (!present) return r;
    present = false;
    if (is_zero(coef)) return r;
    return add_DMP__BigDexp__VGF_dd(r, monom_DMP__BigDexp__VGF(e, coef));
  }
};

bool is_factor(int t) { return t == TOKEN_NUMBER || t == TOKEN_INVERSE || t == TOKEN_VARIABLE || t == TOKEN_POWER; }

void check_variable_index(unsigned ind, String_or_File& sof) {
  if (static_cast<int>(ind) >= BigDexp_Order::n())
    Fatal("Variable %u is not declared in the header (%d variables, line %u)\n", ind + 1, BigDexp_Order::n(),
          sof.current_line());
}

// One polynomial; `stop` receives the token that ended it (end of input,
// "," or "]").
DMP__BigDexp__VGF read_polynomial(String_or_File& sof, int& stop) {
  const VGF one = cVGF(1);
  DMP__BigDexp__VGF r = nullptr;
  Term term;
  unsigned ind = 0, ex = 0;
  VGF x;
  int prev = 0;
  for (;;) {
    const int t = get_token(sof, ind, ex, x, FALSE, 0, prime_table().data());
    if (t == TOKEN_END || t == ',' || t == ']') {
      stop = t;
      return term.flush(r);
    }
    if (token_after_parenthesis && is_factor(prev) && is_factor(t))
      Warning("A \"(\" between two factors (line %u): products of parenthesised factors are not expanded\n",
              sof.current_line());
    switch (t) {
      case '+':
      case '-':
        if (prev == '+') {
          if (t == '-' && term.present) neg_d(term.coef);
        } else {
          r = term.flush(r);
          term.start(one);
          if (t == '-') neg_d(term.coef);
        }
        break;
      case TOKEN_INVERSE:
        x = inv(x);
        [[fallthrough]];
      case TOKEN_NUMBER:
        term.start_if_absent(one);
        mult_d(term.coef, x);
        break;
      case TOKEN_VARIABLE:
        check_variable_index(ind, sof);
        term.start_if_absent(one);
        BigDexp_Order::ranger_add(term.e, static_cast<int>(ex), static_cast<int>(ind));
        break;
      case TOKEN_POWER:
        Warning("Erreur de syntaxe: <var>^<nombre> line %u\n", sof.current_line());
        break;
      default:
        break;
    }
    prev = t;
  }
}

// Runs the command loop on the "#read" channel until it reads the end
// command; the list is the last basis it holds.
List_DMP__BigDexp__VGF replay_channel() {
  Messages m = MSG_TOV_UNKNOWN;
  do {
    read_from_txt->parse(m, MSG_TOV_UNKNOWN);
  } while (m != MSG_TOV_QUIT);
  return memo_last_Groebner;
}

List_DMP__BigDexp__VGF read_bracketed_list(String_or_File& sof) {
  List_DMP__BigDexp__VGF l = nullptr;
  int count = 0;
  for (;;) {
    int stop = 0;
    DMP__BigDexp__VGF p = read_polynomial(sof, stop);
    check_status_request();  // a long list is a safe place to answer SIGUSR2
    ++count;
    if (want_pipe2 && count % 128 == 0) Stderr("<%d>", count);
    if (p != nullptr) {
      l = cons_List_DMP__BigDexp__VGF(p, l);
    } else if (stop == ',') {
      // A zero polynomial in the middle does not end the list.
      Warning("Polynomial %d of the list is zero (dropped, line %u)\n", count, sof.current_line());
    }
    if (stop != ',') break;
  }
  if (want_pipe2 && count > 128) Stderr("<%d>\n", count);
  return l;
}

}  // namespace

int init_file_parse(String_or_File& sof) {
  current_id_vars[0] = static_cast<unsigned>(extra_nb_vars_BigDexp);
  current_id_vars[1] = 0;
  global_List_variables = Liste_variables_BigDexp;
  unsigned ind = 0, ex = 0;
  VGF x;
  int t;
  for (;;) {
    t = get_token(sof, ind, ex, x, TRUE, 0, prime_table().data());
    if (is_data_keyword(t)) break;
    if (t == TOKEN_END) Fatal("EOF premature dans l'init d'un fichier en lecture !\n");
    if (t == TOKEN_MODULO) install_modulo(ind, ex, prime_table().data());
  }
  if (want_swap_variables) swap_first_block();
  for (int j = 0; j < extra_nb_end_vars_BigDexp; ++j) add_variable(memo_lvar[j], 0);
  if (tmp_eval_var_one != nullptr) want_eval_var_one = static_cast<I32>(assoc_map(tmp_eval_var_one, 0, FALSE));
  set_SUCRE__DMP__BigDexp__VGF(static_cast<int>(current_id_vars[0]), 0, 0);
  return t;
}

DMP__BigDexp__VGF parse_DMP__BigDexp__VGF(String_or_File& sof) {
  int stop = 0;
  DMP__BigDexp__VGF p = read_polynomial(sof, stop);
  // The list reader sees the closing bracket again.
  if (p != nullptr && stop == ']') sof.unget_char(']');
  return p;
}

List_DMP__BigDexp__VGF parse_List_DMP__BigDexp__VGF(String_or_File& sof) {
  unsigned ind = 0, ex = 0;
  VGF x;
  for (;;) {
    const int t = get_token(sof, ind, ex, x, FALSE, 0, prime_table().data());
    if (t == TOKEN_END) return nullptr;
    if (t == TOKEN_READ) return replay_channel();
    if (t == '[') return read_bracketed_list(sof);
  }
}

List_DMP__BigDexp__VGF import_List_DMP__BigDexp__VGF(const char* s) {
  if (s[0] == '{') {
    const char* end = std::strchr(s + 1, '}');
    if (end == nullptr) Fatal("The file name in %s has no closing }\n", s);
    const std::string name(s + 1, end);
    String_or_File sof(ouvrir(name.c_str(), "r"));
    List_DMP__BigDexp__VGF l = parse_List_DMP__BigDexp__VGF(sof);
    sof.close();
    return l;
  }
  if (s[0] == '[') {
    String_or_File sof(s);
    return parse_List_DMP__BigDexp__VGF(sof);
  }
  const std::string wrapped = std::string("[") + s + "]";
  String_or_File sof(wrapped.c_str());
  return parse_List_DMP__BigDexp__VGF(sof);
}

char* record_comment(int c) {
  static char* buffer = nullptr;
  static unsigned length = 0;
  if (c == -1) return buffer;
  if (buffer == nullptr) {
    buffer = static_cast<char*>(Tov_malloc(MAX_COMMENT_TEXT + 1));
    if (buffer == nullptr) Fatal("Not enough memory for record_comment\n");
  }
  if (length >= MAX_COMMENT_TEXT) Fatal("Cas pas fait dans record_comment\n");
  buffer[length++] = static_cast<char>(c);
  buffer[length] = '\0';
  return buffer;
}
