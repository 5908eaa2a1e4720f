#include "game/services/game_services_stand_ins.h"

#include <string>

#include "engine/core/log.h"

namespace {

void Score(const char* board, int64_t score) {
    eng::log::Info(std::string("game services offline: score ") + std::to_string(score) + " for " + board +
                   " not sent");
}
void Achievement(const char* id) {
    eng::log::Info(std::string("game services offline: achievement ") + id + " not reported");
}

}  // namespace

void LeaderboardManager::Send_Forest_Map_01(int64_t score) {
    Score(LD_Forest_Map_01, score);
}
void LeaderboardManager::Send_Forest_Map_02(int64_t score) {
    Score(LD_Forest_Map_02, score);
}
void LeaderboardManager::Send_Forest_Map_03(int64_t score) {
    Score(LD_Forest_Map_03, score);
}
void LeaderboardManager::Send_Forest_Map_04(int64_t score) {
    Score(LD_Forest_Map_04, score);
}

void ArchievementManager::OpenedForest_Map01() {
    Achievement(ForestMap01);
}
void ArchievementManager::OpenedForest_Map02() {
    Achievement(ForestMap02);
}
void ArchievementManager::OpenedForest_Map03() {
    Achievement(ForestMap03);
}
void ArchievementManager::OpenedForest_Map04() {
    Achievement(ForestMap04);
}
void ArchievementManager::OpenedMission_Map01() {
    Achievement(MissionMap01);
}
void ArchievementManager::OpenedMission_Map02() {
    Achievement(MissionMap02);
}
void ArchievementManager::OpenedMission_Map03() {
    Achievement(MissionMap03);
}
void ArchievementManager::ShowAchievementsUI() {
    eng::log::Info("game services offline: no achievements to show");
}
void ArchievementManager::Challenge_Set(double levelNo) {
    eng::log::Info("game services offline: challenge level " + std::to_string(static_cast<int64_t>(levelNo)) +
                   " not reported");
}
