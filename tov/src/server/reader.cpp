// The header, polynomial and list readers of the text input format.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "admin/bus.h"
#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"
#include "platform/word_prime.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/server/loop_io.h"
#include "src/server/reader.h"
#include "src/server/reader_impl.h"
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

// The primes of "#modulo P" or "#modulo <P1 P2 ...>" become the prime
// vector.  Without -vect the file says how many primes the coefficients
// carry (a result file written with several primes reads back with them),
// and that length then holds for the rest of the run; after -vect n the
// first n primes of the list serve, and fewer are refused.  Each must be a
// prime between 2^31 and 2^32, which the coefficient arithmetic requires.
void install_modulo(unsigned ind, unsigned ex, const unsigned long* tab) {
  std::vector<Rep_VGF> primes;
  if (ind != static_cast<unsigned>(-1))
    primes.push_back(ind);
  else
    primes.assign(tab, tab + (ex < MAX_PRIME_LIST ? ex : MAX_PRIME_LIST));
  if (primes.empty()) Fatal("#modulo <> names no prime\n");
  for (Rep_VGF p : primes) {
    if (p < SMALLEST_PRIME_VGF)
      Fatal("The prime %u of #modulo is outside the range of the coefficients (2^31 to 2^32)\n", p);
    if (!is_prime32(p)) Fatal("The modulus %u of #modulo is not a prime\n", p);
  }
  const unsigned m = static_cast<unsigned>(primes.size());
  if (want_set_vectorize < 0) {
    set_VGF(m, primes.data());
    want_set_vectorize = static_cast<I32>(m);
  } else {
    set_modules_VGF(primes.data(), m);
  }
}

int vgf_token(String_or_File& sof, unsigned& ind, unsigned& ex, VGF& x) {
  return get_token(sof, ind, ex, x, FALSE, 0, prime_table().data());
}

DMP__BigDexp__VGF read_polynomial(String_or_File& sof, int& stop) {
  return reader_detail::read_polynomial<DMP__BigDexp__VGF_Ops>(sof, stop, cVGF(1), vgf_token);
}

// Runs the command loop on the "#read" channel until it reads the end
// command; the list is the last basis it holds (none when the "#read" was
// refused). The list is handed over:
// the loop forgets it, so the caller may release it without the loop
// releasing it again when it next stores a basis.
List_DMP__BigDexp__VGF replay_channel() {
  if (!replay_read_channel()) return nullptr;
  List_DMP__BigDexp__VGF l = memo_last_Groebner;
  memo_last_Groebner = nullptr;
  return l;
}

List_DMP__BigDexp__VGF read_bracketed_list(String_or_File& sof) {
  return reader_detail::read_bracketed_list<DMP__BigDexp__VGF_Ops>(sof, cVGF(1), vgf_token);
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
