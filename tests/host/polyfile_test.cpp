// The system file reader: header lines that are not exactly what they
// should be are errors with their line number, never read as something else.
#include <gtest/gtest.h>

#include <sstream>

#include "tesk/polyfile.h"

namespace {

// Returns the ParseError text, or the empty string when the header is accepted, so a malformed
// case that slips through shows up as a mismatch.
std::string error_of(const std::string& text) {
  std::istringstream in(text);
  try {
    tesk::read_system(in, 100);
  } catch (const tesk::ParseError& e) {
    return e.what();
  }
  return "";
}

TEST(SystemFile, MalformedHeaderLinesAreErrorsWithTheirLine) {
  const std::string field_error = ": 'field p' needs 0 or a prime";
  const std::string blocks_error = ": 'blocks n1 n2' must split the variables";
  struct Case {
    const char* text;
    std::string error;
  } cases[] = {
      {"vars x,y\nblocks 2 0\nfield 0x7\nx+1\n", "line 3" + field_error},
      {"vars x,y\nblocks 2 0\nfield 7abc\nx+1\n", "line 3" + field_error},
      {"vars x,y\nblocks 2 0\nfield 7.0\nx+1\n", "line 3" + field_error},
      {"vars x,y\nblocks 2 0\nfield 7 11\nx+1\n", "line 3" + field_error},
      {"vars x,y\nblocks 2 0\nfield -7\nx+1\n", "line 3" + field_error},
      {"vars x,y\nblocks 2 0\nfield\nx+1\n", "line 3" + field_error},
      {"vars x,y\nblocks 1 1 extra\nfield 7\nx+1\n", "line 2" + blocks_error},
      {"vars x,y\nblocks 1 1 0\nfield 7\nx+1\n", "line 2" + blocks_error},
      {"vars x,y\nblocks 0x1 1\nfield 7\nx+1\n", "line 2" + blocks_error},
      {"vars x,y\nblocks 1\nfield 7\nx+1\n", "line 2" + blocks_error},
      {"vars x,y\nfield 7\nx+1\n", "line 3: expected a 'blocks n1 n2' line"},
      {"vars x,y\nblocks 2 0\nx+1\n", "line 3: expected a 'field p' line"},
      {"vars x,y\nx+1\n", "line 2: expected a 'blocks n1 n2' line"},
      {"vars x,y\nblocks 2 0\n", "line 2: no 'field p' line"},
  };
  // The input is printed on failure, since the cases share one assertion.
  for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.text;
}

TEST(SystemFile, WellFormedHeadersInEitherOrder) {
  // The second text puts field before blocks and adds a blank line and stray spaces, none of which
  // may change the result.
  for (const char* text : {"vars x,y\nblocks 1 1\nfield 7\nx+1\n", "vars x,y\n\nfield 7\n  blocks  1 1 \nx+1\n"}) {
    std::istringstream in(text);
    tesk::System sys = tesk::read_system(in, 100);
    EXPECT_EQ(sys.n1, 1);
    EXPECT_EQ(sys.n2, 1);
    EXPECT_EQ(sys.field, 7u);
    EXPECT_EQ(sys.polys.size(), 1u);
  }
}

}  // namespace
