// Feeds arbitrary bytes to the scene-file loader. Whatever it accepts must also
// build, wake and run a frame without faults: the checks the parser makes are
// what the builder relies on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/binding.h"
#include "engine/data/registry.h"
#include "engine/data/scene_build.h"
#include "engine/data/scene_file.h"

namespace {

// Two component types covering every kind of field a scene can set.
class Body : public eng::Component {
  public:
    float mass = 1.0f;
    int count = 0;
    bool on = false;
    std::string label;
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    eng::ObjectRef target;
    std::shared_ptr<Body> link;
    std::vector<float> weights;
    std::vector<std::string> names;
    std::vector<eng::ObjectRef> targets;
    eng::Bindings onHit;

    void Hit() { ++count; }
    void Push(int n, float f) { count += n + static_cast<int>(f); }
    static void Reset() {}
};

class Gauge : public eng::Component {
  public:
    int value = 0;
    std::shared_ptr<Body> body;
    std::vector<std::shared_ptr<Body>> bodies;
};

eng::Registry& Types() {
    static eng::Registry registry = [] {
        eng::Registry r;
        r.Register<Body>("Body")
            .Field("mass", &Body::mass)
            .Field("count", &Body::count)
            .Field("on", &Body::on)
            .Field("label", &Body::label)
            .Field("offset", &Body::offset)
            .Field("tint", &Body::tint)
            .Field("target", &Body::target)
            .Field("link", &Body::link)
            .Field("weights", &Body::weights)
            .Field("names", &Body::names)
            .Field("targets", &Body::targets)
            .Field("onHit", &Body::onHit)
            .Op("Hit", &Body::Hit)
            .Op("Push", &Body::Push)
            .Op("Reset", &Body::Reset);
        r.Register<Gauge>("Gauge")
            .Field("value", &Gauge::value)
            .Field("body", &Gauge::body)
            .Field("bodies", &Gauge::bodies);
        return r;
    }();
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return -1;  // scenes are small; big inputs only slow the search down
    static const bool quiet = (eng::log::SetPrinting(false), true);
    (void)quiet;

    eng::Registry& registry = Types();
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::SceneDesc desc;
    std::string error;
    if (!eng::ParseSceneFile(text, "fuzz.json", registry, desc, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();  // one line, always
        return 0;
    }

    eng::World world;
    world.SetReflection(&registry);
    for (const auto& root : eng::BuildScene(world, registry, desc))
        world.Spawn(root);
    world.Frame(1.0 / 60.0);
    std::vector<Body*> bodies;
    for (const auto& root : world.roots())
        root->GetComponentsInChildren(bodies, true);
    for (Body* b : bodies)
        eng::InvokeBindings(b->onHit, registry);
    world.Frame(1.0 / 60.0);
    return 0;
}
