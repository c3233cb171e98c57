#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/stable_sort.h"

TEST(StableSort, SortsAndKeepsTheOrderOfEqualKeys) {
  for (int n : {0, 1, 2, 13, 100}) {
    // (key, position in the input): few keys, so that many are equal.
    std::vector<std::pair<int, int>> a;
    for (int i = 0; i < n; ++i) a.emplace_back((i * 7919 + 13) % 5, i);
    stable_sort_array(a.data(), a.size(), [](const auto& x, const auto& y) { return x.first < y.first; });
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end())) << n;  // by key, then by input position
  }
}
