#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/sdk/platform.h"
#include "game/services/wb_report.h"
#include "game/state/game_state.h"
#include "tests/services/test_server.h"

namespace {

// The install report against a loopback report server that takes it only
// when told to.
class InstallReportServerTest : public ::testing::Test {
  protected:
    InstallReportServerTest() : store_(eng::PrefStore::OpenInMemory()) {
        GameState::Bind(store_.get());
        server_.server.Post("/insert_count.aspx", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard lock(mutex_);
            posts_.push_back(q.get_header_value("Content-Type") + "|" + q.body);
            r.status = accept_ ? 200 : 500;
            r.set_content("ok", "text/plain");
        });
        server_.Start();
    }
    ~InstallReportServerTest() override { GameState::Bind(nullptr); }

    // One start of the menu's report component, until its request ended.
    void OneStart() {
        eng::sdk::Platform platform;
        platform.config.reportServer = server_.Base();
        eng::World world;
        world.SetService<eng::sdk::Platform>(&platform);
        auto root = world.CreateDetached("Services");
        root->AddComponent(std::make_shared<WbReport>());
        world.Spawn(root);
        for (int frame = 0; frame < 3 || platform.web->pending() > 0; ++frame) {
            world.Frame(1.0 / 60.0, {[&] { platform.Advance(1.0 / 60.0); }, {}});
            std::this_thread::yield();
        }
        world.Shutdown();
    }

    std::unique_ptr<eng::PrefStore> store_;
    TestServer server_;
    std::mutex mutex_;
    std::vector<std::string> posts_;
    std::atomic<bool> accept_{false};
};

TEST_F(InstallReportServerTest, SentUntilTheServerTakesItThenNeverAgain) {
    GameState::SetString("LCT", "Trinidad & Tobago");
    GameState::SetString("CCODE", "TT");
    OneStart();
    EXPECT_EQ(GameState::GetString("INSTALLx1"), "");  // refused: tried again next start
    accept_ = true;
    OneStart();
    EXPECT_EQ(GameState::GetString("INSTALLx1"), "true");
    OneStart();
    std::lock_guard lock(mutex_);
    ASSERT_EQ(posts_.size(), 2u);
    EXPECT_EQ(posts_[1],
              "application/x-www-form-urlencoded|COUNTRY=Trinidad+%26+Tobago&C_CODE=TT&MPLATFORM=ANDROID");
}

}  // namespace
