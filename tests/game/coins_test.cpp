#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "game/state/coins.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();

// Every way coins change meets the same two ends: the total never goes
// below 0 and never wraps past the int range's top.
struct CoinCase {
    const char* what;
    int total;   // stored before
    int amount;  // added, or the price spent
    bool spend;
    bool paid;     // Spend's answer (Add always pays)
    int expected;  // stored after
};

std::ostream& operator<<(std::ostream& out, const CoinCase& c) {
    return out << c.what;
}

class CoinTotal : public ::testing::TestWithParam<CoinCase> {
  protected:
    CoinTotal() : store_(eng::PrefStore::OpenInMemory()) { GameState::Bind(store_.get()); }
    ~CoinTotal() override { GameState::Bind(nullptr); }

  private:
    std::unique_ptr<eng::PrefStore> store_;
};

TEST_P(CoinTotal, StaysBetweenNothingAndTheIntRangesTop) {
    const CoinCase& c = GetParam();
    GameState::SetInt(keys::TotalCoinsGame, c.total);
    if (c.spend) {
        EXPECT_EQ(coins::Spend(c.amount), c.paid);
    } else {
        EXPECT_EQ(coins::Add(c.amount), c.expected) << "the new total is returned";
    }
    EXPECT_EQ(GameState::GetInt(keys::TotalCoinsGame), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    AddAndSpend, CoinTotal,
    ::testing::ValuesIn(std::vector<CoinCase>{
        {"a reward adds", 100, 2500, false, true, 2600},
        {"a reward at the top holds there", kMax - 100, 1000, false, true, kMax},
        {"a reward to a full purse changes nothing", kMax, 1, false, true, kMax},
        {"a finish's damage takes", 3000, -500, false, true, 2500},
        {"a finish's damage takes the purse down to nothing exactly", 500, -500, false, true, 0},
        {"a finish's damage past the purse leaves nothing, no debt", 100, -500, false, true, 0},
        {"the most negative amount leaves nothing", kMax, std::numeric_limits<int>::min(), false, true, 0},
        {"a debt stored by hand is paid off first", -400, 1000, false, true, 600},
        {"a debt stored by hand ends at nothing", -400, 100, false, true, 0},
        {"the exact price buys and leaves nothing", 4000, 4000, true, true, 0},
        {"one coin short buys nothing", 3999, 4000, true, false, 3999},
        {"a free item costs nothing", 5000, 0, true, true, 5000},
        {"a negative price never pays the buyer", 100, -50, true, false, 100},
        {"a full purse buys the dearest item", kMax, kMax, true, true, 0},
        {"an empty purse buys nothing dear", 0, kMax, true, false, 0},
        {"a debt buys nothing, not even for free", -10, 0, true, false, -10},
    }));

}  // namespace
