// The tokenizer of the text input format and its "#" commands.
#include <cctype>
#include <cstring>
#include <string>

#include "admin/bus.h"
#include "admin/options.h"
#include "admin/report.h"
#include "src/server/loop_io.h"
#include "src/server/reader.h"

std::string memo_header;
std::string memo_properties;
// The channel of the latest "#read", null before the first; read_command creates and deletes it.
BUS* read_from_txt;
Boolean token_after_parenthesis;

namespace {

// What a command handler returns when reading goes on.
constexpr int GO_ON = 0;

// Command words take "_" too, or the keyword "decomp_step1" could never be
// read.
bool is_word_char(int c) { return c >= 0 && (std::isalnum(c) || c == '_'); }
// The test c >= 0 comes first because isalnum must not get arbitrary negative values, and it makes
// a run stop at the end of the input, which get_char reports as -1.
bool is_identifier_char(int c) { return c >= 0 && (std::isalnum(c) || c == '%' || c == '_'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Reads the characters that `keep` accepts, at most `limit` of them; the
// first other character is put back.
template <class Keep>
std::string read_run(String_or_File& sof, Keep keep, size_t limit, const char* what) {
  // keep must refuse -1, or the loop would not stop at the end of the input. The limit is tested
  // before a character is added, so a run of exactly `limit` characters is still accepted.
  std::string s;
  int c;
  while (keep(c = sof.get_char())) {
    if (s.size() >= limit) Fatal("%s longer than %zu characters (line %u)\n", what, limit, sof.current_line());
    s += static_cast<char>(c);
  }
  sof.unget_char(c);
  return s;
}

// Skips blanks and tabs, and line ends when `lines` (counting them).
// Returns the first other character, which is consumed.
int skip_blanks(String_or_File& sof, bool lines) {
  // The end of the input comes back as -1 like any other character, so callers must test for it or
  // put it back for the next reader.
  for (;;) {
    const int c = sof.get_char();
    if (c == ' ' || c == '\t') continue;
    if (lines && c == '\n') {
      sof.new_line();
      continue;
    }
    return c;
  }
}

// Reads to the line end, which is counted; false at the end of the input.
bool skip_line(String_or_File& sof) {
  for (;;) {
    const int c = sof.get_char();
    if (c == -1) return false;
    if (c == '\n') {
      sof.new_line();
      return true;
    }
  }
}

// An unsigned decimal after optional blanks; `what` names it in the error
// for a missing number or one above `max`.
unsigned long read_decimal(String_or_File& sof, unsigned long max, const char* what) {
  sof.unget_char(skip_blanks(sof, false));
  const std::string digits = read_run(sof, is_digit, MAX_INPUT_DIGITS, "A number");
  if (digits.empty()) Fatal("A number is missing after %s (line %u)\n", what, sof.current_line());
  unsigned long v = 0;
  for (char d : digits) {
    v = v * 10 + static_cast<unsigned long>(d - '0');
    if (v > max)
      Fatal("The number %s after %s is too large (at most %lu, line %u)\n", digits.c_str(), what, max,
            sof.current_line());
  }
  return v;
}

unsigned read_power(String_or_File& sof) {
  // The cast loses nothing as long as TOV_MAX_EXPONENT fits an unsigned, since larger values have
  // already ended in Fatal.
  return static_cast<unsigned>(read_decimal(sof, TOV_MAX_EXPONENT, "a power"));
}

constexpr unsigned long LARGEST_WORD = 0xFFFFFFFFul;

// 2^32 - 1 is no prime, and as an index it would read as the mark of a
// prime list.
unsigned long read_prime(String_or_File& sof) { return read_decimal(sof, LARGEST_WORD - 1, "#modulo"); }

// "<" p1 p2 ... ">": the primes go to tab while it has room.  Which primes
// a build accepts is its header reader's concern.
void read_prime_list(String_or_File& sof, unsigned& ind, unsigned& ex, unsigned long* tab) {
  unsigned count = 0;
  bool warned = false;
  for (;;) {
    const int c = skip_blanks(sof, true);
    if (c == '>') break;
    if (c == -1) Fatal("End of file while reading a list of primes\n");
    if (!is_digit(c)) Fatal("Unexpected character |%c| in a list of primes (line %u)\n", c, sof.current_line());
    sof.unget_char(c);
    const unsigned long p = read_prime(sof);
    if (count < MAX_PRIME_LIST) {
      tab[count++] = p;
    } else if (!warned) {
      warned = true;
      Output("List of primes is too long (ignored)\n");
    }
  }
  ind = static_cast<unsigned>(-1);
  ex = count;
}

// "#properties": the rest of the line is kept (its first characters) for
// the header readers that use it.
int properties_command(String_or_File& sof) {
  memo_properties.clear();
  for (;;) {
    const int c = sof.get_char();
    if (c == -1) return TOKEN_END;
    if (c == '\n') {
      sof.new_line();
      return GO_ON;
    }
    if (memo_properties.size() < MAX_PROPERTIES_TEXT) memo_properties += static_cast<char>(c);
  }
}

// The echo of "#C" and "#comment" lines.
int comment_command(String_or_File& sof, const std::string& word) {
  // Script output needs "// " in place of the command word, so that the echoed line is a comment
  // to the program that runs the script. A Tablix record prints nothing here; record_comment
  // collects the characters until tablix_output asks for them.
  const bool script = want_kronecker_output || want_magma1_output;
  if (want_pipe && !want_tablix_output) {
    if (script)
      Output("// ");
    else
      Output("#%s", word.c_str());
  }
  for (;;) {
    const int c = sof.get_char();
    if (c == -1) return TOKEN_END;
    if (want_tablix_output)
      record_comment(c);
    else if (want_pipe)
      Output("%c", c);
    // Tested after the echo, so the line end itself is copied too.
    if (c == '\n') {
      sof.new_line();
      return GO_ON;
    }
  }
}

// Shows the rest of the line before ending the program, so that the message written into the input
// reaches the user. At the end of the input a line end is supplied.
[[noreturn]] void error_command(String_or_File& sof, const std::string& word) {
  Output("#%s", word.c_str());
  for (;;) {
    const int c = sof.get_char();
    if (c == -1) {
      Output("\n");
      break;
    }
    Output("%c", c);
    if (c == '\n') break;
  }
  Fatal("#error in input !\n");
}

// Copies everything up to and including ">", over several lines if need be, or to the end of the
// input. The leading "\n#points " restores the command word already consumed, so the text can be
// read back from a result file.
int points_command(String_or_File& sof) {
  std::string text = "\n#points ";
  for (;;) {
    const int c = sof.get_char();
    if (c == -1) break;
    if (c == '\n') sof.new_line();
    text += static_cast<char>(c);
    if (c == '>') break;
  }
  text += '\n';
  if (memo_header.size() + text.size() > MAX_HEADER_TEXT)
    Fatal("The header text of #points is longer than %zu characters\n", MAX_HEADER_TEXT);
  memo_header += text;
  return GO_ON;
}

// "integer" and "rational" change nothing. "modulo" accepts one number only, not a list in angle
// brackets, and gives the same token as "#modulo".
int coeffring_command(String_or_File& sof, unsigned& ind) {
  sof.unget_char(skip_blanks(sof, true));
  const std::string sub = read_run(sof, is_word_char, MAX_INPUT_WORD, "A word");
  if (sub == "integer" || sub == "rational") return GO_ON;
  if (sub == "modulo") {
    sof.unget_char(skip_blanks(sof, true));
    ind = static_cast<unsigned>(read_prime(sof));
    return TOKEN_MODULO;
  }
  Warning("Unknow sub command %s of coeffring\n", sub.c_str());
  return GO_ON;
}

// Declared ahead because modulo_command falls back on it.
int unknown_command(const std::string& word);

// A digit starts a single prime, returned in ind with ex left alone; "<" starts a list. For
// anything else the character is put back, and unknown_command warns and lets reading go on, as
// "modulo" is not in its table.
int modulo_command(String_or_File& sof, const std::string& word, unsigned& ind, unsigned& ex, unsigned long* tab) {
  const int c = skip_blanks(sof, true);
  if (is_digit(c)) {
    sof.unget_char(c);
    ind = static_cast<unsigned>(read_prime(sof));
    return TOKEN_MODULO;
  }
  if (c == '<') {
    read_prime_list(sof, ind, ex, tab);
    return TOKEN_MODULO;
  }
  sof.unget_char(c);
  Output("Syntax #modulo number or #modulo <p1 p2 ...>\n");
  return unknown_command(word);
}

int read_command(String_or_File& sof) {
  sof.unget_char(skip_blanks(sof, false));
  const std::string name = read_run(
      sof, [](int c) { return c > ' ' && c != 0x7F; }, MAX_READ_NAME, "The file name of #read");
  if (name.empty()) Fatal("#read needs a file name (line %u)\n", sof.current_line());
  open_read_channel(name);
  return TOKEN_READ;
}

// The data keywords in the order they are tried; 0: ignored.
struct Keyword {
  const char* word;
  int token;
};
constexpr Keyword KEYWORDS[] = {
    {"begin", 'b'}, {"change", 'c'},       {"pretend", 'p'}, {"homog", 'h'}, {"display", 'd'}, {"save", 's'},
    {"fglm", 'f'},  {"decomp_step1", 'l'}, {"Map", 'M'},     {"vars", 0},    {"list", 'b'},
};

int unknown_command(const std::string& word) {
  for (const Keyword& k : KEYWORDS)
    if (word == k.word) {
      if (k.token != 0) return k.token;
      Warning("%s is ignored\n", word.c_str());
      return GO_ON;
    }
  // Only the command word has been consumed; what follows it on the line is scanned as ordinary
  // tokens.
  Warning("Unknown fn #%s (ignored)\n", word.c_str());
  return GO_ON;
}

int command(String_or_File& sof, unsigned& ind, unsigned& ex, unsigned long* tab) {
  const std::string word = read_run(sof, is_word_char, MAX_INPUT_WORD, "A command word");
  if (word == "error") error_command(sof, word);
  if (word == "C" || word == "comment") return comment_command(sof, word);
  if (word == "properties") return properties_command(sof);
  if (word == "points") return points_command(sof);
  if (word == "vars") return GO_ON;
  if (word == "coeffring") return coeffring_command(sof, ind);
  if (word == "modulo") return modulo_command(sof, word, ind, ex, tab);
  if (word == "read") return read_command(sof);
  return unknown_command(word);
}

// The variable `name` and the power after it.
int variable_token(String_or_File& sof, const std::string& name, unsigned& ind, unsigned& ex, Boolean acquis,
                   unsigned index) {
  ind = assoc_map(name.c_str(), index, acquis);
  ex = 1;
  const int c = sof.get_char();
  if (c == '^') {
    ex = read_power(sof);
  } else if (c == '*') {
    const int d = sof.get_char();
    if (d == '*')
      ex = read_power(sof);
    else
      sof.unget_char(d);
  } else {
    sof.unget_char(c);
  }
  return TOKEN_VARIABLE;
}

int identifier(String_or_File& sof, unsigned& ind, unsigned& ex, Boolean acquis, unsigned index) {
  const std::string name = read_run(sof, is_identifier_char, MAX_INPUT_WORD, "A variable name");
  return variable_token(sof, name, ind, ex, acquis, index);
}

// "?" and "@" are the names of the variables a decomposition adds, which
// the header of its component files leaves out: in a polynomial they are
// variables, not characters to skip (skipping "?" in "?+98" would read the
// constant 98 and make the whole ring of a component).
bool extra_variable_name(int c, Boolean acquis) { return !acquis && (c == '?' || c == '@'); }

// The digits of a number, into `digits`.
void number(String_or_File& sof, std::string& digits) {
  // The digits stay text because a coefficient may exceed a machine word; get_token converts them.
  digits.clear();
  int c;
  while (is_digit(c = sof.get_char())) {
    if (digits.size() >= MAX_INPUT_DIGITS) Fatal("Limit for ASCII size of digits is %u\n", MAX_INPUT_DIGITS);
    digits += static_cast<char>(c);
  }
  sof.unget_char(c);
}

}  // namespace

int scan_token(String_or_File& sof, unsigned& ind, unsigned& ex, Boolean acquis, unsigned index, unsigned long* tab,
               Coefficient_Text& coef) {
  token_after_parenthesis = FALSE;
  for (;;) {
    const int c = sof.get_char();
    switch (c) {
      case -1:
      case '+':
      case ',':
      case '[':
      case ']':
        return c;
      case '(':
        token_after_parenthesis = TRUE;
        continue;
      case '\t':
      case ')':
      case '>':
      case '\r':
      case ' ':
        continue;
      case '\n':
        sof.new_line();
        continue;
      case '-': {
        const int d = sof.get_char();
        if (d != '-') {
          sof.unget_char(d);
          return '-';
        }
        if (!skip_line(sof)) return TOKEN_END;
        continue;
      }
      case '*': {
        const int d = sof.get_char();
        if (d == -1) return TOKEN_END;
        if (d != '*') {
          sof.unget_char(d);
          continue;
        }
        ex = read_power(sof);
        return TOKEN_POWER;
      }
      case '^':
        ex = read_power(sof);
        return TOKEN_POWER;
      case '/': {
        const int d = sof.get_char();
        sof.unget_char(d);
        if (!is_digit(d)) Fatal("A \"/\" must be followed by digits (line %u)\n", sof.current_line());
        number(sof, coef.digits);
        return TOKEN_INVERSE;
      }
      case '<':
      case '{':
        coef.raw = c;
        return TOKEN_RAW_NUMBER;
      case '#': {
        const int t = command(sof, ind, ex, tab);
        if (t != GO_ON) return t;
        continue;
      }
      default:
        break;
    }
    if (c >= 0 && (std::isalpha(c) || c == '%')) {
      sof.unget_char(c);
      return identifier(sof, ind, ex, acquis, index);
    }
    if (is_digit(c)) {
      sof.unget_char(c);
      number(sof, coef.digits);
      return TOKEN_NUMBER;
    }
    if (extra_variable_name(c, acquis))
      return variable_token(sof, std::string(1, static_cast<char>(c)), ind, ex, acquis, index);
    Warning("Unknown char |%c| (%u)\n", c, static_cast<unsigned>(static_cast<unsigned char>(c)));
  }
}

void close_raw_coefficient(String_or_File& sof, int raw, unsigned residues) {
  if (raw != '<') return;
  const int c = skip_blanks(sof, true);
  if (c != '>')
    Fatal("A coefficient <...> must end with \">\" after its %u residue(s), one per prime in force (line %u)\n",
          residues, sof.current_line());
}

int get_token(String_or_File& sof, unsigned& ind, unsigned& ex, VGF& x, Boolean acquis, unsigned index,
              unsigned long* tab) {
  Coefficient_Text coef;
  const int t = scan_token(sof, ind, ex, acquis, index, tab, coef);
  if (t == TOKEN_NUMBER || t == TOKEN_INVERSE) x = String_to_VGF(coef.digits.c_str());
  if (t != TOKEN_RAW_NUMBER) return t;
  parse_raw_VGF(sof, x, coef.raw);
  close_raw_coefficient(sof, coef.raw, size_of_vectors);
  return TOKEN_NUMBER;
}
