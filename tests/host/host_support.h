// Reading the test data of the host tests.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "tesk/polyfile.h"

namespace host_test {

inline tesk::System read_system(const std::string& name) {
  std::ifstream in(std::string(QUARN_TEST_DATA) + "/" + name);
  return tesk::read_system(in, 32767);
}

// Reads one polynomial per line. Blank lines are skipped and not counted, so the number passed to
// parse_poly is that of the polynomial, not of the file line. A file that cannot be opened gives
// an empty basis.
inline std::vector<tesk::Poly> read_basis(const std::string& name, const std::vector<std::string>& vars) {
  std::ifstream in(std::string(QUARN_TEST_DATA) + "/" + name);
  std::vector<tesk::Poly> out;
  std::string line;
  int n = 0;
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(tesk::parse_poly(line, vars, ++n, 1 << 20));
  return out;
}

}  // namespace host_test
