#pragma once

// The coin total is a 32-bit int in the store. Every change to it goes
// through Add or Spend, and the total they leave stays between 0 and the
// int range's top: a rich player keeps the most coins the store can hold
// instead of wrapping round to a debt, and a costly finish empties the purse
// without running it into debt.
namespace coins {

// a + b, held at the int range's ends.
int SaturatingAdd(int a, int b);

// Adds `amount` to "TotalCoinsGame" (a negative amount, such as a level
// finish's damage, takes) and returns the new total, held within 0 … INT_MAX.
int Add(int amount);

// Takes `price` from "TotalCoinsGame" when the total holds it. False, with
// the total untouched, when it does not or the price is negative.
bool Spend(int price);

}  // namespace coins
