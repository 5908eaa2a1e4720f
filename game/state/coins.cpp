#include "game/state/coins.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace coins {

int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

int Add(int amount) {
    // A total stored below 0 (by hand, or by a build that let a costly
    // finish run into debt) counts as it stands; only the result is held.
    const int total = std::max(0, SaturatingAdd(GameState::GetInt(keys::TotalCoinsGame), amount));
    GameState::SetInt(keys::TotalCoinsGame, total);
    return total;
}

bool Spend(int price) {
    const int total = GameState::GetInt(keys::TotalCoinsGame);
    if (price < 0 || total < price) return false;
    GameState::SetInt(keys::TotalCoinsGame, total - price);
    return true;
}

}  // namespace coins
