#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_source.h"
#include "engine/data/scene_file.h"

namespace eng {

class Registry;
class World;

// Turns a checked scene description into objects, a slice per Step, outside
// the live scene. Components are created but not woken; the world wakes them
// when it swaps the scene in.
class SceneFileBuild : public SceneBuild {
  public:
    SceneFileBuild(World& world, const Registry& registry, SceneDesc desc);
    bool Step(int budget) override;
    bool done() const override { return done_; }
    float progress() const override;
    std::vector<ObjectRef> TakeRoots() override { return std::move(roots_); }

  private:
    struct Pending {
        const ObjectDesc* desc;
        int parent;  // index into built_, -1 for a root
    };
    void AssignFields();

    World& world_;
    const Registry& registry_;
    SceneDesc desc_;
    std::vector<Pending> order_;  // depth-first, parents before children
    std::vector<ObjectRef> built_;
    std::vector<ObjectRef> roots_;
    size_t next_ = 0;
    bool done_ = false;
};

// Builds a whole description at once (prefabs, tests). The roots are detached.
std::vector<ObjectRef> BuildScene(World& world, const Registry& registry, const SceneDesc& desc);

}  // namespace eng
