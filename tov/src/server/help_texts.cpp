/*
 * Holds the help texts of both server builds as named sections and joins them into tables that end
 * with null. A section used by both builds exists once, so an edit to it shows in both programs,
 * while the int_ and modp_ sections differ where the builds do. The option code picks a table
 * through the installed Server_Build and writes its sections one after the other, adding nothing
 * between them. Line breaks at the start and end of each literal are therefore part of the layout,
 * and the order in the tables is the order on the screen.
 */
#include "src/server/help_texts.h"

namespace {

// The sections of the general help, each build's own and those both share.
constexpr const char* int_algorithms = R"(
Algorithms
  By default the server computes a Groebner basis with Buchberger's
  algorithm and the sugar strategy, for the degree reverse lexicographic
  order.  It can also change the ordering to a lexicographic basis (FGLM)
  and decompose a zero-dimensional system into triangular sets.

Usage
  serveur [options] -read FILE      reads FILE in the text input format
                                     ("-" reads standard input)
  serveur -help-protocol             describes the text input format
)";

// The literal opens with a line break, which gives the blank line above the heading. The limits
// named here, a prime below 65535 and no change to a lexicographic order, have to agree with
// modp_selection, which lists no -fglm, and with modp_protocol_commands.
constexpr const char* modp_algorithms = R"(
Algorithms
  By default the server computes a Groebner basis with Buchberger's
  algorithm and the sugar strategy, modulo one prime below 65535, for the
  two-block degree order: degree reverse lexicographic on the first block
  of variables, then on the second (a second "#vars" line of the header
  names the second block).  It decomposes a zero-dimensional system into
  triangular sets; it has no change of ordering to a lexicographic basis.

Usage
  serveur_modp [options] -read FILE  reads FILE in the text input format
                                     ("-" reads standard input)
  serveur_modp -help-protocol        describes the text input format
)";

// Option names must be spelled exactly as in the option table, which compares whole names. The
// list is a selection: the table accepts many more options than the help shows.
constexpr const char* shared_output = R"(
Help
  -help  -help-protocol  -help-output  -version

Output control
  -pipe        clean output for another program (a result file that the
               server reads back), quiet
  -pipe2       as -pipe, and progress counts while reading
  -display     print the input instead of computing
  -quiet       no messages
  -nooutput    no result
  -fortran     linear output (the default)
  -last        only the last polynomial of the result
  -tovpath DIR the home directory of the server
)";

// -fglm and -change are one entry because both set the same switch. -no-hilbert also turns the
// solution count off, so "-no-hilbert -sol" leaves the count on and "-sol -no-hilbert" leaves it
// off.
constexpr const char* int_selection = R"(
Algorithm selection
  -fglm, -change   change of ordering to lex after the basis
  -lextri          lextriangular decomposition
  -noreduc         no complete reduction of the basis
  -nocheck         no check of the basis
  -pretend         take the input as a basis
  -no-hilbert      no Hilbert series
  -sol, -nosol     count the solutions, or not
  -prime P         the prime of the example systems
)";

// The default prime 65521 is written out both here and in modp_protocol_commands, so the two must
// be changed together.
constexpr const char* modp_selection = R"(
Algorithm selection
  -lextri          lextriangular decomposition
  -split           two-step decomposition, each component to its own file
  -noreduc         no complete reduction of the basis
  -nocheck         no check of the basis
  -pretend         take the input as a basis
  -no-hilbert      no Hilbert series
  -sol, -nosol     count the solutions, or not
  -prime P         the prime, unless the file names one (default 65521)
)";

// A capital word stands for an argument, and the number of such words must equal the nargs of the
// option's entry: one for -dGrob, none for -fake. -vardo and -kronecker also switch on the
// immediate display, as -display does.
constexpr const char* shared_expert = R"(
Expert options
  -fake  -dGrob D  -dGrob_min N  -header WORD  -trace  -notrace

Format conversion
  -vardo       the input in the Vardo form
  -kronecker   the input as a Kronecker script
)";

// These names are set in the environment in front of the command, not given as options; typed as
// an argument, TOVMAXMEM=100 would be a bad option.
constexpr const char* shared_environment = R"(
Environment
  TOVMAXMEM=MB   the memory the server may take for its computations, in
                 megabytes (default: half the memory of this machine);
                 reaching it ends the run with "Memory bound reached"
  TOVFILEDIR=DIR the directory under which a master's file commands work
                 (default: the working directory)
  TOVCONNECT=H,H the hosts a master may make the server connect to
                 (default: the loopback names)
)";

// In the last line the "-" is the argument of -read, not an option of its own. Options may stand
// before or after -read, since it only records the file name.
constexpr const char* int_examples = R"(
Examples
  serveur -read cyclic5.txt
  serveur -pipe -read cyclic5.txt > cyclic5.gb
  serveur -quiet -fglm -read katsura4.txt
  cat system.txt | serveur -read -
)";

// The bare 3 in the third line is not in the option table, and flags() would refuse it, so the
// program has to take such a number itself.
constexpr const char* modp_examples = R"(
Examples
  serveur_modp -read lextri_split.txt
  serveur_modp -pipe -read system.txt > system.gb
  TOVBLOCK=3 serveur_modp 3
  cat system.txt | serveur_modp -read -
)";

}  // namespace

// A const array at namespace scope is visible to other sources only if it was declared extern
// before, so the header included at the top is needed here. The closing null is what stops the
// loop that prints the sections.
const char* const general_help_text[] = {int_algorithms,     shared_output, int_selection, shared_expert,
                                         shared_environment, int_examples,  nullptr};
// Keeps the same order as the integer table and differs in the first, third and sixth sections
// only. A section added to one table does not appear in the other by itself.
const char* const modp_general_help_text[] = {modp_algorithms,    shared_output, modp_selection, shared_expert,
                                              shared_environment, modp_examples, nullptr};

namespace {

// The sections of the text-format help: the format, each build's header
// commands and coefficient forms, and what both builds share.
constexpr const char* protocol_intro = R"(
The text input format
  A header of commands, one per line, a data keyword, then a list of
  polynomials between "[" and "]", separated by ",".
)";

// The text stops right after its last entry with a single line break, because
// shared_protocol_commands carries on the same list.
constexpr const char* int_protocol_commands = R"(
Commands
  #vars [x,y,z]         the variables, the first one the largest; each
                        name once
  #coeffring integer    integer or rational coefficients (the default)
  #coeffring modulo P   coefficients modulo the prime P, between 2^31 and
                        2^32
  #modulo P             the same
  #modulo <P1 P2 ...>   the primes of the coefficient vectors, at most
                        20000, each between 2^31 and 2^32; without -vect
                        their count is the length of the vectors, after
                        -vect N the first N of them serve (fewer are
                        refused); #modulo P is #modulo <P>
  #properties [flags]   what the data is
)";

// Parallel to the integer list, with the differences that matter to a user: one prime instead of a
// vector of them, and a second #vars line that sets the second block.
constexpr const char* modp_protocol_commands = R"(
Commands
  #vars [x,y,z]         the variables, the first one the largest; each
                        name once; a second #vars line names the second
                        block of the order
  #coeffring modulo P   coefficients modulo the prime P, below 65535;
                        without it, the prime of -prime (65521 by default)
  #modulo P             the same; a list of primes is refused
  #properties [flags]   what the data is; the order DRLDRL(a,b) of a
                        result file reads back as its two blocks (the last
                        b variables form the second)
)";

// Begins on the line of the opening delimiter on purpose: a line break there would put a blank
// line in the middle of the Commands list. The indentation matches that of the section before it.
constexpr const char* shared_protocol_commands = R"(  #points TEXT>         text copied into the header of the results
  #read FILE            a file of channel commands instead of a list
  #C text, #comment text   a comment line
  #error text           stops with an error
  #begin, #list         the data keyword: compute a Groebner basis
)";

// Completes the sentence begun by "#begin, #list" in the shared section, so it must directly
// follow that one in the table.
constexpr const char* int_data_keywords = R"(  #change #pretend #homog #display #save #fglm #decomp_step1 #Map
                        other data keywords
)";

// Leaves out #change, which the integer build lists, in line with the missing change of ordering.
constexpr const char* modp_data_keywords = R"(  #pretend #homog #display #save #fglm #decomp_step1 #Map
                        other data keywords
)";

// Opens the Syntax list, which the coefficient forms and then the term forms continue without a
// heading of their own.
constexpr const char* syntax_names = R"(
Syntax
  identifiers    a letter or "%", then letters, digits, "%" and "_"
  integers       runs of at most 60000 digits
)";

// The number of residues between the angle brackets has to match the length of the prime vector,
// whereas the other build takes a single one.
constexpr const char* int_coefficient_forms = R"(  3/4            3 times the inverse of 4 (rational coefficients)
  <r1 r2 ...>    a coefficient given residue by residue, one per prime
)";

// With the default prime 65521 the inverse of 4 is 49141, and 3/4 reads as 16381: 4 times 16381 is
// 65524, which leaves 3.
constexpr const char* modp_coefficient_forms = R"(  3/4            3 times the inverse of 4 modulo the prime
  <r>            a coefficient given as its residue
)";

// Shared, so it may state only what holds for both builds. The note on parentheses matters for
// results: at x = 3 the product (x+1)*(x-1) is 8, but the text read as x+1*x-1 gives 5. In "x - -
// y" the blank is needed, because "--" would start a comment.
constexpr const char* syntax_terms_flags_example = R"(  x^3, x**3      powers (the number right after the variable)
  2 x^2 y, 2*x^2*y   products: factors side by side, "*" optional
  + and -        start a new term, which must follow ("x+" alone is an
                 error; x - - y reads as x - 1 - y); "--" starts a comment
                 to the line end
  Parentheses are skipped: a product of parenthesised factors such as
  (x+1)*(x-1) is not expanded (it reads as x+1*x-1); the reader warns.

Property flags
  NONE, System   a list of equations
  GB             a completely reduced Groebner basis
  GBNR           a Groebner basis, not completely reduced
  Dexp, Lexp     degree reverse lexicographic, lexicographic ordering
  RR             rational representation
  UR             lex basis in shape lemma form
  RUR            rational univariate representation
  UP             a univariate polynomial
  TRIANG         a triangular set
  RADICAL, PRIME the ideal is radical, prime
  REALNUM, INTERVAL, NBREAL   real roots, an interval, their number

Example
  #C cyclic 3
  #vars [x,y,z]
  #list
  [x+y+z, x*y+y*z+z*x, x*y*z-1]
)";

}  // namespace

// The order is fixed by the joins: sections that open without a line break go on with the list of
// the section before them, so moving one would place its lines under the wrong heading.
const char* const protocol_help_text[] = {
    protocol_intro, int_protocol_commands, shared_protocol_commands,   int_data_keywords,
    syntax_names,   int_coefficient_forms, syntax_terms_flags_example, nullptr};
// Same positions as above, with the build's own text in the second, fourth and sixth places.
const char* const modp_protocol_help_text[] = {
    protocol_intro, modp_protocol_commands, shared_protocol_commands,   modp_data_keywords,
    syntax_names,   modp_coefficient_forms, syntax_terms_flags_example, nullptr};

// One string instead of a table, the same for both builds and so not part of Server_Build; the
// text form of help_in_pager wraps it. In a raw literal the backslash of the split symbol stands
// as it is, where an ordinary literal would need it doubled.
const char* const output_help_text = R"(
Progress symbols
  +      a reduction to a nonzero polynomial (Buchberger's algorithm)
  *      a reduction to zero
  [n]    the total or sugar degree of the current critical pair
  |n|    the staircase is closed; n bounds the number of complex roots
         with multiplicities
  <      a polynomial being completely reduced
  /\     a split in a decomposition
  |      no split in a decomposition
)";
