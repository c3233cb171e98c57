#include "src/server/help_texts.h"

const char* const general_help_text = R"(
Algorithms
  By default the server computes a Groebner basis with Buchberger's
  algorithm and the sugar strategy, for the degree reverse lexicographic
  order.  It can also change the ordering to a lexicographic basis (FGLM)
  and decompose a zero-dimensional system into triangular sets.

Usage
  serveur [options] -read FILE      reads FILE in the text input format
                                     ("-" reads standard input)
  serveur -help-protocol             describes the text input format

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

Algorithm selection
  -fglm, -change   change of ordering to lex after the basis
  -lextri          lextriangular decomposition
  -noreduc         no complete reduction of the basis
  -nocheck         no check of the basis
  -pretend         take the input as a basis
  -no-hilbert      no Hilbert series
  -sol, -nosol     count the solutions, or not
  -prime P         the prime of the example systems

Expert options
  -fake  -dGrob D  -dGrob_min N  -header WORD  -trace  -notrace

Format conversion
  -vardo       the input in the Vardo form
  -kronecker   the input as a Kronecker script

Environment
  TOVMAXMEM=MB   the memory the server may take for its computations, in
                 megabytes (default: half the memory of this machine);
                 reaching it ends the run with "Memory bound reached"
  TOVFILEDIR=DIR the directory under which a master's file commands work
                 (default: the working directory)
  TOVCONNECT=H,H the hosts a master may make the server connect to
                 (default: the loopback names)

Examples
  serveur -read cyclic5.txt
  serveur -pipe -read cyclic5.txt > cyclic5.gb
  serveur -quiet -fglm -read katsura4.txt
  cat system.txt | serveur -read -
)";

const char* const protocol_help_text = R"(
The text input format
  A header of commands, one per line, a data keyword, then a list of
  polynomials between "[" and "]", separated by ",".

Commands
  #vars [x,y,z]         the variables, the first one the largest
  #coeffring integer    integer or rational coefficients (the default)
  #coeffring modulo P   coefficients modulo a prime
  #modulo P             the same
  #modulo <P1 P2 ...>   the primes of the coefficient vectors, at most
                        20000, each between 2^31 and 2^32
  #properties [flags]   what the data is (skipped by the reader)
  #points TEXT>         text copied into the header of the results
  #read FILE            a file of channel commands instead of a list
  #C text, #comment text   a comment line
  #error text           stops with an error
  #begin, #list         the data keyword: compute a Groebner basis
  #change #pretend #homog #display #save #fglm #decomp_step1 #Map
                        other data keywords

Syntax
  identifiers    a letter or "%", then letters, digits, "%" and "_"
  integers       runs of at most 60000 digits
  3/4            3 times the inverse of 4 (rational coefficients)
  <r1 r2 ...>    a coefficient given residue by residue
  x^3, x**3      powers (the number right after the variable)
  2 x^2 y, 2*x^2*y   products: factors side by side, "*" optional
  + and -        start a new term; "--" starts a comment to the line end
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
