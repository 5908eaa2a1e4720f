#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/prefs/pref_store.h"
#include "engine/sdk/platform.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "game/services/app_open_new.h"
#include "game/services/gui_update_system.h"
#include "game/services/remote_config_loader.h"
#include "game/services/services_setup.h"
#include "game/services/wb_report.h"
#include "game/state/game_state.h"
#include "tests/services/png_bytes.h"
#include "tests/services/test_server.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Garbage(size_t n) {
    std::string out(n, '\0');
    uint32_t x = 12345;
    for (char& c : out) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return out;
}

const std::vector<uint8_t>& GoodPicture() {
    static const auto png = testpng::Solid(64, 32);
    return png;
}

// Each case is a folder of the server: the version text, the picture, the
// geolocation line reply and the remote configuration, all served as the
// case says.
void Serve(httplib::Server& server) {
    server.Get(R"(/(\w+)/(.+))", [](const httplib::Request& req, httplib::Response& res) {
        const std::string kase = req.matches[1], what = req.matches[2];
        const bool picture = what == "vx/vx_update.png";
        if (kase == "good" || kase == "bigversion" || kase == "hugepng" || kase == "truncated" ||
            kase == "bomb" || kase == "hugebomb") {
            if (what == "vx/vx_update.txt")
                return res.set_content(kase == "bigversion" ? "99999999999" : "57\n", "text/plain");
            if (picture) {
                std::vector<uint8_t> png = GoodPicture();
                if (kase == "hugepng") {
                    png = testpng::Header(20000, 20000);
                    const std::string junk = Garbage(4000);
                    png.insert(png.end(), junk.begin(), junk.end());
                } else if (kase == "truncated") {
                    png.resize(png.size() / 2);
                } else if (kase == "bomb") {
                    // A 2048 x 2048 header over the data of an 8192 x 8192
                    // picture: the header alone looks sane.
                    static const auto bomb = [] {
                        auto big = testpng::Solid(8192, 8192);
                        auto out = testpng::Header(2048, 2048);
                        out.insert(out.end(), big.begin() + 33, big.end());
                        return out;
                    }();
                    png = bomb;
                } else if (kase == "hugebomb") {
                    static const auto bomb = testpng::Solid(8192, 8192);
                    png = bomb;
                }
                return res.set_content(testpng::Text(png), "image/png");
            }
            if (what == "line" && kase == "good")
                return res.set_content("success\nTrinidad & Tobago\nTT\n", "text/plain");
            if (what == "config.json" && kase == "good")
                return res.set_content(
                    R"({"KVM407_openapp_flag": false, "KVM407_openapp_background_flag": true})",
                    "application/json");
        }
        if (kase != "good" && (what == "line" || what == "config.json") && res.body.empty() &&
            (kase == "bigversion" || kase == "hugepng" || kase == "truncated" || kase == "bomb" ||
             kase == "hugebomb"))
            return void(res.status = 404);
        if (kase == "endless") {
            return res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                static const std::string chunk(16384, '7');
                return sink.write(chunk.data(), chunk.size());
            });
        }
        if (kase == "drip") {
            return res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));
                return sink.is_writable() && sink.write("7", 1);
            });
        }
        if (kase == "garbage") return res.set_content(Garbage(3000), "application/octet-stream");
        if (kase == "e404") return void(res.status = 404);
        if (kase == "e500") return void(res.status = 500);
        if (kase == "fileredirect") return res.set_redirect("file:///etc/passwd");
        if (kase == "loop") return res.set_redirect("/loop/" + what);
        res.status = 404;
    });
}

struct Case {
    const char* name;
    bool shows;  // the good case only
};

class HostileServerTest : public ::testing::TestWithParam<Case> {
  protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<TestServer>();
        Serve(server_->server);
        server_->Start();
    }
    static void TearDownTestSuite() { server_.reset(); }

    HostileServerTest() : store_(eng::PrefStore::OpenInMemory()) {
        GameState::Bind(store_.get());
        RemoteConfigLoader::is_initialized = false;
        AppOpenNew::shouldShowStartingOpenAd = true;
        AppOpenNew::shouldShowBackgoundOpenAd = true;
        const std::string base = server_->Base() + "/" + GetParam().name;
        platform_.config.updateServer = base;
        platform_.config.geolocationServer = base;
        platform_.config.remoteConfigUrl = base + "/config.json";
        platform_.config.connectTimeoutMs = 1000;
        platform_.config.totalTimeoutMs = 2500;
        platform_.backend.Configure(platform_.web.get(), platform_.config.remoteConfigUrl, 1000, 2500);
        world_.SetService<eng::sdk::Platform>(&platform_);
        RegisterServiceTypes(registry_);
        world_.SetReflection(&registry_);
        world_.SetService<eng::Registry>(&registry_);
    }
    ~HostileServerTest() override {
        world_.Shutdown();
        AppOpenNew::instance.reset();
        GameState::Bind(nullptr);
    }

    // The menu's services of one start, run until every request has ended.
    void RunOneStart() {
        auto root = world_.CreateDetached("Services");
        panel_ = world_.CreateDetached("UpdatePanel");
        panel_->SetActive(false);
        panel_->SetParent(root.get(), false);
        auto image = world_.CreateDetached("Image");
        image->SetParent(panel_.get(), false);
        image->AddComponent(std::make_shared<eng::UIRect>());
        texture_ = std::make_shared<eng::UITexture>();
        image->AddComponent(texture_);
        update_ = std::make_shared<GUIUpdateSystem>();
        update_->versionText = "56";
        update_->panel = panel_;
        update_->updateImage = texture_;
        root->AddComponent(update_);
        root->AddComponent(std::make_shared<WbReadLocation>());
        root->AddComponent(std::make_shared<RemoteConfigLoader>());
        root->AddComponent(std::make_shared<AppOpenNew>());
        world_.Spawn(root);
        const auto start = Clock::now();
        // Remote configuration waits 2 s of game time; then every request
        // must end by itself within its timeouts (the guard only stops a
        // hang from stalling the suite).
        for (int frame = 0; frame < 200 || platform_.web->pending() > 0; ++frame) {
            world_.Frame(1.0 / 60.0, {[this] { platform_.Advance(world_.time().unscaledDeltaTime()); }, {}});
            if (platform_.web->pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ASSERT_LT(Clock::now() - start, std::chrono::seconds(30)) << "requests still running";
        }
        seconds_ = std::chrono::duration<double>(Clock::now() - start).count();
    }

    static inline std::unique_ptr<TestServer> server_;
    std::unique_ptr<eng::PrefStore> store_;
    eng::Registry registry_;
    eng::sdk::Platform platform_;
    eng::World world_;
    eng::log::Capture log_;
    eng::ObjectRef panel_;
    std::shared_ptr<eng::UITexture> texture_;
    std::shared_ptr<GUIUpdateSystem> update_;
    double seconds_ = 0;
};

TEST_P(HostileServerTest, EndsWithinItsTimeoutsAndKeepsTheDefaults) {
    RunOneStart();
    std::printf("hostile case %-13s %.2f s\n", GetParam().name, seconds_);
    EXPECT_TRUE(log_.Contains("RemoteConfigLoader: initialisation complete"));
    EXPECT_EQ(AppOpenNew::instance->onnce, true);
    EXPECT_EQ(GameState::GetInt("UPDTv2", -1), 0);  // this start was a checking one
    if (GetParam().shows) {
        EXPECT_TRUE(panel_->activeSelf());
        EXPECT_EQ(texture_->width(), 64);
        EXPECT_EQ(texture_->height(), 32);
        EXPECT_EQ(GameState::GetString("LCT"), "Trinidad & Tobago");
        EXPECT_EQ(GameState::GetString("CCODE"), "TT");
        EXPECT_FALSE(AppOpenNew::shouldShowStartingOpenAd);
        EXPECT_TRUE(AppOpenNew::shouldShowBackgoundOpenAd);
        EXPECT_TRUE(log_.Contains("getremoteintertialFalseTrue"));
        return;
    }
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_EQ(texture_->width(), 0);
    EXPECT_TRUE(AppOpenNew::shouldShowStartingOpenAd);
    EXPECT_TRUE(AppOpenNew::shouldShowBackgoundOpenAd);
    EXPECT_FALSE(GameState::HasKey("LCT"));
    EXPECT_FALSE(GameState::HasKey("CCODE"));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileServerTest,
                         ::testing::Values(Case{"good", true}, Case{"endless", false}, Case{"drip", false},
                                           Case{"hugepng", false}, Case{"truncated", false},
                                           Case{"bomb", false}, Case{"hugebomb", false},
                                           Case{"garbage", false}, Case{"e404", false}, Case{"e500", false},
                                           Case{"fileredirect", false}, Case{"loop", false},
                                           Case{"bigversion", false}),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
