#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

namespace {

TEST(Keys, FamiliesUseThePrefixAndThePlainDecimalIndex) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {keys::Car(7), "Car7"},
        {keys::Car(12), "Car12"},
        {keys::CarUpgrade(12), "CAR12Upgrade"},
        {keys::CarTuning(0), "CarTuning0"},
        {keys::CarWinch(3), "CarWinch3"},
        {keys::CarChainedTyre(29), "CarChainedTyre29"},
        {keys::CarAcceleration(2), "CAR2Acceleration"},
        {keys::CarDamage(2), "CAR2damage"},
        {keys::CarFuel(2), "CAR2fuel"},
        {keys::CarSpeed(2), "CAR2speed"},
        {keys::Watchavideo(5), "Watchavideo5"},
        {keys::WatchaWinchvideo(5), "WatchaWinchvideo5"},
        {keys::WatchaTyrevideo(5), "WatchaTyrevideo5"},
        {keys::Store(31), "Store31"},
        {keys::WheelRadius("JEEP", 4), "JEEP4wheelRadius"},
        {keys::SpringLength("JEEP", 4), "JEEP4springLength"},
        {keys::SpringStrength("JEEP", 4), "JEEP4springStrength"},
        {keys::WheelOfset("JEEP", 4), "JEEP4wheelOfset"},
        {keys::Color("Jeep_03"), "Jeep_03_Color"},
    };
    for (const auto& [built, expected] : cases)
        EXPECT_EQ(built, expected);
}

TEST(Keys, OwnershipAndUpgradeOfOneTruckAreDifferentKeys) {
    auto store = eng::PrefStore::OpenInMemory();
    GameState::Bind(store.get());
    GameState::SetInt(keys::Car(12), 1);
    GameState::SetInt(keys::CarUpgrade(12), 5);
    EXPECT_EQ(GameState::GetInt(keys::Car(12)), 1);
    EXPECT_EQ(GameState::GetInt(keys::CarUpgrade(12)), 5);
    EXPECT_FALSE(GameState::HasKey("car12"));  // keys are case-sensitive
    GameState::Bind(nullptr);
}

TEST(Keys, ReadsOfAbsentOrMistypedKeysGiveTheDefault) {
    auto store = eng::PrefStore::OpenInMemory();
    GameState::Bind(store.get());
    EXPECT_EQ(GameState::GetInt(keys::UPDTv2, 2), 2);
    EXPECT_EQ(GameState::GetString(keys::LCT, "NOLOC"), "NOLOC");
    GameState::SetString(keys::TotalCoinsGame, "lots");
    EXPECT_EQ(GameState::GetInt(keys::TotalCoinsGame, 0), 0);
    EXPECT_EQ(GameState::GetFloat(keys::Soundvolume), 0.0f);
    GameState::Bind(nullptr);
}

TEST(SceneNames, NumberedLevelsHaveAtLeastTwoDigits) {
    const std::vector<std::pair<int, std::string>> cases = {{0, "T1_00"},   {1, "T1_01"},  {7, "T1_07"},
                                                            {10, "T1_10"},  {99, "T1_99"}, {100, "T1_100"},
                                                            {101, "T1_101"}};
    for (const auto& [n, name] : cases)
        EXPECT_EQ(scenes::NumberedLevel(n), name);
}

TEST(SceneNames, TheBuildHoldsEveryNamedSceneBootFirst) {
    const auto all = scenes::All();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), "Boot");
    for (const char* name : {"Main", "Game", "New Tuning", "Tuning", "FreeDrive_1", "FreeDrive_2", "Garage",
                             "T1_01", "T1_99", "T1_100"})
        EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;
    EXPECT_EQ(std::find(all.begin(), all.end(), "T1_00"), all.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), "T1_101"), all.end());
}

}  // namespace
