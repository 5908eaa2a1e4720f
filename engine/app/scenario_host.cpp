#include "engine/app/scenario_host.h"

#include "engine/sdk/platform.h"

#include "engine/app/app.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/data/registry.h"
#include "engine/data/suggest.h"
#include "engine/ui/layout_check.h"
#include "engine/ui/widgets.h"

namespace eng {
namespace {

std::shared_ptr<GameObject> ObjectOrError(const Value& target, std::string& error) {
    auto o = target.ObjectOf();
    if (!o) error = "expected an object or component, got " + target.ToString();
    return o;
}

// The types the host answers for itself when the game registers none of the name.
constexpr const char* kHostTypes[] = {"Time", "Audio", "Store"};

const char* const kObjectProperties[] = {"name", "tag", "layer", "childCount"};

// An object stands for its one component where a script asks it for
// `enabled` (a field that holds the object of a collider); with several the
// script has to say which.
Component* OnlyComponent(const Registry& registry, const GameObject& o, std::string& error) {
    std::vector<Component*> live;
    for (const auto& c : o.components())
        if (c->alive()) live.push_back(c.get());
    if (live.size() == 1) return live[0];
    if (live.empty()) return error = o.Path() + " has no component to be enabled", nullptr;
    std::string names;
    for (const Component* c : live)
        names += (names.empty() ? "" : ", ") + registry.TypeNameOf(*c);
    error = o.Path() + " has " + std::to_string(live.size()) + " components (" + names +
            "): name the one meant, as " + o.Path() + "." + registry.TypeNameOf(*live.back()) + ".enabled";
    return nullptr;
}

}  // namespace

void ScenarioHost::Boot() {
    if (app_.Boot()) app_.Frame();  // like `load`: the first scene has run its first frame
}

bool ScenarioHost::LoadScene(const std::string& name, std::string& error) {
    if (!app_.catalog().Has(name)) return error = "scene '" + name + "' is not in the build", false;
    if (!app_.world().LoadSceneNow(name))
        return error = "scene '" + name + "' failed to load (see the log)", false;
    app_.Frame();
    return true;
}

void ScenarioHost::RunFrame() {
    app_.Frame();
}

uint64_t ScenarioHost::FixedStepCount() const {
    return app_.world().time().fixedStepCount();
}

bool ScenarioHost::StopRequested() const {
    return App::StopRequested();
}

// The driver's clock, not the world's: `wait` runs frames while an ad or the
// background holds the game, and the world's clocks stand still meanwhile.
double ScenarioHost::RealTime() const {
    return app_.driverTime();
}

bool ScenarioHost::IsComponentType(const std::string& type) const {
    return type == "Time" || type == "Audio" || type == "Store" || app_.registry().Find(type) != nullptr;
}

bool ScenarioHost::KnownType(const std::string& type, std::string& error) const {
    if (app_.registry().Find(type)) return true;
    return error = "unknown component type '" + type + "'" + DidYouMean(type, TypeNames()), false;
}

std::vector<std::string> ScenarioHost::TypeNames() const {
    std::vector<std::string> names = app_.registry().Names();
    for (const char* t : kHostTypes)
        if (!app_.registry().Find(t)) names.emplace_back(t);
    return names;
}

std::vector<Value> ScenarioHost::ComponentsOfType(const std::string& type) const {
    std::vector<Value> out;
    const TypeInfo* info = app_.registry().Find(type);
    if (!info) return out;
    app_.world().ForEachObject([&](GameObject& o) {
        for (const auto& c : o.components())
            if (c->alive() && app_.registry().TypeOf(*c) == info) out.emplace_back(c);
    });
    return out;
}

Value ScenarioHost::ObjectByPath(const std::string& path) const {
    GameObject* o = app_.world().FindByPath(path);
    return o ? Value(o->shared_from_this()) : Value();
}

bool ScenarioHost::GetMember(const Value& target, const std::string& name, Value& out,
                             std::string& error) const {
    if (target.IsComponent() && target.AsComponent())
        return app_.registry().GetField(*target.AsComponent(), name, out, error);
    if (target.IsObject() && target.AsObject()) {
        const GameObject& o = *target.AsObject();
        if (const TypeInfo* info = app_.registry().Find(name)) {
            for (const auto& c : o.components())
                if (c->alive() && app_.registry().TypeOf(*c) == info) return out = Value(c), true;
            return error = o.Path() + " has no " + name, false;
        }
        if (name == "name") return out = Value(o.name), true;
        if (name == "tag") return out = Value(o.tag()), true;
        if (name == "layer") return out = Value(o.layer), true;
        if (name == "childCount") return out = Value(static_cast<int>(o.childCount())), true;
        if (name == kEnabledField) {
            Component* c = OnlyComponent(app_.registry(), o, error);
            return c && app_.registry().GetField(*c, name, out, error);
        }
        std::vector<std::string> known(std::begin(kObjectProperties), std::end(kObjectProperties));
        for (const auto& c : o.components())
            if (c->alive()) known.push_back(app_.registry().TypeNameOf(*c));
        return error = "'" + name +
                       "' is neither a component type nor an object property (name, tag, layer, childCount)" +
                       DidYouMean(name, known),
               false;
    }
    return error = "cannot read '" + name + "' of " + target.ToString(), false;
}

bool ScenarioHost::SetMember(const Value& target, const std::string& name, const Value& value,
                             std::string& error) {
    if (target.IsComponent() && target.AsComponent())
        return app_.registry().SetField(*target.AsComponent(), name, value, error);
    if (target.IsObject() && target.AsObject() && name == kEnabledField) {
        Component* c = OnlyComponent(app_.registry(), *target.AsObject(), error);
        return c && app_.registry().SetField(*c, name, value, error);
    }
    return error = "can only set fields of a component, not of " + target.ToString(), false;
}

// The world's clocks read as the static type "Time" (Time.timeScale, Time.time, ...);
// only the time scale can be written, as the game's pause does.
bool ScenarioHost::GetStatic(const std::string& type, const std::string& name, Value& out,
                             std::string& error) const {
    if (type == "Time" && !app_.registry().Find("Time")) {
        const eng::Time& t = app_.world().time();
        if (name == "timeScale") return out = Value(t.timeScale), true;
        if (name == "time") return out = Value(t.time()), true;
        if (name == "unscaledTime") return out = Value(t.unscaledTime()), true;
        if (name == "deltaTime") return out = Value(t.deltaTime()), true;
        if (name == "fixedDeltaTime") return out = Value(t.fixedDeltaTime()), true;
        if (name == "frameCount") return out = Value(static_cast<int>(t.frameCount())), true;
        if (name == "fixedStepCount") return out = Value(static_cast<int>(t.fixedStepCount())), true;
        return error =
                   "Time has timeScale, time, unscaledTime, deltaTime, fixedDeltaTime, frameCount and "
                   "fixedStepCount, not '" +
                   name + "'" +
                   DidYouMean(name, {"timeScale", "time", "unscaledTime", "deltaTime", "fixedDeltaTime",
                                     "frameCount", "fixedStepCount"}),
               false;
    }
    // What the sound device is doing, and what the store holds unwritten:
    // read-only, for checks of going to the background and back.
    if (type == "Audio" && !app_.registry().Find("Audio")) {
        if (name == "paused") return out = Value(AudioSystem::paused()), true;
        if (name == "muted") return out = Value(AudioSystem::muted()), true;
        // plays_CLIP, volume_CLIP, effects_CLIP: how many voices of a clip
        // started, how loud the last one was, and whether it went to the
        // effects channel.
        for (const std::string_view prefix : {"plays_", "volume_", "effects_"}) {
            if (name.rfind(prefix, 0) != 0) continue;
            const Mixer* mixer = AudioSystem::mixer();
            const Mixer::ClipPlays p = mixer ? mixer->plays(name.substr(prefix.size())) : Mixer::ClipPlays{};
            if (prefix == "plays_") return out = Value(p.count), true;
            if (prefix == "volume_") return out = Value(p.lastVolume), true;
            return out = Value(p.count > 0 && p.lastBus == Bus::Effects), true;
        }
        return error = "Audio has paused, muted, plays_CLIP, volume_CLIP and effects_CLIP, not '" + name +
                       "'" + DidYouMean(name, {"paused", "muted"}),
               false;
    }
    if (type == "Store" && !app_.registry().Find("Store")) {
        const PrefStore& s = app_.store();
        if (name == "pendingChanges") return out = Value(static_cast<int>(s.PendingChanges())), true;
        if (name == "commits") return out = Value(static_cast<int>(s.CommitCount())), true;
        return error = "Store has pendingChanges and commits, not '" + name + "'" +
                       DidYouMean(name, {"pendingChanges", "commits"}),
               false;
    }
    if (!KnownType(type, error)) return false;
    return app_.registry().GetStatic(type, name, out, error);
}

bool ScenarioHost::SetStatic(const std::string& type, const std::string& name, const Value& value,
                             std::string& error) {
    if (type == "Time" && !app_.registry().Find("Time")) {
        if (name != "timeScale" || !value.IsNumber() || value.AsNumber() < 0)
            return error = "only Time.timeScale can be set, to a number 0 or more", false;
        app_.world().time().timeScale = value.AsNumber();
        return true;
    }
    if (!KnownType(type, error)) return false;
    return app_.registry().SetStatic(type, name, value, error);
}

bool ScenarioHost::Call(const Value& target, const std::string& op, const std::vector<Value>& args,
                        std::string& error) {
    if (target.IsComponent() && target.AsComponent())
        return app_.registry().Call(*target.AsComponent(), op, args, error);
    if (target.IsObject() && target.AsObject()) {
        for (const auto& c : target.AsObject()->components()) {
            const TypeInfo* info = app_.registry().TypeOf(*c);
            if (c->alive() && info && info->Operation(op)) return app_.registry().Call(*c, op, args, error);
        }
        // Objects themselves answer SetActive, so a script can show a screen as a button would.
        if (op == "SetActive" && args.size() == 1 && args[0].IsNumber())
            return target.AsObject()->SetActive(args[0].AsBool()), true;
        std::vector<std::string> ops{"SetActive"};
        for (const auto& c : target.AsObject()->components())
            if (const TypeInfo* info = app_.registry().TypeOf(*c); c->alive() && info)
                for (const OperationInfo& o : info->operations)
                    ops.push_back(o.name);
        return error = target.AsObject()->Path() + " has no component with operation '" + op + "'" +
                       DidYouMean(op, ops),
               false;
    }
    return error = "cannot call '" + op + "' on " + target.ToString(), false;
}

bool ScenarioHost::CallStatic(const std::string& type, const std::string& op, const std::vector<Value>& args,
                              std::string& error) {
    if (!KnownType(type, error)) return false;
    return app_.registry().CallStatic(type, op, args, error);
}

bool ScenarioHost::Active(const Value& target, bool& out, std::string& error) const {
    auto o = ObjectOrError(target, error);
    if (!o) return false;
    out = o->activeSelf();
    return true;
}

bool ScenarioHost::Visible(const Value& target, bool& out, std::string& error) const {
    auto o = ObjectOrError(target, error);
    if (!o) return false;
    out = o->alive() && o->activeInHierarchy();
    return true;
}

bool ScenarioHost::Text(const Value& target, std::string& out, std::string& error) const {
    Label* label = nullptr;
    if (target.IsComponent()) label = dynamic_cast<Label*>(target.AsComponent().get());
    if (!label)
        if (auto o = target.ObjectOf()) label = o->GetComponent<Label>();
    if (!label) return error = target.ToString() + " has no Label", false;
    out = label->text;
    return true;
}

bool ScenarioHost::Position(const Value& target, glm::vec3& out, std::string& error) const {
    auto o = ObjectOrError(target, error);
    if (!o) return false;
    out = o->transform().position();
    return true;
}

std::string ScenarioHost::SceneName() const {
    return app_.world().activeSceneName();
}

bool ScenarioHost::LayoutFaults(std::string& out, std::string& /*error*/) const {
    out.clear();
    // A screen gone wrong as a whole (a strip without its view) can name
    // hundreds of widgets; the first few say what to mend.
    constexpr size_t kShown = 20;
    const std::vector<std::string> faults = CheckLayout(app_.ui());
    for (size_t i = 0; i < faults.size() && i < kShown; ++i)
        out += (out.empty() ? "" : "\n") + faults[i];
    if (faults.size() > kShown) out += "\n... and " + std::to_string(faults.size() - kShown) + " more";
    return true;
}

bool ScenarioHost::LogContains(const std::string& text) const {
    return app_.logCapture() && app_.logCapture()->Contains(text);
}

Value ScenarioHost::PrefGet(const std::string& key) const {
    const PrefStore& s = app_.store();
    switch (s.TypeOf(key).value_or(PrefStore::Type::Int)) {
        case PrefStore::Type::Int:
            return s.HasKey(key) ? Value(s.GetInt(key)) : Value();
        case PrefStore::Type::Float:
            return Value(s.GetFloat(key));
        case PrefStore::Type::String:
            return Value(s.GetString(key));
    }
    return Value();
}

void ScenarioHost::PrefSetInt(const std::string& key, int v) {
    app_.store().SetInt(key, v);
}
void ScenarioHost::PrefSetFloat(const std::string& key, float v) {
    app_.store().SetFloat(key, v);
}
void ScenarioHost::PrefSetString(const std::string& key, const std::string& v) {
    app_.store().SetString(key, v);
}
void ScenarioHost::PrefClear() {
    app_.store().Clear();
}

bool ScenarioHost::Key(const std::string& name, bool down, std::string& error) {
    auto key = KeyFromName(name);
    if (!key)
        return error = "unknown key '" + name +
                       "' (keys: a-z, 0-9, left, right, up, down, space, return, "
                       "escape, tab, backspace, lshift, rshift, lctrl, lalt, f1-f12, back)",
               false;
    app_.keyboard().Report(*key, down);
    return true;
}

bool ScenarioHost::Pad(const std::string& name, bool down, std::string& error) {
    auto button = PadButtonFromName(name);
    if (!button)
        return error = "unknown pad button '" + name +
                       "' (buttons: a, b, x, y, back, guide, start, left_stick, right_stick, "
                       "left_shoulder, right_shoulder, dpad_up, dpad_down, dpad_left, dpad_right)",
               false;
    // The script's controller, apart from any real one a windowed run has.
    constexpr int kScriptPad = -100;
    Gamepads& pads = app_.input().gamepads;
    pads.Connected(kScriptPad, "script");
    pads.ReportButton(kScriptPad, *button, down);
    return true;
}

bool ScenarioHost::App(const std::string& event, std::string& error) {
    if (event == "pause") {
        app_.Pause(true);
    } else if (event == "resume") {
        app_.Pause(false);
    } else if (event == "focus") {
        app_.Focus(true);
    } else if (event == "unfocus") {
        app_.Focus(false);
    } else if (event == "lowmemory") {
        app_.LowMemory();
    } else if (event == "contextloss") {
        return app_.driver().LoseContext(app_, error);
    } else {
        return error =
                   "app takes pause, resume, focus, unfocus, lowmemory or contextloss, not '" + event + "'",
               false;
    }
    return true;
}

// Scripted fingers get platform ids of their own, apart from real ones.
bool ScenarioHost::Touch(int id, const std::string& phase, double x, double y, std::string& error) {
    const int64_t finger = 1000000 + id;
    Touches& touches = app_.input().touches;
    const glm::vec2 p = app_.input().screen.FromNormalized({static_cast<float>(x), static_cast<float>(y)});
    const bool down = touches.IsDown(finger);
    const std::string name = "touch " + std::to_string(id);
    if (phase == "began") {
        if (down) return error = name + " is already down (end it first)", false;
        touches.Down(finger, p);
        return true;
    }
    if (!down) return error = name + " is not down (begin it first)", false;
    if (phase == "moved" || phase == "stationary")
        touches.Move(finger, p);
    else if (phase == "ended" || phase == "canceled")
        touches.Up(finger, p, phase == "canceled");
    else
        return error = "touch phases are began, moved, stationary, ended and canceled, not '" + phase + "'",
               false;
    return true;
}

bool ScenarioHost::Accel(const glm::vec3& g, std::string&) {
    app_.input().accelerometer.Report(g);
    return true;
}

bool ScenarioHost::Ads(const std::string& kind, const std::string& verb, double amount, std::string& error) {
    sdk::Platform* platform = app_.world().service<sdk::Platform>();
    if (!platform) return error = "this run has no ad network", false;
    sdk::AdNetwork& ads = platform->ads;
    if (verb == "complete") {
        ads.Complete();
    } else if (verb == "fail") {
        ads.Fail();
    } else if (verb == "fillrate") {
        ads.config().fillRate = amount;
    } else if (verb == "delay") {
        ads.config().loadDelay = amount;
    } else if (const auto k = sdk::AdKindFromName(kind)) {
        ads.Force(*k, verb == "available");
    } else {
        return error = "ads takes banner, interstitial, rewarded or appopen, not '" + kind + "'", false;
    }
    return true;
}

// The game registers its autopilot as the static operation "Autopilot.Engage"
// (true / false); the engine knows it only by that name.
bool ScenarioHost::Autopilot(bool on, std::string& error) {
    if (!app_.registry().Find("Autopilot")) return error = "this game has no autopilot", false;
    return app_.registry().CallStatic("Autopilot", "Engage", {Value(on)}, error);
}

bool ScenarioHost::Screenshot(const std::string& file, std::string& error) {
    if (!app_.driver().windowed())
        return error = "screenshot needs a windowed run (this one is headless)", false;
    std::string why;
    if (!app_.driver().SaveScreenshot(file, why)) return error = "screenshot: " + why, false;
    log::Info("screenshot saved to " + file);
    return true;
}

}  // namespace eng
