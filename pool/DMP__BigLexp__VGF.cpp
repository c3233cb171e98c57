// The term cells and statistics records of DMP__BigLexp__VGF.
#include "src/cells_DMP__BigLexp__VGF.h"

template class Object_Pool<DMP__BigLexp__VGF_Pool_Traits>;
template class Object_Pool<Statistiques_DMP__BigLexp__VGF_Pool_Traits>;
