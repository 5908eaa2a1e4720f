// Going to the background and back through the app itself: what is saved at
// the moment of leaving, what stands still while away, and how it comes back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/app.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace eng {
namespace {

class Lifecycle : public ::testing::Test {
  protected:
    Lifecycle() {
        setenv("OFFROAD_ASSETS", OFFROAD_SOURCE_DIR "/assets", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        log::SetPrinting(false);
        dir_ = std::filesystem::temp_directory_path() / ("offroad-lifecycle-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        Options options;
        options.headless = true;
        options.prefs = (dir_ / "prefs.sqlite").string();
        app_ = std::make_unique<App>(options, GameHooks{});
    }
    ~Lifecycle() override {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        log::SetPrinting(true);
    }

    // What the file holds, through a second store: the one the game would
    // open after being killed in the background.
    int OnDisk(const std::string& key) {
        auto other = PrefStore::Open((dir_ / "prefs.sqlite").string());
        return other ? other->GetInt(key, -1) : -2;
    }

    std::filesystem::path dir_;
    std::unique_ptr<App> app_;
};

TEST_F(Lifecycle, LeavingSavesTheStoreAndHoldsEveryClockUntilTheReturn) {
    ASSERT_TRUE(app_->Init());
    App& app = *app_;
    for (int i = 0; i < 10; ++i)
        app.Frame();
    app.store().SetInt("Coins", 1234);  // written after the last frame's commit
    ASSERT_EQ(OnDisk("Coins"), -1);

    app.Pause(true);
    EXPECT_EQ(app.store().PendingChanges(), 0u);
    EXPECT_EQ(OnDisk("Coins"), 1234);
    EXPECT_TRUE(AudioSystem::paused());

    const Time& t = app.world().time();
    const double scaled = t.time(), real = t.unscaledTime();
    const uint64_t steps = t.fixedStepCount();
    const double driver = app.driverTime();
    for (int i = 0; i < 600; ++i)
        app.Frame();
    EXPECT_EQ(t.time(), scaled);
    EXPECT_EQ(t.unscaledTime(), real);
    EXPECT_EQ(t.fixedStepCount(), steps);
    EXPECT_GT(app.driverTime() - driver, 9.9) << "the driver's clock runs on";

    app.Pause(false);
    EXPECT_FALSE(AudioSystem::paused());
    app.Frame();
    EXPECT_EQ(t.fixedStepCount() - steps, 1u) << "one frame's worth, not the time spent away";
    EXPECT_LE(t.unscaledDeltaTime(), 1.0 / 60.0 + 1e-9);
}

}  // namespace
}  // namespace eng
