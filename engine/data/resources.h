#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/memory_caches.h"
#include "engine/data/scene_file.h"

namespace eng {

class Registry;
class World;

// Prefabs addressed by path ("CARS/Jeep_03"): a folder of prefab files per
// prefix, or a generator that writes the prefab's file text (procedural models).
// A prefab file has the scene-file format; its first root is the prefab.
class Resources {
  public:
    using Generator = std::function<std::optional<std::string>(const std::string& name)>;

    explicit Resources(const Registry& registry);

    void AddFolder(const std::string& prefix, const std::string& directory);
    void AddGenerator(const std::string& prefix, Generator generator);

    // Parsed and checked once, then cached. Null (after one log line) when missing or bad.
    std::shared_ptr<const SceneDesc> Load(const std::string& path);
    // Generates and parses these prefabs on a worker thread, for prefabs a
    // start will want while its main thread waits on something else (the
    // window and the GL driver). Load() of one of them then only waits for
    // it, and writes what its making logged. The sources must all be added
    // before, and none added while it runs (AddGenerator and AddFolder).
    void LoadAhead(std::vector<std::string> paths);
    // Lets go of what was made ahead and not taken (a level wants one truck
    // of the twelve); the worker stops after the one it is making.
    void DropAhead();
    bool Exists(const std::string& path);

    // A copy of the prefab in the live scene, woken at once.
    ObjectRef Instantiate(World& world, const std::string& path, const glm::vec3& position = glm::vec3(0.0f),
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0), GameObject* parent = nullptr);

  private:
    struct Source {
        std::string directory;
        Generator generator;
    };
    // A prefab generated or read and checked, or the line that says why not.
    struct Parsed {
        std::shared_ptr<const SceneDesc> desc;
        std::string error;
        std::vector<log::Entry> held{};  // logged while it was made on a worker
    };
    // Touches nothing but the sources and the registry, so workers may run it.
    Parsed Parse(const std::string& path) const;
    // What a LoadAhead batch made of `path`, once made; none when no batch
    // holds it or the worker had not begun it (the caller makes it then).
    std::optional<Parsed> TakeAhead(const std::string& path);

    // Made in order by one worker; a Load that comes for one the worker has
    // not begun makes it itself rather than wait behind the others.
    struct AheadBatch {
        std::vector<std::string> paths;
        std::unique_ptr<std::atomic<bool>[]> claimed;  // by the worker or by a Load
        std::vector<bool> taken;                       // main thread only
        std::mutex mutex;                              // guards results and made
        std::condition_variable madeOne;
        std::vector<Parsed> results;
        std::vector<bool> made;
        std::future<void> done;
    };
    const Registry& registry_;
    std::map<std::string, Source> sources_;
    std::map<std::string, std::shared_ptr<const SceneDesc>> cache_;
    std::vector<std::unique_ptr<AheadBatch>> ahead_;  // after sources_: runs no longer than they live
    // Parsed prefabs are parsed (or generated) again when next asked for.
    CacheRegistration dropParsed_ = RegisterCache("prefabs", [this] {
        const CacheFreed freed{cache_.size(), 0};
        cache_.clear();
        DropAhead();
        return freed;
    });
};

// A copy of a live object and its children, with references inside the copied
// tree pointing at the copies (like the engine's Instantiate(object)).
ObjectRef Clone(World& world, const Registry& registry, const GameObject& original,
                GameObject* parent = nullptr);

}  // namespace eng
