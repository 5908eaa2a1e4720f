#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/driver.h"
#include "engine/app/options.h"
#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/resources.h"
#include "engine/data/scene_catalog.h"
#include "engine/input/input_devices.h"
#include "engine/prefs/pref_store.h"
#include "engine/sdk/platform.h"
#include "engine/ui/ui_system.h"

namespace eng {

class PhysicsWorld;

// What a game hands the app: its component types, its content, and where its
// persistent state should read from.
struct GameHooks {
    std::function<void(Registry&)> registerTypes;
    std::function<void(SceneCatalog&, Resources&, const std::string& assetsDir)> registerContent;
    std::function<void(PrefStore*)> bindStore;
    std::string assetsDir = "assets";  // used when neither $OFFROAD_ASSETS nor ./assets exists
};

// The running game: one world with its registry, store, scenes, input and the
// driver that feeds it frames. Owns everything; torn down in reverse.
class App {
  public:
    App(Options options, GameHooks hooks);
    ~App();

    // Sets everything up; false (after logging) when the game cannot start.
    bool Init();
    // Runs until quit, the frame limit, or the end of a scenario; the exit code.
    int Run();

    // Loads the first scene as a launch does (or --scene).
    bool Boot();
    void Frame();
    void Quit() { quit_ = true; }
    // True once SIGTERM or SIGINT arrived: every loop that runs frames ends.
    static bool StopRequested();
    // Going to the background (true) and coming back: the store is saved, the
    // sound stops, and no clock of the game moves until the return.
    void Pause(bool paused);
    bool paused() const { return paused_; }
    void Focus(bool focused);
    // The system is short of memory: caches that can be rebuilt are dropped.
    void LowMemory();

    World& world() { return *world_; }
    Registry& registry() { return registry_; }
    PrefStore& store() { return *store_; }
    Keyboard& keyboard() { return input_.keyboard; }
    InputDevices& input() { return input_; }
    UiSystem& ui() { return ui_; }
    SceneCatalog& catalog() { return *catalog_; }
    Settings& settings() { return settings_; }
    Driver& driver() { return *driver_; }
    const Options& options() const { return options_; }
    // Seconds of frames the driver has run, held and background ones too: the
    // world's clocks stand still meanwhile, this one does not.
    double driverTime() const { return driverTime_; }
    const log::Capture* logCapture() const { return capture_.get(); }
    sdk::Platform& platform() { return *platform_; }

  private:
    bool OpenStore();
    std::string FirstScene() const;  // the one Boot loads
    void LoadUiFonts();
    void OpenPlatform();
    std::string AssetsDir() const;

    Options options_;
    GameHooks hooks_;
    Settings settings_;
    Registry registry_;
    std::unique_ptr<log::Capture> capture_;  // scenario runs read the log
    std::unique_ptr<PrefStore> store_;
    std::string freshDir_;  // a temporary store folder removed at exit
    bool videoBegun_ = false;
    InputDevices input_;
    UiSystem ui_;
    std::unique_ptr<SceneCatalog> catalog_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<sdk::Platform> platform_;
    // Declared before the world: its dying components still leave the physics world.
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Driver> driver_;
    bool paused_ = false;
    bool resumed_ = false;  // the next frame is the first after coming back
    double driverTime_ = 0.0;
    bool quit_ = false;
    uint64_t trimmedAtLoad_ = 0;  // the scene load after which freed memory was last returned
};

// Entry point of the game executable.
int RunApp(int argc, const char* const* argv, const GameHooks& hooks);

}  // namespace eng
