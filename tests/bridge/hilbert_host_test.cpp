// quarn_hilbert_compute on ideals whose Hilbert series are known: the
// numerator over (1 - T)^n as a polynomial in the first variable, then the
// constant dimension + 2.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../host/host_support.h"
#include "tesk/session.h"

namespace {

class Hilbert : public ::testing::Test {
 protected:
  tesk::Session host{QUARN_PLUGIN_INT};
  std::vector<std::string> hilbert(const std::string& text) {
    std::istringstream in(text);
    tesk::System sys = tesk::read_system(in, 32767);
    tesk::RunOptions opt;
    opt.hilbert = true;
    tesk::RunResult r = host.run(sys, opt);
    host.take_console();
    std::vector<std::string> out;
    for (const auto& p : r.basis) out.push_back(p.empty() ? "0" : tesk::format_poly(p, sys.vars));
    return out;
  }
};

TEST_F(Hilbert, KnownSeries) {
  struct Case {
    const char* system;
    std::vector<std::string> expected;
  } cases[] = {
      // (x^2, y^3, xz): 1 - 2T^2 + 2T^5 - T^6 over (1 - T)^3, dimension 1.
      {"vars x,y,z\nblocks 3 0\nfield 0\nx^2\ny^3\nx*z\n", {"-x^6+2*x^5-2*x^2+1", "3"}},
      // Katsura-3 (independent system): 8 points, dimension 0.
      {"vars x0,x1,x2,x3\nblocks 4 0\nfield 0\nx0+2*x1+2*x2+2*x3-1\nx0^2+2*x1^2+2*x2^2+2*x3^2-x0\n"
       "2*x0*x1+2*x1*x2+2*x2*x3-x1\nx1^2+2*x0*x2+2*x1*x3-x2\n",
       {"x0^7-x0^6-3*x0^5+3*x0^4+3*x0^3-3*x0^2-x0+1", "2"}},
      // A hypersurface of degree 3 in the plane: 1 - T^3, dimension 1.
      {"vars x,y\nblocks 2 0\nfield 0\nx^3+y^3+1\n", {"-x^3+1", "3"}},
      // The unit ideal: the zero numerator.
      {"vars x,y\nblocks 2 0\nfield 0\nx*y-1\n2*x*y+3\n", {"0", "2"}},
      // The zero ideal (an empty basis): 1 over (1 - T)^3, dimension 3.
      {"vars x,y,z\nblocks 3 0\nfield 0\nx-x\n", {"1", "5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(hilbert(c.system), c.expected) << c.system;
}

// No input, or only zero polynomials, is the zero ideal: numerator 1 and
// dimension n (the constant n + 2).  A numerator too large for the array
// is a host error.
TEST_F(Hilbert, ZeroIdealAndNumeratorsTooLarge) {
  std::vector<TeskObj> args = {TeskNewName(host.kernel(), "t"), TeskNewName(host.kernel(), "f"),
                               TeskNewName(host.kernel(), "n"), host.integer(0), host.integer(0), host.integer(1),
                               host.integer(0), host.integer(0), ToTeskString(host.kernel(), "x"), host.integer(0),
                               host.integer(0)};
  for (int zeros : {0, 2}) {
    host.call("quarn_gbasis_init", {host.integer(2), host.integer(0), host.integer(0), host.integer(0)});
    for (int i = 0; i < zeros; i++)
      host.call("quarn_send_poly", {host.integer(2), host.integer(2), host.integer(0), host.int32_array({0}, 1, 0),
                                    host.int32_array({0}, 1, 0)});
    host.call("quarn_hilbert_compute", args);
    EXPECT_EQ(TeskToInteger32(host.kernel(), TeskNameValue(host.kernel(), args[2])), 2) << zeros;
    std::vector<int32_t> e(2, 7);
    TeskObj m = host.call("quarn_receive_poly", {host.integer(0), host.integer(2), host.integer(1),
                                                 host.int32_array(e, 2, 0), TeskNewName(host.kernel(), "next")});
    const int32_t* c = static_cast<const int32_t*>(RTableDataBlock(host.kernel(), m));
    EXPECT_EQ(c[0], 1);  // the sign word, then the limb 1
    EXPECT_EQ(c[1], 1);
    m = host.call("quarn_receive_poly", {host.integer(1), host.integer(2), host.integer(1),
                                         host.int32_array(e, 2, 0), TeskNewName(host.kernel(), "next")});
    EXPECT_EQ(static_cast<const int32_t*>(RTableDataBlock(host.kernel(), m))[1], 4) << zeros;
  }
  // (x^30000, y^30000, z^10000): a numerator of degree 70000, beyond the
  // 65525 coefficients the interface has room for: a host error.
  host.call("quarn_gbasis_init", {host.integer(3), host.integer(0), host.integer(0), host.integer(0)});
  for (int v = 0; v < 3; v++) {
    std::vector<int32_t> e(3, 0);
    e[v] = v == 2 ? 10000 : 30000;
    host.call("quarn_send_poly", {host.integer(2), host.integer(3), host.integer(1), host.int32_array(e, 3, 0),
                                  host.int32_array({1, 1}, 2, 0)});
  }
  try {
    host.call("quarn_hilbert_compute", args);
    ADD_FAILURE() << "a numerator too large for the array must be refused";
  } catch (const tesk::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("does not fit"), std::string::npos) << e.what();
  }
  host.take_console();
}

// The prime-field library: the same numerator, its coefficients modulo
// the prime.
TEST(HilbertModp, NumeratorModuloThePrime) {
  tesk::Session host{QUARN_PLUGIN_MODP};
  std::istringstream in("vars x,y,z\nblocks 3 0\nfield 32003\nx^2\ny^3\nx*z\n");
  tesk::System sys = tesk::read_system(in, 127);
  tesk::RunOptions opt;
  opt.hilbert = true;
  tesk::RunResult r = host.run(sys, opt);
  host.take_console();
  ASSERT_EQ(r.basis.size(), 2u);
  EXPECT_EQ(tesk::format_poly(r.basis[0], sys.vars), "32002*x^6+2*x^5+32001*x^2+1");
  EXPECT_EQ(tesk::format_poly(r.basis[1], sys.vars), "3");
}

}  // namespace
