#include "engine/app/app.h"

#include <SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <iostream>

#include "engine/app/safe_area_setting.h"
#include "engine/app/scenario_host.h"
#include "engine/app/window_driver.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/mixer.h"
#include "engine/core/memory.h"
#include "engine/core/memory_caches.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/render/renderer.h"
#include "engine/scenario/runner.h"
#include "engine/sdk/ad_card.h"
#include "engine/sdk/open_url.h"
#include "engine/ui/widgets.h"

namespace eng {
namespace {

std::atomic<bool> gStopRequested{false};
std::atomic<int> gStopSignal{0};

// The --fresh store folder, for the signal handler: a second signal ends the
// process at once, and must not leave the folder behind. Fixed buffers,
// because only async-signal-safe calls (unlink, rmdir, _exit) may run there.
constexpr const char* kFreshPrefix = "offroad-fresh-";
// The store file and what SQLite and the store's owner lock put beside it.
constexpr const char* kStoreSuffixes[] = {"", "-wal", "-shm", "-journal", ".lock"};
char gFreshStore[4096] = "";  // ".../prefs.sqlite"
char gFreshDir[4096] = "";

void RemoveFreshNow() {
    if (!gFreshDir[0]) return;
    char path[sizeof gFreshStore + 16];
    for (const char* suffix : kStoreSuffixes) {
        const size_t n = std::strlen(gFreshStore), m = std::strlen(suffix);
        std::memcpy(path, gFreshStore, n);
        std::memcpy(path + n, suffix, m + 1);
        unlink(path);
    }
    rmdir(gFreshDir);
}

// The first signal asks every loop to end, so the run unwinds and cleans up
// as at a normal exit; a second one (the run is stuck, or the user insists)
// removes the fresh store and ends the process.
extern "C" void OnStopSignal(int signal) {
    if (gStopRequested) {
        RemoveFreshNow();
        _exit(128 + signal);
    }
    gStopSignal = signal;  // before the flag, which the loops read first
    gStopRequested = true;
}

// Folders of --fresh runs that were killed outright (SIGKILL, a crash): named
// after their process, removed once that process is gone. Only our own
// folders, never through a link.
void RemoveStaleFreshFolders(const std::filesystem::path& tmp) {
    std::error_code ec;
    // Stepped by hand: a range-for's increment throws on a read error.
    for (std::filesystem::directory_iterator it(tmp, ec), last; !ec && it != last; it.increment(ec)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name.rfind(kFreshPrefix, 0) != 0) continue;
        const char* digits = name.c_str() + std::strlen(kFreshPrefix);
        char* end = nullptr;
        const long pid = std::strtol(digits, &end, 10);
        if (end == digits || *end != '-' || pid <= 0 || pid == getpid()) continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to ask
        struct stat st {};
        if (lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) continue;
        std::error_code removing;
        std::filesystem::remove_all(entry.path(), removing);
    }
}

void InstallStopHandlers() {
    // SDL would otherwise turn these into a quit event that only a window sees.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

std::string ConfigDir() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/offroad";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/offroad";
    return "";
}

std::string DataDir() {
    char* p = SDL_GetPrefPath("offroad", "offroad");
    std::string dir = p ? p : "";
    SDL_free(p);
    return dir;
}

}  // namespace

App::App(Options options, GameHooks hooks) : options_(std::move(options)), hooks_(std::move(hooks)) {}

App::~App() {
    if (world_) world_->Shutdown();  // commits (Quit) while the store is still open
    world_.reset();
    AudioSystem::Close();
    physics_.reset();
    driver_.reset();
    if (videoBegun_) WindowDriver::EndVideo();
    if (hooks_.bindStore) hooks_.bindStore(nullptr);
    store_.reset();
    if (!freshDir_.empty()) {
        gFreshDir[0] = '\0';
        std::error_code ec;
        std::filesystem::remove_all(freshDir_, ec);
    }
}

bool App::StopRequested() {
    return gStopRequested;
}

std::string App::AssetsDir() const {
    if (const char* env = std::getenv("OFFROAD_ASSETS"); env && *env) return env;
    if (std::error_code ec; std::filesystem::is_directory("assets/scenes", ec)) return "assets";
    return hooks_.assetsDir;
}

bool App::OpenStore() {
    std::string path = options_.prefs;
    if (path.empty() && options_.fresh) {
        // A throw-away store, so a fresh run never touches the player's progress.
        std::error_code ec;
        const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
        RemoveStaleFreshFolders(tmp);
        std::string templ = (tmp / (kFreshPrefix + std::to_string(getpid()) + "-XXXXXX")).string();
        if (ec || !mkdtemp(templ.data())) {
            log::Error("cannot make a temporary folder for --fresh");
            return false;
        }
        freshDir_ = templ;
        path = freshDir_ + "/prefs.sqlite";
        if (path.size() < sizeof gFreshStore) {
            std::memcpy(gFreshStore, path.c_str(), path.size() + 1);
            std::memcpy(gFreshDir, freshDir_.c_str(), freshDir_.size() + 1);
        }
    } else if (path.empty()) {
        const std::string dir = DataDir();
        if (dir.empty()) {
            log::Error("no user data folder for the store (use --prefs FILE)");
            return false;
        }
        path = dir + settings_.GetString("store.file", "prefs.sqlite");
    }
    store_ = PrefStore::Open(path);
    if (!store_) {
        log::Error("cannot open the store at '" + path + "'");
        return false;
    }
    if (options_.fresh && !options_.prefs.empty()) {
        // Emptied through the store rather than by deleting files, so it only
        // ever happens to a store this process owns.
        store_->Clear();
        store_->Commit();
    }
    log::Info("store: " + path);
    return true;
}

bool App::Init() {
    SetUpAllocator();
    // First, before any worker of the start: see BeginVideo.
    videoBegun_ = !options_.headless && WindowDriver::BeginVideo();
    AudioSystem::Prepare();
    if (!options_.scenario.empty()) capture_ = std::make_unique<log::Capture>();
    const std::string assets = AssetsDir();
    if (!settings_.Layer(assets + "/settings.json", true)) {
        log::Error("settings: the shipped defaults cannot be used; the game cannot start without them");
        return false;
    }
    if (const std::string dir = ConfigDir(); !dir.empty()) settings_.Layer(dir + "/settings.json", false);
    if (!options_.settings.empty()) {
        // A file named on the command line must be there; a broken one is
        // skipped like the user's own, so a slip in it never stops the game.
        std::error_code ec;
        if (!std::filesystem::exists(options_.settings, ec)) {
            log::Error("settings: " + options_.settings + ": no such file");
            return false;
        }
        settings_.Layer(options_.settings, false);
    }

    RegisterUiTypes(registry_);
    RegisterAudioTypes(registry_);
    RegisterPhysicsTypes(registry_);
    RegisterRenderTypes(registry_);
    if (hooks_.registerTypes) hooks_.registerTypes(registry_);

    // Opened (a fresh store made and synced) while the window comes up; its
    // lines are written when it is taken, as if it had opened here.
    auto storeOpened = std::async(std::launch::async, [this] {
        log::Hold hold;
        const bool ok = OpenStore();
        return std::make_pair(ok, hold.Take());
    });

    catalog_ = std::make_unique<SceneCatalog>(registry_);
    resources_ = std::make_unique<Resources>(registry_);
    if (hooks_.registerContent) hooks_.registerContent(*catalog_, *resources_, assets);
    // Read and checked while the window and the GL driver come up.
    catalog_->ParseAhead(FirstScene());

    world_ = std::make_unique<World>();
    world_->Seed(options_.seed);
    world_->SetReflection(&registry_);
    world_->SetSceneSource(catalog_.get());
    world_->SetService<Registry>(&registry_);
    physics_ = std::make_unique<PhysicsWorld>();
    world_->SetPhysics(physics_.get());
    world_->SetService<PhysicsWorld>(physics_.get());
    input_.Register(*world_);
    input_.screen.width = settings_.GetInt("window.width", 1280);
    input_.screen.height = settings_.GetInt("window.height", 720);
    input_.screen.dpi = static_cast<float>(settings_.GetInt("window.dpi", 0));
    input_.screen.configuredInsets = SafeInsetsFrom(settings_);
    ui_.Register(*world_);
    LoadUiFonts();
    world_->SetService<Resources>(resources_.get());
    world_->SetService<Settings>(&settings_);

    if (!options_.headless) {
        std::string error;
        auto window = WindowDriver::Open(settings_, error);
        if (window && options_.dtGiven) window->SetFixedFrameLength(options_.dt);
        driver_ = std::move(window);
        if (!driver_) log::Warning("no window (" + error + "); running headless");
    }
    // Taken before the environment is touched below: the opening reads it.
    const auto [storeOk, storeLines] = storeOpened.get();
    log::Replay(storeLines);
    if (!storeOk) return false;
    if (hooks_.bindStore) hooks_.bindStore(store_.get());
    world_->SetService<PrefStore>(store_.get());
    world_->onCommitPoint = [this](CommitPoint) { store_->Commit(); };
    if (!driver_) {
        // No sound card either: SDL's dummy driver keeps audio code paths alive.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        driver_ = std::make_unique<HeadlessRenderDriver>(options_.dt, settings_.GetInt("window.width", 1280),
                                                         settings_.GetInt("window.height", 720));
    }
    if (Renderer* renderer = RendererOf(*driver_)) {
        world_->SetService<Renderer>(renderer);
        // The sprite atlas (painted meanwhile) goes up now, not on the first frame.
        if (renderer->draws()) ui_.resources().AtlasTexture(renderer->canvas());
    }
    OpenPlatform();
    world_->SetService<Mixer>(AudioSystem::Open(!driver_->windowed()));
    return true;
}

void App::OpenPlatform() {
    platform_ = std::make_unique<sdk::Platform>();
    sdk::ServiceConfig& c = platform_->config;
    c.adsKey = settings_.GetString("ads.key");
    c.appOpenUnit = settings_.GetString("ads.appOpenUnit");
    c.appOpenPauseResumeUnit = settings_.GetString("ads.appOpenPauseResumeUnit");
    c.updateServer = settings_.GetString("servers.update");
    c.reportServer = settings_.GetString("servers.report");
    c.geolocationServer = settings_.GetString("servers.geolocation");
    c.remoteConfigUrl = settings_.GetString("servers.remoteConfig");
    c.packageId = settings_.GetString("storeLinks.packageId");
    c.developerPage = settings_.GetString("storeLinks.developerPage");
    c.connectTimeoutMs = static_cast<int>(settings_.GetNumber("web.connectTimeout", 5.0) * 1000.0);
    c.totalTimeoutMs = static_cast<int>(settings_.GetNumber("web.totalTimeout", 15.0) * 1000.0);
    platform_->backend.Configure(platform_->web.get(), c.remoteConfigUrl, c.connectTimeoutMs,
                                 c.totalTimeoutMs);
    c.userDataDir = std::filesystem::path(store_->path()).parent_path().string();
    platform_->saveScreenshot = [this](const std::string& path, std::string& error) {
        return driver_->SaveScreenshot(path, error);
    };
    platform_->quit = [this] { Quit(); };
    // Links leave the game only from a windowed run; headless ones are logged.
    sdk::SetUrlOpening(driver_->windowed());
    sdk::AdConfig& ads = platform_->ads.config();
    ads.fillRate = settings_.GetNumber("ads.fillRate", 1.0);
    ads.loadDelay = settings_.GetNumber("ads.loadDelay", 0.5);
    ads.length = settings_.GetNumber("ads.length", 5.0);
    // With a window the player closes an ad; headless nobody would.
    ads.closesItself = !driver_->windowed();
    world_->SetService<sdk::Platform>(platform_.get());
    // The ad on screen is drawn over everything, the game's own overlays too.
    ui_.topmost = [this](Overlay& overlay) {
        if (const auto& ad = platform_->ads.showing()) sdk::DrawAdCard(overlay, *ad);
    };
}

void App::LoadUiFonts() {
    const std::string regular = FindFontFile(settings_.GetString("ui.font", "DejaVuSans.ttf"));
    const std::string bold = FindFontFile(settings_.GetString("ui.boldFont", "DejaVuSans-Bold.ttf"));
    if (!ui_.resources().LoadFonts(regular, bold))
        log::Warning("ui: no font (install fonts-dejavu-core, or set $OFFROAD_FONTS); text will not show");
}

std::string App::FirstScene() const {
    return options_.scene.empty() ? catalog_->first() : options_.scene;
}

bool App::Boot() {
    const bool ok = world_->LoadSceneNow(FirstScene());
    resources_->DropAhead();  // the start's scene has what it wanted
    return ok;
}

void App::Frame() {
    // Events first: going away or coming back decides how this frame runs, so
    // a frame never steps on after the game has left. A phone's event pump
    // returns only once the game is back.
    driver_->PumpEvents(*this);
    double dt = driver_->NextFrameLength();
    // A phone stops calling while the app is away: the first frame back
    // would otherwise span the whole absence.
    if (resumed_) {
        resumed_ = false;
        dt = std::min(dt, options_.dt);
    }
    driverTime_ += dt;
    if (paused_) {
        // Nothing is stepped, advanced or drawn. A desktop window minimised
        // keeps calling; it waits for the next event instead of spinning.
        if (driver_->windowed()) SDL_WaitEventTimeout(nullptr, 50);
        return;
    }
    // Decided before the frame, so a frame runs whole or held: an ad shown by
    // a button in this frame holds the next one, and one closed in a held
    // frame lets the next one run.
    const bool held = platform_->ads.showing().has_value();
    AudioSystem::SetMuted(held);
    World::FrameHooks hooks;
    hooks.input = [this, dt] {
        input_.BeginFrame();
        // The platform's answers (ads, web replies) arrive here, on the main
        // thread. Its clock is the driver's: an ad plays on over a held game.
        platform_->Advance(dt);
        // The window may have changed size or turned: the insets follow.
        const SafeInsets insets = input_.screen.insets();
        ui_.SetSafeInsets(insets);
        // A full-screen ad takes the taps; otherwise buttons act on this
        // frame's touches before any step reads their flags.
        const glm::vec2 screen = input_.screen.size();
        if (platform_->ads.showing())
            sdk::HandleAdTouches(platform_->ads, input_.touches, screen,
                                 {insets.left, insets.top, screen.x - insets.left - insets.right,
                                  screen.y - insets.top - insets.bottom});
        else
            ui_.HandleTouches(*world_, input_.touches, input_.screen.size());
    };
    hooks.render = [this] {
        Renderer* renderer = world_->service<Renderer>();
        if (renderer && renderer->draws())
            ui_.Draw(*world_, renderer->canvas(), input_.screen.size());
        else
            ui_.Layout(*world_, input_.screen.size());
        driver_->Render(*this);
    };
    if (held)
        world_->HeldFrame(hooks);
    else
        world_->Frame(dt, hooks);
    AudioSystem::EndFrame(dt);
    // Once per scene load, when the old scene and the build's scratch are gone.
    if (world_->sceneLoadCount() != trimmedAtLoad_) {
        trimmedAtLoad_ = world_->sceneLoadCount();
        ReturnFreedMemory();
    }
}

void App::Pause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    resumed_ = !paused;
    log::Info(paused ? "app: to the background" : "app: back in the foreground");
    // Keys and fingers let go of while away never report: the first frame
    // back releases them, so no pedal is still held on the return.
    if (paused) input_.ReleaseAll();
    AudioSystem::SetPaused(paused);
    // Told first, then committed: what the components write as they pause is saved too.
    world_->ApplicationPause(paused);
    platform_->ads.ReportAppState(paused);
}

// Only caches that are made again on demand: nothing on the screen changes,
// and the next scene load (or the next text drawn) rebuilds what it needs.
void App::LowMemory() {
    log::Info("app: low memory, " + DescribeDropped(DropCaches()));
    ReturnFreedMemory();  // what the caches held goes back to the system now, not at the next load
}

void App::Focus(bool focused) {
    world_->ApplicationFocus(focused);
}

int App::Run() {
    // A run ended by a signal exits as one: 128 + the signal's number.
    const auto stopped = [] { return 128 + gStopSignal.load(); };
    if (!options_.scenario.empty()) {
        ScenarioHost host(*this);
        const int code = scenario::RunFile(options_.scenario, host, std::cout);
        return gStopRequested ? stopped() : code;
    }
    if (!Boot()) return 1;
    for (long long n = 0; !quit_ && !gStopRequested && (options_.frames < 0 || n < options_.frames); ++n)
        Frame();
    if (gStopRequested) return stopped();
    if (!options_.screenshot.empty()) {
        std::string error;
        if (!driver_->SaveScreenshot(options_.screenshot, error)) {
            log::Error("screenshot: " + error);
            return 1;
        }
        log::Info("screenshot saved to " + options_.screenshot);
    }
    return 0;
}

int RunApp(int argc, const char* const* argv, const GameHooks& hooks) {
    std::string error;
    auto options = ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "offroad: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("offroad %s\n", OFFROAD_VERSION);
        return 0;
    }
    InstallStopHandlers();  // before the loading, which can take a while too
    App app(*options, hooks);
    if (!app.Init()) return gStopRequested ? 128 + gStopSignal.load() : 1;
    return app.Run();
}

}  // namespace eng
