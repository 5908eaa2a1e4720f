#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_source.h"
#include "engine/ui/widgets.h"

namespace eng {
class Registry;
class World;
}  // namespace eng

// Opens levels, the menu and named scenes behind a loading overlay. Anyone may
// ask through the static requests; the first loader to run its frame step
// afterwards consumes the request and starts the asynchronous load, so the
// overlay shows on the loader's next frame, never in the caller's.
class SceneLoader : public eng::Component {
  public:
    // --- shared by every loader for the whole run ---
    static inline int _levelNo = 0;    // numbered level last requested, 1-based
    static inline int MaxLevel = 100;  // NextLevel() after it goes to the menu
    static inline bool openlevel = false;
    static inline bool gomain = false;
    static inline bool openlevelname = false;
    static inline std::string scenename;
    static inline std::string active_car = "Jeep_03";  // the garage's chosen model; only held here

    // --- this loader ---
    eng::ObjectRef loaderParent;                     // the loading overlay
    eng::Ref<eng::ProgressBar> progressBar;          // follows the load, 0..1
    std::shared_ptr<eng::AsyncOperation> asyLoader;  // the load in progress
    bool enPbar = false;                             // a load runs and the bar follows it

    static void OpenLevelName(std::string name);
    static void OpenLavel(int levelNo);
    static void RestartLevel();
    static void NextLevel();
    static void GoMain();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Register(eng::Registry& registry);

  private:
    void Begin(const std::string& scene);
    static eng::World* world_;
};
