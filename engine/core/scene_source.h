#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace eng {

// Content of a scene being built, a slice per call, so asynchronous loads can
// report progress while the main thread keeps rendering frames.
class SceneBuild {
  public:
    virtual ~SceneBuild() = default;
    // Builds up to `budget` objects. False when the build failed; the build has
    // then already logged why, and the world keeps the current scene.
    virtual bool Step(int budget) = 0;
    virtual bool done() const = 0;
    virtual float progress() const = 0;  // 0..1
    // The finished roots, inactive in the world's sense until the swap wakes them.
    virtual std::vector<ObjectRef> TakeRoots() = 0;
};

// Knows every scene of the build by name.
class SceneSource {
  public:
    virtual ~SceneSource() = default;
    virtual bool Has(const std::string& name) const = 0;
    // Null (after logging) when the scene is unknown or cannot be started.
    virtual std::unique_ptr<SceneBuild> Begin(World& world, const std::string& name) = 0;
};

// Handle of an asynchronous load, polled by whoever started it.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0.0f;  // 0..1, 1 once the scene is active
    bool isDone = false;
    bool failed = false;
};

}  // namespace eng
