#include "game/garage/coin_format.h"

std::string FormatCoins(long long amount) {
    if (amount == 0) return "";
    // Unsigned so the most negative int64 still has a magnitude.
    unsigned long long magnitude =
        amount < 0 ? 0ull - static_cast<unsigned long long>(amount) : static_cast<unsigned long long>(amount);
    std::string digits = std::to_string(magnitude);
    std::string out;
    const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (size_t at = lead; at < digits.size(); at += 3) {
        out.push_back(',');
        out.append(digits, at, 3);
    }
    return amount < 0 ? "-" + out : out;
}

std::string FormatCoinBalance(long long amount) {
    return amount == 0 ? "0" : FormatCoins(amount);
}
