// tesk-run: the host driver.  Loads the plug-in library as the host does,
// sends the polynomials of a system file, computes, and prints the reduced
// Groebner basis, one polynomial per line, on standard output; the time
// and the counts go to standard error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "tesk/session.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: tesk-run [--mode NAME] [--nb N] [--hilbert] [--batch K] [--verbose N] [--record] [--elim]\n"
               "                [--display] FILE\n"
               "  FILE: a system (vars, blocks, field lines, then one polynomial per line); - reads stdin\n"
               "  --mode NAME: the computation kind (QUARN_COMPUTE_GBASIS, QUARN_COMPUTE_RRFORM, ...)\n"
               "  --nb N: the count of the normal-form and localising kinds\n"
               "  --hilbert: after the basis, its Hilbert numerator (in x1) and the dimension + 2\n"
               "  --display: print the basis as the plug-in's own display writes it\n");
}

// Leaves out untouched unless the whole text is a decimal number from -1000000 to 1000000. The
// test on *s rejects an empty argument, *end rejects trailing text such as 12x, and an overflowing
// number fails the range test because strtol clamps it to a limit of long.
bool int_arg(const char* s, int* out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < -1000000 || v > 1000000) return false;
  *out = (int)v;
  return true;
}

}  // namespace

// Exit statuses: 0 on success or help, 1 for a file, parse or host error, 2 for bad usage, 3 when
// the computation was interrupted.
int main(int argc, char** argv) {
  tesk::RunOptions opt;
  const char* file = nullptr;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    // Captures i by reference and steps over the number it reads, so the loop does not meet it
    // again as an option or a file; a missing or bad number ends the program here.
    auto value = [&](int* out) {
      if (i + 1 >= argc || !int_arg(argv[i + 1], out)) {
        std::fprintf(stderr, "tesk-run: %s needs a number\n", a.c_str());
        std::exit(2);
      }
      i++;
    };
    if (a == "--mode" && i + 1 < argc) {
      opt.mode = argv[++i];
    } else if (a == "--batch") {
      value(&opt.batch);
      if (opt.batch < 1) {
        std::fprintf(stderr, "tesk-run: --batch needs at least 1\n");
        return 2;
      }
    } else if (a == "--verbose") {
      value(&opt.verbose);
    } else if (a == "--nb") {
      value(&opt.nb);
    } else if (a == "--hilbert") {
      opt.hilbert = true;
    } else if (a == "--record") {
      opt.record = true;
    } else if (a == "--elim") {
      opt.elim = true;
    } else if (a == "--display") {
      opt.display = true;
    } else if (a == "-h" || a == "--help") {
      usage();
      return 0;
    } else if (!file && (a == "-" || a[0] != '-')) {
      file = argv[i];
    } else {
      usage();
      return 2;
    }
  }
  if (!file) {
    usage();
    return 2;
  }
  // The system is read before a library is loaded because its field decides which build
  // plugin_path picks.
  tesk::System sys;
  try {
    if (std::strcmp(file, "-") == 0) {
      sys = tesk::read_system(std::cin, 32767);
    } else {
      std::ifstream in(file);
      if (!in) {
        std::fprintf(stderr, "tesk-run: cannot open %s\n", file);
        return 1;
      }
      sys = tesk::read_system(in, 32767);
    }
  } catch (const tesk::ParseError& e) {
    std::fprintf(stderr, "tesk-run: %s: %s\n", file, e.what());
    return 1;
  }
  try {
    tesk::Session host(tesk::plugin_path(sys.field));
    host.echo_console(true);
    // The basis is printed as it arrives rather than held whole.
    if (!opt.display)
      opt.on_result = [&sys](tesk::Poly& p) { std::printf("%s\n", tesk::format_poly(p, sys.vars).c_str()); };
    // With on_result set, the polynomials are printed during this call and r.basis stays empty; an
    // error part way leaves the earlier lines printed.
    tesk::RunResult r = host.run(sys, opt);
    if (opt.display) std::fputs(r.display.c_str(), stdout);
    if (!r.record.empty()) std::fprintf(stderr, "replay record: %s\n", r.record.c_str());
    // A negative max_terms is a status, not a count, so it shows as 0 terms; -2 also adds the
    // interrupted mark and makes the exit status 3.
    std::fprintf(stderr, "time %.3f s, %ld polynomials, %ld terms in the first, at most %ld terms%s\n", r.time,
                 r.count, r.first, r.max_terms < 0 ? 0 : r.max_terms, r.max_terms == -2 ? " (interrupted)" : "");
    return r.max_terms == -2 ? 3 : 0;
  } catch (const tesk::HostError& e) {
    std::fprintf(stderr, "tesk-run: %s\n", e.what());
    return 1;
  }
}
