// Remote commands of the prime-field command loop: the instance of the
// generic family.
#include "src/modp/server/loop_instance.h"
#include "src/server/command_loop_remote_impl.h"

namespace modp_server {

const Loop_Entry* const remote_commands = loop_family::remote_family<Loop_Instance>;

}  // namespace modp_server
