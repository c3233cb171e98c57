// The bottom-up merge sort of the engine's linked lists (critical pairs,
// lists of exponent vectors): runs of 1, 2, 4, ... cells cut from the head,
// merged pairwise, until one run is left.  The list's last cell is linked
// to the sentinel z while it is sorted, and a head cell is linked in front.
#ifndef QUARN_LIST_SORT_H
#define QUARN_LIST_SORT_H

#include <cstddef>

namespace quarn {
inline namespace QUARN_NS {

// Returns the sorted list, null-terminated.  second_first(a, b) tells
// whether the next cell b of the second run goes before the next cell a of
// the first run.
template <class Node, class SecondFirst>
Node* bottom_up_sort(Node* l, Node* z, Node* head, SecondFirst second_first) {
  if (!l || !l->next) return l;
  Node* last = l;
  while (last->next) last = last->next;
  last->next = z;
  head->next = l;
  for (std::size_t r = 1;; r *= 2) {
    Node* todo = head->next;
    Node* tail = head;
    std::size_t runs = 0;
    while (todo != z) {
      // Cut two runs of r cells (the second may be shorter or empty).
      Node* a = todo;
      Node* t = a;
      for (std::size_t i = 1; i < r && t->next != z; i++) t = t->next;
      Node* b = t->next;
      t->next = z;
      t = b;
      for (std::size_t i = 1; i < r && t != z && t->next != z; i++) t = t->next;
      if (t != z) {
        todo = t->next;
        t->next = z;
      } else {
        todo = z;
      }
      while (a != z || b != z) {
        Node* take;
        if (b == z || (a != z && !second_first(a, b))) {
          take = a;
          a = a->next;
        } else {
          take = b;
          b = b->next;
        }
        tail->next = take;
        tail = take;
      }
      tail->next = z;
      runs++;
    }
    if (runs <= 1) break;
  }
  Node* first = head->next;
  Node* t = first;
  while (t->next != z) t = t->next;
  t->next = nullptr;
  return first;
}

}  // namespace QUARN_NS
}  // namespace quarn

#endif
