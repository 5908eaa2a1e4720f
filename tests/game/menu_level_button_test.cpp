#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/scene_catalog.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"
#include "game/menu/level_grid_builder.h"
#include "game/menu/manager_main.h"
#include "game/menu/menu_setup.h"
#include "game/menu/myval.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

// The level grid as the menu builds it: 8 pages of 4 under a strip.
class MenuLevelButtonTest : public ::testing::Test {
  protected:
    MenuLevelButtonTest() : store_(eng::PrefStore::OpenInMemory()) {
        GameState::Bind(store_.get());
        eng::RegisterUiTypes(registry_);
        RegisterMenuTypes(registry_);
        world_.SetReflection(&registry_);
        world_.SetSceneSource(&catalog_);
        catalog_.AddGenerated("Main", [](const std::string&) { return std::string(R"({"objects": []})"); });
        world_.LoadSceneNow("Main");
        strip_ = world_.CreateObject("Strip");
        strip_->AddComponent<LevelGridBuilder>();
    }
    ~MenuLevelButtonTest() override {
        world_.Shutdown();
        GameState::Bind(nullptr);
    }
    Myval& Button(int level) {
        return *strip_->GetChild(static_cast<size_t>(level / 4))
                    ->GetChild(static_cast<size_t>(level % 4))
                    ->GetComponent<Myval>();
    }

    std::unique_ptr<eng::PrefStore> store_;
    eng::Registry registry_;
    eng::SceneCatalog catalog_{registry_};
    eng::World world_;
    eng::ObjectRef strip_;
};

TEST_F(MenuLevelButtonTest, NumbersAndCaptionsFollowThePages) {
    const struct {
        int level;
        const char* caption;
    } cases[] = {{0, "Level 01"}, {3, "Level 04"}, {4, "Level 05"}, {6, "Level 07"}, {31, "Level 32"}};
    for (const auto& c : cases) {
        Myval& b = Button(c.level);
        EXPECT_EQ(b.MyLevNum, c.level);
        ASSERT_TRUE(b.LevelText);
        EXPECT_EQ(b.LevelText->text, c.caption);
    }
}

// The event is static: a button must not listen while hidden, nor once its
// scene is gone, or the next reward would call into freed memory.
TEST_F(MenuLevelButtonTest, OnlyEnabledButtonsListenAndNoneOutliveTheScene) {
    EXPECT_EQ(Manager_Main::LevelUnlocked.size(), 32u);
    strip_->GetChild(0)->SetActive(false);
    EXPECT_EQ(Manager_Main::LevelUnlocked.size(), 28u);

    // A reward while page 1 is hidden reaches it when it is shown again. The
    // controller raises the event as a video unlocks the next level.
    auto mm = std::make_shared<Manager_Main>();
    GameState::SetInt(keys::HighLev, -1);
    mm->UnlockNextLevel();
    mm->UnlockNextLevel();
    ASSERT_EQ(GameState::GetInt(keys::HighLev), 1);
    strip_->GetChild(0)->SetActive(true);
    EXPECT_FALSE(strip_->GetChild(0)->GetChild(1)->GetChild(1)->activeSelf());  // Level 02: open
    EXPECT_TRUE(Button(2)._canBeUnlocked);

    world_.LoadSceneNow("Main");
    EXPECT_EQ(Manager_Main::LevelUnlocked.size(), 0u);
    mm->UnlockNextLevel();
}

// A truck priced at nothing is the player's from the start: no padlock, and
// the showcase of the first locked truck passes it by.
TEST_F(MenuLevelButtonTest, ATruckPricedAtNothingIsOwnedFromTheStart) {
    auto o = world_.CreateObject("Main");
    auto cars = std::make_shared<Manager_Main>();
    for (int i = 0; i < 4; ++i)
        cars->All_Cars.push_back(world_.CreateObject("Truck" + std::to_string(i)));
    cars->All_car_Prices = {0, 0, 500, 800};
    o->AddComponent(cars);
    EXPECT_TRUE(cars->Owned(1));
    EXPECT_TRUE(cars->Drivable(1));
    EXPECT_FALSE(cars->Owned(2));
    EXPECT_EQ(cars->lockcarnumber(), 2);
    GameState::SetInt(keys::Car(2), 1);
    EXPECT_EQ(cars->lockcarnumber(), 3);
    EXPECT_FALSE(cars->Owned(7)) << "no truck there, whatever its price";
    EXPECT_EQ(store_->GetInt(keys::Car(1)), 0) << "nothing written for it";
}

}  // namespace
