// The term cells and statistics records of DMP__BigDexp__VGF.
#include "src/cells_DMP__BigDexp__VGF.h"

template class Object_Pool<DMP__BigDexp__VGF_Pool_Traits>;
template class Object_Pool<Statistiques_DMP__BigDexp__VGF_Pool_Traits>;
