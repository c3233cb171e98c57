// The monomial blocks of the staircase and their lists.
#include "src/kernel/bloc.h"

#include "admin/report.h"

template class Object_Pool<Bloc_Pool_Traits>;
template class Object_Pool<List_Pool_Traits<List_Bloc_Traits>>;

void Bloc_Pool_Traits::release(Cell* b) {
  if (b->_monom != nullptr) {
    b->_monom->_lc = cVGF(0);
    kill_DMP__BigDexp__VGF(b->_monom);
  }
  kill_all_DMP__BigDexp__VGF(b->_proj);
}

// b is the new cell, still holding the fields of the block it copies.
void Bloc_Pool_Traits::copy_contents(Cell* b) {
  if (b->_monom != nullptr) {
    b->_monom->_lc = cVGF(0);
    b->_monom = copy_DMP__BigDexp__VGF(b->_monom);
  }
  b->_proj = copy_DMP__BigDexp__VGF(b->_proj);
}

UI32 Hash_Bloc(Bloc, UI32) { Fatal("Pas fait Hash_Bloc\n"); }

List_Bloc creat_List_Bloc(DMP__BigDexp__VGF monom, DMP__BigDexp__VGF proj, I32 length, List_Bloc l) {
  if (proj == nullptr) Fatal("creat_List_Bloc: the projection of the block is zero\n");
  if (!is_one(proj->_lc)) Fatal("creat_List_Bloc: the projection of the block is not monic\n");
  proj->_lc = cVGF(1);
  Bloc b = new_Bloc();
  b->_monom = monom;
  b->_proj = proj;
  b->_length = length;
  b->_rest = nullptr;
  return cons_List_Bloc(b, l);
}
