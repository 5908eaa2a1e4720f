#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/prefs/pref_store.h"
#include "engine/sdk/platform.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "engine/web/png_check.h"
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

constexpr size_t kPictureCap = 2 * 1024 * 1024;  // the update notice's cap

// Every picture the server hands out, made before any case starts its clock,
// so a case ends by the rule it checks and never by the time a fixture took.
struct Pictures {
    std::vector<uint8_t> good = testpng::Solid(64, 32);
    std::vector<uint8_t> huge, truncated, bomb, hugeBomb, overCap;
    Pictures() {
        huge = testpng::Header(20000, 20000);
        const std::string junk = Garbage(4000);
        huge.insert(huge.end(), junk.begin(), junk.end());
        truncated = good;
        truncated.resize(truncated.size() / 2);
        // A 2048 x 2048 header over the data of an 8192 x 8192 picture: the
        // header alone looks sane.
        hugeBomb = testpng::Solid(8192, 8192);
        bomb = testpng::Header(2048, 2048);
        bomb.insert(bomb.end(), hugeBomb.begin() + 33, hugeBomb.end());
        // The good picture, whole and decodable, padded past the cap with a
        // private chunk before its end: only the cap can refuse it.
        const size_t end = good.size() - 12;  // IEND
        overCap.assign(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(end));
        testpng::Chunk(overCap, "prVt", std::vector<uint8_t>(kPictureCap + 1 - good.size() - 12, 'x'));
        overCap.insert(overCap.end(), good.begin() + static_cast<std::ptrdiff_t>(end), good.end());
    }
};

const Pictures* g_pictures = nullptr;
std::atomic<int> g_goodReports{0};  // install reports the good folder took
int g_httpPort = 0;

std::string LongValue() {
    return "false\n[error] FAKE\x1b[2J" + std::string(60000, 'x');
}

// Each case is a folder of the server: the version text, the picture, the
// geolocation line reply and the remote configuration, all served as the
// case says.
void Serve(httplib::Server& server) {
    server.Post(R"(/(\w+)/insert_count.aspx)", [](const httplib::Request& req, httplib::Response& res) {
        const std::string kase = req.matches[1];
        if (kase == "good") {
            ++g_goodReports;
            return res.set_content("ok", "text/plain");
        }
        // A 307 asks for the same POST again, elsewhere.
        if (kase == "postredirect") return res.set_redirect("/good/insert_count.aspx", 307);
        res.status = 404;
    });
    server.Get(R"(/(\w+)/(.+))", [](const httplib::Request& req, httplib::Response& res) {
        const Pictures& pictures = *g_pictures;
        const std::string kase = req.matches[1], what = req.matches[2];
        const bool picture = what == "vx/vx_update.png";
        if (kase == "good" || kase == "bigversion" || kase == "hugepng" || kase == "truncated" ||
            kase == "bomb" || kase == "hugebomb" || kase == "overcap" || kase == "overcapchunked") {
            if (what == "vx/vx_update.txt")
                return res.set_content(kase == "bigversion" ? "99999999999" : "57\n", "text/plain");
            if (picture) {
                const std::vector<uint8_t>* png = &pictures.good;
                if (kase == "hugepng") png = &pictures.huge;
                if (kase == "truncated") png = &pictures.truncated;
                if (kase == "bomb") png = &pictures.bomb;
                if (kase == "hugebomb") png = &pictures.hugeBomb;
                if (kase == "overcap") png = &pictures.overCap;
                if (kase == "overcapchunked") {
                    // No length ahead: the body has to be counted as it comes.
                    return res.set_chunked_content_provider(
                        "image/png", [png = &pictures.overCap](size_t offset, httplib::DataSink& sink) {
                            if (offset >= png->size()) return sink.done(), true;
                            const size_t n = std::min<size_t>(65536, png->size() - offset);
                            return sink.write(reinterpret_cast<const char*>(png->data()) + offset, n);
                        });
                }
                return res.set_content(testpng::Text(*png), "image/png");
            }
            if (what == "line" && kase == "good")
                return res.set_content("success\nTrinidad & Tobago\nTT\n", "text/plain");
            if (what == "config.json" && kase == "good")
                return res.set_content(
                    R"({"KVM407_openapp_flag": false, "KVM407_openapp_background_flag": true})",
                    "application/json");
            return void(res.status = 404);
        }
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
        if (kase == "controls") {
            if (what == "vx/vx_update.txt") return res.set_content("1\n[error] FAKE\x1b[2J", "text/plain");
            if (what == "line")
                return res.set_content("success\n\x1b[2J[error] FAKE\nT\x07T\n", "text/plain");
        }
        if (kase == "nul") {
            if (what == "vx/vx_update.txt") return res.set_content(std::string("58\0\n", 4), "text/plain");
            if (what == "line")
                return res.set_content(std::string("success\nTrini\0dad\nTT\n", 21), "text/plain");
        }
        if (kase == "longvalue" && what == "config.json") {
            const nlohmann::json config = {{"KVM407_openapp_flag", LongValue()},
                                           {"KVM407_openapp_background_flag", true}};
            return res.set_content(config.dump(), "application/json");
        }
        if (kase == "garbage") return res.set_content(Garbage(3000), "application/octet-stream");
        if (kase == "e404") return void(res.status = 404);
        if (kase == "e500") return void(res.status = 500);
        if (kase == "fileredirect") return res.set_redirect("file:///etc/passwd");
        if (kase == "loop") return res.set_redirect("/loop/" + what);
        // The same machine by another name, serving the good replies.
        if (kase == "otherhost")
            return res.set_redirect("http://localhost:" + std::to_string(g_httpPort) + "/good/" + what);
        res.status = 404;
    });
}

// A self-signed certificate for 127.0.0.1, made for this run. Right in every
// field but its issuer, whom nobody trusts.
bool MakeCertificate(const std::string& dir) {
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
        "-days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        dir + "/key.pem' -out '" + dir + "/cert.pem' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

enum class Via {
    Folder,  // the HTTP server, in the case's own folder
    Tls,     // the https server, in the good folder
    Raw,     // a listener of its own that answers `raw`, or nothing when that is null
    Closed,  // a port nothing listens on any more
};

enum class Outcome {
    Shows,     // notice, country, flags and report: everything the servers say is taken
    Flags,     // the configuration's flags only (off, on); the rest fails
    Defaults,  // every request fails; the defaults stand and nothing is stored
};

struct Case {
    const char* name;
    Outcome outcome = Outcome::Defaults;
    const char* cause = "";  // in a failure line of the case
    Via via = Via::Folder;
    const char* raw = nullptr;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class HostileServerTest : public ::testing::TestWithParam<Case> {
  protected:
    static void SetUpTestSuite() {
        pictures_ = std::make_unique<Pictures>();
        g_pictures = pictures_.get();
        std::string error;
        ASSERT_TRUE(eng::web::DecodePng(pictures_->overCap, 2048, error))
            << "over the cap but broken: " << error;
        server_ = std::make_unique<TestServer>();
        Serve(server_->server);
        server_->Start();
        g_httpPort = server_->port();
        certDir_ = std::filesystem::temp_directory_path() / ("offroad-hostile-" + std::to_string(getpid()));
        std::filesystem::create_directories(certDir_);
        ASSERT_TRUE(MakeCertificate(certDir_.string())) << "openssl cannot make a test certificate";
        tls_ =
            std::make_unique<TestServer>(std::make_unique<httplib::SSLServer>((certDir_ / "cert.pem").c_str(),
                                                                              (certDir_ / "key.pem").c_str()),
                                         "https");
        ASSERT_TRUE(tls_->server.is_valid());
        Serve(tls_->server);
        tls_->Start();
    }
    static void TearDownTestSuite() {
        tls_.reset();
        server_.reset();
        std::filesystem::remove_all(certDir_);
        g_pictures = nullptr;
        pictures_.reset();
    }

    HostileServerTest() : store_(eng::PrefStore::OpenInMemory()) {
        GameState::Bind(store_.get());
        RemoteConfigLoader::is_initialized = false;
        AppOpenNew::shouldShowStartingOpenAd = true;
        AppOpenNew::shouldShowBackgoundOpenAd = true;
        g_goodReports = 0;
        std::string base;
        switch (GetParam().via) {
            case Via::Folder:
                base = server_->Base() + "/" + GetParam().name;
                break;
            case Via::Tls:
                base = tls_->Base() + "/good";
                break;
            case Via::Raw:
                raw_ = std::make_unique<RawServer>(GetParam().raw ? std::optional<std::string>(GetParam().raw)
                                                                  : std::nullopt);
                base = raw_->Base() + "/x";
                break;
            case Via::Closed:
                base = RawServer(std::nullopt).Base() + "/x";  // closed again at once
                break;
        }
        platform_.config.updateServer = base;
        platform_.config.geolocationServer = base;
        platform_.config.reportServer = base;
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
        root->AddComponent(std::make_shared<WbReport>());
        root->AddComponent(std::make_shared<RemoteConfigLoader>());
        root->AddComponent(std::make_shared<AppOpenNew>());
        world_.Spawn(root);
        const auto start = Clock::now();
        // Remote configuration waits 2 s of game time; then every request
        // must end by itself within its timeouts (the guard only stops a
        // hang from stalling the suite).
        for (int frame = 0; frame < 200 || platform_.web->pending() > 0; ++frame) {
            world_.Frame(1.0 / 60.0, {[this] { platform_.Advance(world_.time().unscaledDeltaTime()); }, {}});
            if (platform_.web->pending() >= 4) ++framesWithFourWaiting_;
            if (platform_.web->pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ASSERT_LT(Clock::now() - start, std::chrono::seconds(30)) << "requests still running";
        }
        seconds_ = std::chrono::duration<double>(Clock::now() - start).count();
    }

    static inline std::unique_ptr<Pictures> pictures_;
    static inline std::unique_ptr<TestServer> server_, tls_;
    static inline std::filesystem::path certDir_;
    std::unique_ptr<RawServer> raw_;
    std::unique_ptr<eng::PrefStore> store_;
    eng::Registry registry_;
    eng::sdk::Platform platform_;
    eng::World world_;
    eng::log::Capture log_;
    eng::ObjectRef panel_;
    std::shared_ptr<eng::UITexture> texture_;
    std::shared_ptr<GUIUpdateSystem> update_;
    int framesWithFourWaiting_ = 0;
    double seconds_ = 0;
};

TEST_P(HostileServerTest, EndsWithinItsTimeoutsAndKeepsTheDefaults) {
    const Case& c = GetParam();
    RunOneStart();
    std::printf("hostile case %-15s %.2f s\n", c.name, seconds_);
    EXPECT_TRUE(log_.Contains("RemoteConfigLoader: initialisation complete"));
    EXPECT_EQ(AppOpenNew::instance->onnce, true);
    EXPECT_EQ(GameState::GetInt("UPDTv2", -1), 0);  // this start was a checking one
    // Whatever came from outside stays inside its own line, short.
    for (const auto& entry : log_.entries()) {
        EXPECT_LE(entry.text.size(), 400u) << entry.text.substr(0, 80);
        for (const unsigned char ch : entry.text)
            ASSERT_TRUE(ch >= 0x20 && ch != 0x7f) << "raw control byte in: " << entry.text.substr(0, 80);
    }
    const bool shows = c.outcome == Outcome::Shows;
    // Each service that failed said so once, with its cause.
    EXPECT_EQ(log_.Count("update check failed: "), shows ? 0u : 1u);
    EXPECT_EQ(log_.Count("country lookup failed: "), shows ? 0u : 1u);
    EXPECT_EQ(log_.Count("install report not sent"), shows ? 0u : 1u);
    EXPECT_EQ(log_.Count("remote configuration failed: "), c.outcome == Outcome::Defaults ? 1u : 0u);
    if (*c.cause) {
        EXPECT_TRUE(log_.Contains(c.cause)) << "no failure line says '" << c.cause << "'";
    }
    EXPECT_EQ(g_goodReports.load(), shows ? 1 : 0);  // a form is never sent on elsewhere
    EXPECT_EQ(GameState::GetString("INSTALLx1"), shows ? "true" : "");
    if (c.outcome != Outcome::Defaults) {
        EXPECT_FALSE(AppOpenNew::shouldShowStartingOpenAd);
        EXPECT_TRUE(AppOpenNew::shouldShowBackgoundOpenAd);
        EXPECT_TRUE(log_.Contains("getremoteintertialFalseTrue"));
    } else {
        EXPECT_TRUE(AppOpenNew::shouldShowStartingOpenAd);
        EXPECT_TRUE(AppOpenNew::shouldShowBackgoundOpenAd);
    }
    if (shows) {
        EXPECT_TRUE(panel_->activeSelf());
        EXPECT_EQ(texture_->width(), 64);
        EXPECT_EQ(texture_->height(), 32);
        EXPECT_EQ(GameState::GetString("LCT"), "Trinidad & Tobago");
        EXPECT_EQ(GameState::GetString("CCODE"), "TT");
        return;
    }
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_EQ(texture_->width(), 0);
    EXPECT_FALSE(GameState::HasKey("LCT"));
    EXPECT_FALSE(GameState::HasKey("CCODE"));
    if (c.via == Via::Raw && !c.raw) {
        // The version, the country, the report and (2 s of game time
        // later) the configuration all hang together: the frame must
        // keep stepping while they do.
        EXPECT_GE(framesWithFourWaiting_, 10);
    }
}

const char* const kNotHttp = "SSH-2.0-OpenSSH_9.2\r\n";
const char* const kBadLength = "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n57\n";
const char* const kCutShort = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n57\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileServerTest,
    ::testing::Values(Case{"good", Outcome::Shows}, Case{"endless", Outcome::Defaults, "larger than"},
                      Case{"drip", Outcome::Defaults, "timed out"},
                      Case{"hugepng", Outcome::Defaults, "picture of 20000x20000"},
                      Case{"truncated", Outcome::Defaults, "picture does not decode"},
                      Case{"bomb", Outcome::Defaults, "unpacks beyond its size"},
                      Case{"hugebomb", Outcome::Defaults, "picture of 8192x8192"},
                      Case{"overcap", Outcome::Defaults, "picture: reply larger than 2097152 bytes"},
                      Case{"overcapchunked", Outcome::Defaults, "picture: reply larger than 2097152 bytes"},
                      Case{"garbage", Outcome::Defaults, "not plain text"},
                      Case{"e404", Outcome::Defaults, "HTTP 404"},
                      Case{"e500", Outcome::Defaults, "HTTP 500"},
                      Case{"fileredirect", Outcome::Defaults, "redirect refused"},
                      Case{"loop", Outcome::Defaults, "more than 3 redirects"},
                      Case{"otherhost", Outcome::Defaults, "for another host"},
                      Case{"postredirect", Outcome::Defaults, "a form is not sent on"},
                      Case{"bigversion", Outcome::Defaults, "not a whole number"},
                      Case{"controls", Outcome::Defaults, "server 1\\n[error] FAKE\\x1b[2J"},
                      Case{"nul", Outcome::Defaults, "server 58\\x00\\n"},
                      Case{"longvalue", Outcome::Flags, "Value:false\\n[error] FAKE\\x1b[2Jxxx"},
                      Case{"badtls", Outcome::Defaults, "TLS certificate refused", Via::Tls},
                      Case{"silent", Outcome::Defaults, "timed out", Via::Raw},
                      Case{"refused", Outcome::Defaults, "connection refused", Via::Closed},
                      Case{"nothttp", Outcome::Defaults, "not an HTTP reply", Via::Raw, kNotHttp},
                      Case{"badlength", Outcome::Defaults, "larger than", Via::Raw, kBadLength},
                      Case{"cutshort", Outcome::Defaults, "cut short", Via::Raw, kCutShort}),
    [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
