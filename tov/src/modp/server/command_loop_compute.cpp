// Computation commands of the prime-field command loop: the instance of the
// generic family.
#include "src/modp/server/loop_instance.h"
#include "src/server/command_loop_compute_impl.h"

namespace modp_server {

const Loop_Entry* const compute_commands = loop_family::compute_family<Loop_Instance>;

}  // namespace modp_server
