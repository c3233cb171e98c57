// File and text-source commands of the prime-field command loop: the
// instance of the generic family.
#include "src/modp/server/loop_instance.h"
#include "src/server/command_loop_files_impl.h"

namespace modp_server {

const Loop_Entry* const file_commands = loop_family::file_family<Loop_Instance>;

}  // namespace modp_server
