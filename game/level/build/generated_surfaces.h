#pragma once

struct LevelData;

// Puts a generated level's surfaces where a truck can drive them: sheets
// that overlap are joined or cut back (two sheets on one spot flicker and
// catch a scraping body), and slippery ground slides along the road off
// climbs steeper than its grip takes. The hardest scenes keep short
// slippery stretches on gentler climbs, met with momentum.
void SettleGeneratedSurfaces(LevelData& level, float difficulty);

// The steepest grade (rise over run) of the road between two distances.
float SteepestGrade(const LevelData& level, float from, float to);
