#pragma once

#include <cstdint>

struct LevelData;

// The numbered scene whose generated level is the trailer challenge's bonus level.
inline constexpr uint32_t kBonusLevelNumber = 50;

// Adds the challenges a numbered scene carries to its generated level.
void AddNumberedChallenges(LevelData& level, uint32_t number);
