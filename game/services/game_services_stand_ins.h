#pragma once

#include <cstdint>

namespace eng {
class Registry;
}

// Leaderboards and achievements of a game-services platform the game has no
// account on: the identifiers name them, and every call only logs what a
// connected build would send.
class LeaderboardManager {
  public:
    static inline const char* LD_Forest_Map_01 = "LD_Forest_Map_01";
    static inline const char* LD_Forest_Map_02 = "LD_Forest_Map_02";
    static inline const char* LD_Forest_Map_03 = "LD_Forest_Map_03";
    static inline const char* LD_Forest_Map_04 = "LD_Forest_Map_04";

    static void Send_Forest_Map_01(int64_t score);
    static void Send_Forest_Map_02(int64_t score);
    static void Send_Forest_Map_03(int64_t score);
    static void Send_Forest_Map_04(int64_t score);
};

class ArchievementManager {
  public:
    static inline const char* ForestMap01 = "ForestMap01";
    static inline const char* ForestMap02 = "ForestMap02";
    static inline const char* ForestMap03 = "ForestMap03";
    static inline const char* ForestMap04 = "ForestMap04";
    static inline const char* MissionMap01 = "MissionMap01";
    static inline const char* MissionMap02 = "MissionMap02";
    static inline const char* MissionMap03 = "MissionMap03";
    static inline const char* CHALLENGE = "CHALLENGE";

    static void OpenedForest_Map01();
    static void OpenedForest_Map02();
    static void OpenedForest_Map03();
    static void OpenedForest_Map04();
    static void OpenedMission_Map01();
    static void OpenedMission_Map02();
    static void OpenedMission_Map03();
    static void ShowAchievementsUI();
    static void Challenge_Set(double levelNo);
};
