// The classical change of ordering and the multiplication-matrix exports
// as the server calls them.  They are not part of this build yet: each
// refuses with an error line and gives nothing back, so that the command
// loop still answers its peer.
#include "admin/report.h"
#include "src/server/command_loop.h"

bool classical_fglm_available() { return false; }

namespace {
void refuse(const char* what) { Erreur("%s is not available in this build of the server\n", what); }
}  // namespace

List_DMP__BigLexp__VGF classical_fglm(List_DMP__BigDexp__VGF) {
  refuse("The classical FGLM");
  return nullptr;
}

DMP__BigLexp__VGF classical_fglm_first_pol(List_DMP__BigDexp__VGF) {
  refuse("The classical FGLM");
  return nullptr;
}

void export_mult_matrices(List_DMP__BigDexp__VGF) { refuse("The export of the multiplication matrices"); }

void export_ntl_change(List_DMP__BigDexp__VGF, List_DMP__BigDexp__VGF) {
  refuse("The export of the change of ordering in NTL form");
}
