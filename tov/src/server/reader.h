// The text input format of the stand-alone server: a header of "#"
// commands (variables, coefficient ring, primes), a data keyword, then a
// bracketed list of polynomials.  Every reader takes its characters from a
// String_or_File, so files, standard input and strings read alike.
//
// Products are read factor by factor: parentheses are skipped, so a
// product of parenthesised factors is not expanded (the reader warns when
// a "(" follows a factor).
#pragma once

#include <string>

#include "admin/string_or_file.h"
#include "admin/tov_types.h"
#include "src/kernel/DMP__BigDexp__VGF.h"

class BUS;

// Tokens of get_token beside the characters "+", "-", ",", "[", "]".
enum Input_Token : int {
  TOKEN_END = -1,
  TOKEN_VARIABLE = 'v',  // ind: the variable, ex: its power
  TOKEN_NUMBER = 'n',    // x: the coefficient
  TOKEN_INVERSE = 'i',   // x: the integer to invert
  TOKEN_POWER = 'e',     // ex: a power not attached to a variable
  TOKEN_MODULO = 'm',    // ind: the prime, or -1 and ex primes in tab
  TOKEN_READ = 'r',      // read_from_txt is open
};

constexpr unsigned MAX_BLOCK_VARIABLES = 500;
constexpr unsigned MAX_LEADING_EXTRAS = 499;
constexpr unsigned MAX_TRAILING_EXTRAS = 10;
constexpr unsigned MAX_PRIME_LIST = 20000;
constexpr unsigned MAX_INPUT_DIGITS = 60000;
constexpr size_t MAX_INPUT_WORD = 65000;     // identifiers and command words
constexpr size_t MAX_READ_NAME = 999;        // the file name of "#read"
constexpr size_t MAX_HEADER_TEXT = 200000;   // memo_header
constexpr unsigned MAX_COMMENT_TEXT = 10000; // record_comment
constexpr size_t MAX_PROPERTIES_TEXT = 1000; // memo_properties

// Variable tables.
using Block_Variables = To_char[MAX_BLOCK_VARIABLES];
extern Block_Variables internal_id_vars[2];
extern unsigned current_id_vars[2];
extern To_char memo_lvar[MAX_TRAILING_EXTRAS];

extern std::string memo_header;  // header text of "#points", written before results
// The text after the last "#properties" (its first MAX_PROPERTIES_TEXT
// characters): the flags describe the data and the order of a result file.
extern std::string memo_properties;
extern BUS* read_from_txt;       // the channel of "#read"
extern char* tmp_eval_var_one;   // -eval-one

// Set by get_token when it skipped a "(" before the token it returns.
extern Boolean token_after_parenthesis;

// The tokens without their coefficients, for any coefficient domain: a
// number or inverse leaves its digits in `digits`; "<" or "{" gives
// TOKEN_RAW_NUMBER with the character in `raw`, the raw coefficient still
// to be read from sof.
struct Coefficient_Text {
  std::string digits;
  int raw = 0;
};
constexpr int TOKEN_RAW_NUMBER = 'R';
int scan_token(String_or_File& sof, unsigned& ind, unsigned& ex, Boolean acquis, unsigned index, unsigned long* tab,
               Coefficient_Text& coef);
// After the residues of a raw coefficient "<...>": the closing ">" must
// follow (blanks and line ends aside), or the coefficient held more
// residues than `residues`, the count of the primes in force.
void close_raw_coefficient(String_or_File& sof, int raw, unsigned residues);
// scan_token with the coefficients read as VGF.
int get_token(String_or_File& sof, unsigned& ind, unsigned& ex, VGF& x, Boolean acquis, unsigned index,
              unsigned long* tab);
int init_file_parse(String_or_File& sof);
DMP__BigDexp__VGF parse_DMP__BigDexp__VGF(String_or_File& sof);
List_DMP__BigDexp__VGF parse_List_DMP__BigDexp__VGF(String_or_File& sof);
List_DMP__BigDexp__VGF import_List_DMP__BigDexp__VGF(const char* s);

// The name table and extra-variable counts of the order the variable
// tables feed (the BigDexp ones unless a build binds its own).
struct Reader_Names {
  To_char* names;
  int* leading_extras;
  int* trailing_extras;
};
void bind_reader_names(const Reader_Names& names);
const Reader_Names& reader_names();
// The last variable of block 0 moves to the front (-swap).
void swap_first_block();

// A name given twice would leave its second place unreachable (every use
// finds the first): add_variable and add_bvariable refuse it, and so does
// refuse_declared for a name already in the blocks.
void refuse_declared(const char* v);
unsigned add_variable(const char* v, unsigned index);
void add_bvariable(const char* v);
void add_lvariable(const char* v);
unsigned assoc_map(const char* s, unsigned index, Boolean acquis);

// Appends c to the comment buffer; -1 only returns it.  Null while nothing
// was recorded.
char* record_comment(int c);
