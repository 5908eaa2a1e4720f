#pragma once

// Which leaderboard a race course belongs to.
enum class ScoreType : int { Forest_Map_01 = 0, Forest_Map_02 = 1, Forest_Map_03 = 2, Forest_Map_04 = 3 };
