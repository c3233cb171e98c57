// The prime the environment gives the prime-field server.
#include <cstdlib>
#include <cstring>

#include "admin/report.h"
#include "src/modp/server/commands.h"

namespace modp_server {

void install_environment_prime() {
  const char* text = std::getenv("TOVPRIME");
  if (text == nullptr) {
    set_module_GFC(static_cast<long>(DEFAULT_MODULE_GFC));
    return;
  }
  // Digits only, and few enough that the value cannot overflow: atoi would
  // take "abc" as 0 and "7x" as 7.
  const size_t n = std::strlen(text);
  if (n == 0 || n > 9 || std::strspn(text, "0123456789") != n)
    Fatal("TOVPRIME must be a prime below 65535, not \"%s\"\n", text);
  set_module_GFC(std::atol(text));
}

}  // namespace modp_server
