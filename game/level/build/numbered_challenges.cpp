#include "game/level/build/numbered_challenges.h"

#include "game/level/build/level_data.h"

void AddNumberedChallenges(LevelData& level, uint32_t number) {
    if (number != kBonusLevelNumber) return;
    LevelTrailer bonus;
    bonus.at = level.spawn - 4.5f;  // waiting behind the truck, a short reverse away
    bonus.cargo = 4;
    bonus.bonus = true;
    level.trailers.push_back(bonus);
}
