// The list cells of List_DMP__DRLDRL__GFC.
#include "src/modp/cells_DMP__DRLDRL__GFC.h"

template class Object_Pool<List_Pool_Traits<List_DMP__DRLDRL__GFC_Traits>>;
