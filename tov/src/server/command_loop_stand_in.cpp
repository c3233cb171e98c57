// Stands in for the command loop of the word channel while it is not part
// of the build: a protocol file cannot be replayed.
#include "admin/bus.h"
#include "admin/report.h"

int BUS::parse(Messages&, Messages) {
  Fatal("Cannot replay the protocol file %s: this server has no command loop\n", _name.c_str());
}
