#pragma once

// The coin total is a 32-bit int in the store. Sums that would leave that
// range stay at its end: a rich player keeps the most coins the store can
// hold instead of wrapping round to a debt.
namespace coins {

// a + b, held at the int range's ends.
int SaturatingAdd(int a, int b);

// Adds `delta` (negative to take) to "TotalCoinsGame"; returns the new total.
int Add(int delta);

}  // namespace coins
