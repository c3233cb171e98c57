// The list cells of List_List_DMP__BigLexp__VGF.
#include "src/kernel/cells_DMP__BigLexp__VGF.h"

template class Object_Pool<List_Pool_Traits<List_List_DMP__BigLexp__VGF_Traits>>;
