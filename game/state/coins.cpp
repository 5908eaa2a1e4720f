#include "game/state/coins.h"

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

int Add(int delta) {
    const int total = SaturatingAdd(GameState::GetInt(keys::TotalCoinsGame), delta);
    GameState::SetInt(keys::TotalCoinsGame, total);
    return total;
}

}  // namespace coins
