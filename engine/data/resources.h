#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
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
    bool Exists(const std::string& path);

    // A copy of the prefab in the live scene, woken at once.
    ObjectRef Instantiate(World& world, const std::string& path, const glm::vec3& position = glm::vec3(0.0f),
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0), GameObject* parent = nullptr);

  private:
    struct Source {
        std::string directory;
        Generator generator;
    };
    const Registry& registry_;
    std::map<std::string, Source> sources_;
    std::map<std::string, std::shared_ptr<const SceneDesc>> cache_;
    // Parsed prefabs are parsed (or generated) again when next asked for.
    CacheRegistration dropParsed_ = RegisterCache("prefabs", [this] {
        const CacheFreed freed{cache_.size(), 0};
        cache_.clear();
        return freed;
    });
};

// A copy of a live object and its children, with references inside the copied
// tree pointing at the copies (like the engine's Instantiate(object)).
ObjectRef Clone(World& world, const Registry& registry, const GameObject& original,
                GameObject* parent = nullptr);

}  // namespace eng
