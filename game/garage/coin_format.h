#pragma once

#include <string>

// Coin amounts on the garage's price tags and balances: digit groups of three
// with a comma ("25,000", "-1,200"). Nothing at all for 0, so a free item
// carries no price tag.
std::string FormatCoins(long long amount);

// A purse: the same groups, and "0" when it is empty, since a balance with no
// figure reads as one still loading.
std::string FormatCoinBalance(long long amount);
