// The one array sort of the engine and the server library: stable, so that
// elements with equal keys keep the order they came in and every run gives
// the same order.
#pragma once

#include <algorithm>
#include <cstddef>

// Sorts a[0 .. n-1] into increasing order of before(x, y), a strict weak
// order ("x goes before y").
template <class T, class Before>
void stable_sort_array(T* a, std::size_t n, Before before) {
  if (n > 1) std::stable_sort(a, a + n, before);
}
