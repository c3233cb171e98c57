// The list cells of List_List_DMP__BigDDexp__VGF.
#include "src/kernel/cells_DMP__BigDDexp__VGF.h"

template class Object_Pool<List_Pool_Traits<List_List_DMP__BigDDexp__VGF_Traits>>;
