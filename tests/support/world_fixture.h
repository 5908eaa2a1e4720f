#pragma once

// A world wired like the game's (registry as reflection, scene catalog as the
// scene source) with scenes written inline, and a component that writes every
// step it receives to one shared log, so tests compare whole step sequences.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/scene_catalog.h"

namespace eng::test {

class Recorder : public Component {
  public:
    // Where every Recorder writes; set by the fixture for its lifetime.
    static inline std::vector<std::string>* log = nullptr;
    static inline int resets = 0;  // a static field and the target of a static operation

    // Registered fields, so scenes can set them and references can be checked.
    std::string label;  // tells apart several recorders on one object
    int count = 0;
    float speed = 0.0f;
    bool armed = false;
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    ObjectRef target;
    std::shared_ptr<Recorder> peer;
    std::vector<float> weights;
    Bindings onPing;

    // One-shot actions run right after the named step is recorded.
    std::map<std::string, std::function<void()>> once;

    std::string Who() const { return label.empty() ? gameObject().name : gameObject().name + "#" + label; }
    void Record(const std::string& step) {
        if (log) log->push_back(Who() + "." + step);
        if (auto it = once.find(step); it != once.end()) {
            auto action = std::move(it->second);
            once.erase(it);
            action();
        }
    }

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    // Registered operations.
    void Ping() { Record("Ping"); }
    void Pong() { Record("Pong"); }
    void Add(int n) {
        count += n;
        Record("Add");
    }
    static void Reset() { ++resets; }
};

// A component with no steps, for references that must find a Recorder and don't.
class Marker : public Component {
  public:
    int value = 0;
};

inline void RegisterTestTypes(Registry& registry) {
    registry.Register<Recorder>("Recorder")
        .Field("label", &Recorder::label)
        .Field("count", &Recorder::count)
        .Field("speed", &Recorder::speed)
        .Field("armed", &Recorder::armed)
        .Field("offset", &Recorder::offset)
        .Field("tint", &Recorder::tint)
        .Field("target", &Recorder::target)
        .Field("peer", &Recorder::peer)
        .Field("weights", &Recorder::weights)
        .Field("onPing", &Recorder::onPing)
        .Static("resets", &Recorder::resets)
        .Op("Ping", &Recorder::Ping)
        .Op("Pong", &Recorder::Pong)
        .Op("Add", &Recorder::Add)
        .Op("Reset", &Recorder::Reset);
    registry.Register<Marker>("Marker").Field("value", &Marker::value);
}

class WorldTest : public ::testing::Test {
  protected:
    WorldTest() {
        RegisterTestTypes(registry);
        Recorder::log = &log;
        Recorder::resets = 0;
        world.SetReflection(&registry);
        world.SetSceneSource(&catalog);
        world.SetService<Registry>(&registry);
        log::SetPrinting(false);
    }
    ~WorldTest() override {
        world.Shutdown();
        Recorder::log = nullptr;
        log::SetPrinting(true);
    }

    void AddScene(const std::string& name, std::string text) {
        catalog.AddGenerated(name, [text = std::move(text)](const std::string&) { return text; });
    }
    // Loads between frames, as the launch does; the log then holds the load's steps.
    void Load(const std::string& name) { ASSERT_TRUE(world.LoadSceneNow(name)) << name; }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0 / 60.0);
    }

    // Any object, active or not, by "A/B" path.
    GameObject& Obj(const std::string& path) {
        GameObject* o = world.FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // The recorder of an object; "A/B#x" picks the one labelled x.
    Recorder& Rec(const std::string& pathAndLabel) {
        const size_t hash = pathAndLabel.find('#');
        const std::string label = hash == std::string::npos ? "" : pathAndLabel.substr(hash + 1);
        for (const auto& c : Obj(pathAndLabel.substr(0, hash)).components())
            if (auto* r = dynamic_cast<Recorder*>(c.get()); r && r->label == label) return *r;
        ADD_FAILURE() << "no recorder " << pathAndLabel;
        throw std::runtime_error("no recorder " + pathAndLabel);
    }

    // The log, then cleared; with `keep`, only lines naming a kept step
    // ("Update") or kept whole ("A.Update").
    std::vector<std::string> Take(const std::set<std::string>& keep = {}) {
        std::vector<std::string> out;
        for (auto& line : log)
            if (keep.empty() || keep.count(line) || keep.count(line.substr(line.rfind('.') + 1)))
                out.push_back(std::move(line));
        log.clear();
        return out;
    }

    // Members in this order: the world's shutdown still writes to the log.
    std::vector<std::string> log;
    Registry registry;
    SceneCatalog catalog{registry};
    World world;
};

}  // namespace eng::test
