/*
 * Turns the text of a polynomial system into term lists and prints such lists back in the same
 * syntax. read_system handles the header lines itself and hands each later non-blank line to
 * parse_poly with the variable list. The order of that list fixes which slot of a term's exps
 * belongs to which variable, so format_poly and normalised_basis need the list in the same order.
 * Bad input throws ParseError with its line number, so no partly read system reaches the caller.
 */
#include "tesk/polyfile.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace tesk {

namespace {

std::string trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

bool is_name_char(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

// The words of a header line after its keyword, each a plain decimal number
// ("0x7", "7abc" and "7.0" are not), and exactly `count` of them.
bool header_numbers(const std::string& rest, std::size_t count, std::vector<long>* out) {
  std::stringstream ss(rest);
  std::string w;
  while (ss >> w) {
    // Nine digits at most keep std::stol from overflowing even where long has 32 bits, and the sum
    // of two such numbers, as formed for 'blocks', still fits.
    if (w.size() > 9 || !std::all_of(w.begin(), w.end(), [](char c) { return std::isdigit((unsigned char)c); }))
      return false;
    out->push_back(std::stol(w));
  }
  return out->size() == count;
}

}  // namespace

// Appends one term per round of the outer loop, as written: equal monomials are not merged and
// zero coefficients stay, so x0+x0 yields two terms.
Poly parse_poly(const std::string& text, const std::vector<std::string>& vars, int line, int max_exponent) {
  std::map<std::string, int> index;
  for (std::size_t i = 0; i < vars.size(); i++) index[vars[i]] = (int)i;
  std::string s;
  for (char c : text)
    if (!std::isspace((unsigned char)c)) s += c;
  if (s.empty()) throw ParseError(line, "empty polynomial");
  Poly p;
  std::size_t i = 0;
  while (i < s.size()) {
    Term t;
    t.coef = 1;
    t.exps.assign(vars.size(), 0);
    bool negative = false;
    // Each finished round appends a term, so an empty p marks the first term, the only one that
    // may lack a sign.
    if (s[i] == '+' || s[i] == '-') {
      negative = s[i] == '-';
      i++;
    } else if (!p.empty()) {
      throw ParseError(line, std::string("expected + or - before '") + s[i] + "'");
    }
    if (i >= s.size()) throw ParseError(line, "missing term after a sign");
    bool have_factor = false;
    // Factors joined by '*' build up the term: for -12*x0^2*x3 the coefficient goes from 1 to 12
    // and the slots of x0 and x3 become 2 and 1; the sign is applied after the loop.
    for (;;) {
      if (i < s.size() && std::isdigit((unsigned char)s[i])) {
        std::size_t j = i;
        while (j < s.size() && std::isdigit((unsigned char)s[j])) j++;
        t.coef *= mpz_class(s.substr(i, j - i));
        i = j;
      } else if (i < s.size() && (std::isalpha((unsigned char)s[i]) || s[i] == '_')) {
        std::size_t j = i;
        while (j < s.size() && is_name_char(s[j])) j++;
        std::string name = s.substr(i, j - i);
        auto it = index.find(name);
        if (it == index.end()) throw ParseError(line, "unknown variable '" + name + "'");
        i = j;
        long e = 1;
        if (i < s.size() && s[i] == '^') {
          i++;
          std::size_t k = i;
          while (k < s.size() && std::isdigit((unsigned char)s[k])) k++;
          if (k == i) throw ParseError(line, "missing exponent after '^'");
          if (k - i > 9) throw ParseError(line, "exponent out of range");
          e = std::stol(s.substr(i, k - i));
          i = k;
        }
        // A repeated variable adds up, so x0*x0^2 gives 3, and the limit is tested on the sum
        // before it is narrowed to int.
        long total = (long)t.exps[it->second] + e;
        if (total > max_exponent)
          throw ParseError(line, "exponent of " + name + " out of range (at most " + std::to_string(max_exponent) + ")");
        t.exps[it->second] = (int)total;
      } else {
        if (i < s.size()) throw ParseError(line, std::string("unexpected '") + s[i] + "'");
        throw ParseError(line, "missing factor");
      }
      have_factor = true;
      if (i < s.size() && s[i] == '*') {
        i++;
        continue;
      }
      break;
    }
    if (!have_factor) throw ParseError(line, "empty term");
    // Without a '*' only a sign or the end may follow a factor, so 2x0 is refused at the 'x'.
    if (i < s.size() && s[i] != '+' && s[i] != '-') throw ParseError(line, std::string("unexpected '") + s[i] + "'");
    if (negative) t.coef = -t.coef;
    p.push_back(t);
  }
  return p;
}

// The vars line must come first, since the block sizes are checked against it and the polynomials
// are parsed with it; blocks and field may follow in either order. A header keyword is recognised
// only until its line has been read.
System read_system(std::istream& in, int max_exponent) {
  System sys;
  std::string raw;
  int line = 0;
  bool have_vars = false, have_blocks = false, have_field = false;
  while (std::getline(in, raw)) {
    line++;
    std::string s = trim(raw);
    if (s.empty()) continue;
    if (!have_vars) {
      if (s.compare(0, 4, "vars") != 0) throw ParseError(line, "expected a 'vars' line");
      std::string rest = trim(s.substr(4));
      std::stringstream ss(rest);
      std::string v;
      while (std::getline(ss, v, ',')) {
        v = trim(v);
        if (v.empty() || !(std::isalpha((unsigned char)v[0]) || v[0] == '_') ||
            !std::all_of(v.begin(), v.end(), is_name_char))
          throw ParseError(line, "invalid variable name '" + v + "'");
        if (std::find(sys.vars.begin(), sys.vars.end(), v) != sys.vars.end())
          throw ParseError(line, "variable '" + v + "' given twice");
        sys.vars.push_back(v);
      }
      if (sys.vars.empty()) throw ParseError(line, "no variables");
      have_vars = true;
    } else if (!have_blocks && s.compare(0, 6, "blocks") == 0) {
      std::vector<long> nb;
      if (!header_numbers(s.substr(6), 2, &nb) || nb[0] + nb[1] != (long)sys.vars.size())
        throw ParseError(line, "'blocks n1 n2' must split the variables");
      sys.n1 = (int)nb[0];
      sys.n2 = (int)nb[1];
      have_blocks = true;
    } else if (!have_field && s.compare(0, 5, "field") == 0) {
      std::vector<long> p;
      if (!header_numbers(s.substr(5), 1, &p)) throw ParseError(line, "'field p' needs 0 or a prime");
      sys.field = (unsigned long)p[0];
      have_field = true;
    } else {
      if (!have_blocks) throw ParseError(line, "expected a 'blocks n1 n2' line");
      if (!have_field) throw ParseError(line, "expected a 'field p' line");
      sys.polys.push_back(parse_poly(s, sys.vars, line, max_exponent));
    }
  }
  // Input that ends within the header may never meet the checks in the loop. The line reported is
  // then the last one read, or 0 for an empty stream.
  if (!have_vars) throw ParseError(line, "no 'vars' line");
  if (!have_blocks) throw ParseError(line, "no 'blocks n1 n2' line");
  if (!have_field) throw ParseError(line, "no 'field p' line");
  return sys;
}

std::string format_poly(const Poly& p, const std::vector<std::string>& vars) {
  if (p.empty()) return "0";
  std::string out;
  for (std::size_t i = 0; i < p.size(); i++) {
    const Term& t = p[i];
    mpz_class a = abs(t.coef);
    bool constant = std::all_of(t.exps.begin(), t.exps.end(), [](int e) { return e == 0; });
    if (t.coef < 0)
      out += "-";
    else if (i)
      out += "+";
    bool star = false;
    // A coefficient of 1 is left out except in a constant term, which would otherwise print as
    // nothing.
    if (a != 1 || constant) {
      out += a.get_str();
      star = true;
    }
    for (std::size_t j = 0; j < t.exps.size(); j++) {
      if (!t.exps[j]) continue;
      if (star) out += "*";
      out += vars[j];
      if (t.exps[j] > 1) {
        out += '^';
        out += std::to_string(t.exps[j]);
      }
      star = true;
    }
  }
  return out;
}

std::vector<std::string> normalised_basis(std::vector<Poly> basis, const std::vector<std::string>& vars,
                                          unsigned long field) {
  std::vector<std::string> out;
  for (Poly& p : basis) {
    // Merge equal monomials and drop zeros, then sort the terms.
    std::map<std::vector<int>, mpz_class> terms;
    for (const Term& t : p) terms[t.exps] += t.coef;
    Poly q;
    for (auto& [e, c] : terms) {
      mpz_class v = c;
      // GMP's % takes the sign of the dividend, so with field 7 a coefficient of -3 stays -3,
      // becomes 4 after the addition, and the last % leaves it at 4.
      if (field) v = ((v % (long)field) + (long)field) % (long)field;
      if (v != 0) q.push_back({v, e});
    }
    // Descending lexicographic order puts the leading term, which the scaling below relies on, in
    // q[0].
    std::sort(q.begin(), q.end(), [](const Term& a, const Term& b) { return a.exps > b.exps; });
    if (!q.empty()) {
      if (field) {
        mpz_class inv;
        mpz_class f((unsigned long)field);
        // With field 7, 3*x0+6 has the inverse 5 for its leading 3 and becomes x0+2.
        mpz_invert(inv.get_mpz_t(), q[0].coef.get_mpz_t(), f.get_mpz_t());
        for (Term& t : q) t.coef = (t.coef * inv) % f;
      } else {
        mpz_class g = 0;
        // Starting from 0 works because gcd(0, a) is |a|. For -4*x0+6 the result 2 is negated to
        // match the leading sign, and the exact divisions give 2*x0-3.
        for (const Term& t : q) g = gcd(g, t.coef);
        if (q[0].coef < 0) g = -g;
        for (Term& t : q) t.coef /= g;
      }
    }
    // A polynomial that cancelled out is kept as "0", so the result has one entry per input
    // polynomial.
    out.push_back(format_poly(q, vars));
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tesk
