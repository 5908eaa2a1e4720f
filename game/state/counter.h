#pragma once

#include <limits>

// A stored count one up. Counts that only grow (launches, scene loads, levels
// reached, reviews asked) are 32-bit ints in the store, which a long life or a
// hand edit can bring to the top of the range: there they stay, as the coins
// do, instead of overflowing.
constexpr int CountUp(int count) {
    return count == std::numeric_limits<int>::max() ? count : count + 1;
}
