#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "game/garage/stored_tuning.h"
#include "game/state/game_state.h"

namespace {

// A stored slider as the tuning reads it: what the screen could have saved is
// taken as it is, anything else is brought into 0 .. 1 with one warning.
struct StoredSlider {
    const char* name;
    float stored;
    float read;
    bool warned;
};

void PrintTo(const StoredSlider& c, std::ostream* os) {
    *os << c.name;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDefault = 0.25f;

const StoredSlider kSliders[] = {
    {"Middle", 0.5f, 0.5f, false},
    {"Bottom", 0.0f, 0.0f, false},
    {"Top", 1.0f, 1.0f, false},
    {"JustOver", 1.0001f, 1.0f, true},
    {"Huge", 1e30f, 1.0f, true},
    {"HugeNegative", -1e30f, 0.0f, true},
    {"Infinite", kInf, 1.0f, true},
    {"NegativeInfinite", -kInf, 0.0f, true},
    {"NotANumber", std::numeric_limits<float>::quiet_NaN(), kDefault, true},
};

class StoredTuning : public ::testing::TestWithParam<StoredSlider> {
  protected:
    void SetUp() override { GameState::Bind(store_.get()); }
    void TearDown() override { GameState::Bind(nullptr); }
    std::unique_ptr<eng::PrefStore> store_ = eng::PrefStore::OpenInMemory();
};

TEST_P(StoredTuning, IsHeldToTheScreensRange) {
    store_->SetFloat("Jeep03_0springLength", GetParam().stored);
    eng::log::Capture cap;
    EXPECT_EQ(StoredTuningSlider("Jeep03_0springLength", kDefault), GetParam().read);
    EXPECT_EQ(cap.Count("stored tuning \"Jeep03_0springLength\""), GetParam().warned ? 1u : 0u);
    EXPECT_EQ(cap.entries().size(), GetParam().warned ? 1u : 0u);
    // The key keeps what it holds until the player saves again.
    EXPECT_EQ(store_->PendingChanges(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sliders, StoredTuning, ::testing::ValuesIn(kSliders),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(StoredTuningAbsent, GivesTheTrucksDefaultWithoutAWord) {
    auto store = eng::PrefStore::OpenInMemory();
    GameState::Bind(store.get());
    eng::log::Capture cap;
    EXPECT_EQ(StoredTuningSlider("Jeep03_0wheelRadius", kDefault), kDefault);
    EXPECT_TRUE(cap.entries().empty());
    GameState::Bind(nullptr);
}

}  // namespace
