#pragma once

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scenario/host.h"
#include "engine/scenario/parser.h"
#include "engine/scenario/runner.h"

namespace eng::scenario::testing {

// A game reduced to tables. An instance is both a component and its object,
// and is handed to the runner as a string Value "&id", so identity is string
// equality. Everything the runner changes is appended to `events`.
class FakeHost : public Host {
  public:
    struct Instance {
        std::string type;
        std::map<std::string, Value> fields;
        bool active = true;
        bool visible = true;
        std::string text;
        glm::vec3 pos{0.0f};
    };

    // Adds an instance in scene order and returns its reference.
    Value Add(const std::string& type, const std::string& id, std::map<std::string, Value> fields = {},
              const std::string& path = "") {
        types.insert(type);
        Instance inst;
        inst.type = type;
        inst.fields = std::move(fields);
        instances[id] = std::move(inst);
        order.push_back(id);
        if (!path.empty()) paths[path] = id;
        return Ref(id);
    }
    static Value Ref(const std::string& id) { return Value("&" + id); }
    Instance& at(const std::string& id) { return instances.at(id); }

    std::set<std::string> types;
    std::map<std::string, Instance> instances;
    std::vector<std::string> order;
    std::map<std::string, std::string> paths;
    std::map<std::string, Value> statics;  // "Type.member"
    std::map<std::string, Value> prefs;
    std::vector<std::string> logLines;
    std::vector<std::string> events;
    std::string scene = "Boot";
    std::string layout;  // what the layout check reports
    std::set<std::string> scenes = {"Boot", "Menu", "New Tuning"};

    uint64_t fixedSteps = 0;
    int stepsPerFrame = 1;
    double time = 0;
    double frameTime = 0.02;
    int frames = 0;
    bool stop = false;  // what StopRequested answers (a signal arrived)
    std::function<void(FakeHost&)> onFrame;

    // --- Host ------------------------------------------------------------------
    void Boot() override { events.push_back("Boot"); }
    bool LoadScene(const std::string& name, std::string& error) override {
        if (!scenes.count(name)) {
            error = "no scene '" + name + "'";
            return false;
        }
        scene = name;
        events.push_back("LoadScene " + name);
        return true;
    }
    void RunFrame() override {
        ++frames;
        time += frameTime;
        fixedSteps += static_cast<uint64_t>(stepsPerFrame);
        if (onFrame) onFrame(*this);
    }
    uint64_t FixedStepCount() const override { return fixedSteps; }
    double RealTime() const override { return time; }
    bool StopRequested() const override { return stop; }

    bool IsComponentType(const std::string& type) const override { return types.count(type) > 0; }
    std::vector<std::string> TypeNames() const override { return {types.begin(), types.end()}; }
    std::vector<Value> ComponentsOfType(const std::string& type) const override {
        std::vector<Value> out;
        for (const std::string& id : order)
            if (instances.at(id).type == type) out.push_back(Ref(id));
        return out;
    }
    Value ObjectByPath(const std::string& path) const override {
        auto it = paths.find(path);
        return it == paths.end() ? Value() : Ref(it->second);
    }
    bool GetMember(const Value& target, const std::string& name, Value& out,
                   std::string& error) const override {
        const Instance* inst = Find(target, error);
        if (!inst) return false;
        auto it = inst->fields.find(name);
        if (it == inst->fields.end()) {
            error = inst->type + " has no field '" + name + "'";
            return false;
        }
        out = it->second;
        return true;
    }
    bool SetMember(const Value& target, const std::string& name, const Value& value,
                   std::string& error) override {
        if (!GetMember(target, name, scratch_, error)) return false;
        instances.at(target.AsString().substr(1)).fields[name] = value;
        events.push_back("Set " + target.AsString() + "." + name + " = " + value.ToString());
        return true;
    }
    bool GetStatic(const std::string& type, const std::string& name, Value& out,
                   std::string& error) const override {
        auto it = statics.find(type + "." + name);
        if (it == statics.end()) {
            error = "no static " + type + "." + name;
            return false;
        }
        out = it->second;
        return true;
    }
    bool SetStatic(const std::string& type, const std::string& name, const Value& value,
                   std::string& error) override {
        if (!GetStatic(type, name, scratch_, error)) return false;
        statics[type + "." + name] = value;
        events.push_back("SetStatic " + type + "." + name + " = " + value.ToString());
        return true;
    }
    bool Call(const Value& target, const std::string& op, const std::vector<Value>& args,
              std::string& error) override {
        if (!Find(target, error)) return false;
        if (op == "Missing") {
            error = "no operation 'Missing'";
            return false;
        }
        events.push_back("Call " + target.AsString() + "." + op + Args(args));
        return true;
    }
    bool CallStatic(const std::string& type, const std::string& op, const std::vector<Value>& args,
                    std::string& error) override {
        if (!types.count(type)) {
            error = "no type '" + type + "'";
            return false;
        }
        events.push_back("CallStatic " + type + "." + op + Args(args));
        return true;
    }

    bool Active(const Value& target, bool& out, std::string& error) const override {
        const Instance* inst = Find(target, error);
        if (inst) out = inst->active;
        return inst != nullptr;
    }
    bool Visible(const Value& target, bool& out, std::string& error) const override {
        const Instance* inst = Find(target, error);
        if (inst) out = inst->visible;
        return inst != nullptr;
    }
    bool Text(const Value& target, std::string& out, std::string& error) const override {
        const Instance* inst = Find(target, error);
        if (inst) out = inst->text;
        return inst != nullptr;
    }
    bool Position(const Value& target, glm::vec3& out, std::string& error) const override {
        const Instance* inst = Find(target, error);
        if (inst) out = inst->pos;
        return inst != nullptr;
    }
    std::string SceneName() const override { return scene; }
    bool LayoutFaults(std::string& out, std::string&) const override { return out = layout, true; }
    bool LogContains(const std::string& text) const override {
        for (const std::string& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    Value PrefGet(const std::string& key) const override {
        auto it = prefs.find(key);
        return it == prefs.end() ? Value() : it->second;
    }
    void PrefSetInt(const std::string& key, int v) override { prefs[key] = Value(v); }
    void PrefSetFloat(const std::string& key, float v) override { prefs[key] = Value(v); }
    void PrefSetString(const std::string& key, const std::string& v) override { prefs[key] = Value(v); }
    void PrefClear() override {
        prefs.clear();
        events.push_back("PrefClear");
    }

    bool Key(const std::string& name, bool down, std::string& error) override {
        if (name == "NoSuchKey") {
            error = "unknown key 'NoSuchKey'";
            return false;
        }
        events.push_back("Key " + name + (down ? " down" : " up"));
        return true;
    }
    bool Pad(const std::string& button, bool down, std::string& error) override {
        if (button == "z") {
            error = "unknown pad button 'z'";
            return false;
        }
        events.push_back("Pad " + button + (down ? " down" : " up"));
        return true;
    }
    bool App(const std::string& event, std::string& /*error*/) override {
        events.push_back("App " + event);
        return true;
    }

  private:
    const Instance* Find(const Value& target, std::string& error) const {
        if (target.IsString() && target.AsString().starts_with("&")) {
            auto it = instances.find(target.AsString().substr(1));
            if (it != instances.end()) return &it->second;
        }
        error = target.ToString() + " is not an object";
        return nullptr;
    }
    static std::string Args(const std::vector<Value>& args) {
        std::string s = "(";
        for (size_t i = 0; i < args.size(); ++i)
            s += (i ? ", " : "") + args[i].ToString();
        return s + ")";
    }

    Value scratch_;
};

// Two cars (the first with a 3-vector and a list of them), a manager holding a
// reference to a level, statics and a few prefs.
inline void AddGarage(FakeHost& host) {
    host.Add("Car", "car0",
             {{"speed", 3},
              {"rpm", 2500.5},
              {"name", "Red"},
              {"gear", 2},
              {"flag", true},
              {"target", Value()},
              {"prices", Value::List{100, 250, 400}},
              {"angle", Value::List{12.0, 210.0, 0.0}},
              {"route", Value::List{Value::List{0.0, 0.0, 0.0}, Value::List{1.0, 2.0, 3.0}}}},
             "/Cars/Red");
    host.Add("Car", "car1",
             {{"speed", 0},
              {"rpm", 0.0},
              {"name", "Blue Truck"},
              {"gear", 2},
              {"flag", false},
              {"target", FakeHost::Ref("car0")},
              {"prices", Value::List{}}},
             "/Cars/Blue Truck");
    host.Add("Manager", "mgr", {{"level", FakeHost::Ref("lvl")}, {"All_car_Prices", Value::List{100, 250}}});
    host.Add("Level", "lvl", {{"name", "Desert"}});
    host.types.insert("Spawn");  // a known type with no live instance
    host.at("car0").text = "Go";
    host.at("car0").pos = {1.0f, 1.5f, -2.0f};
    host.at("car1").visible = false;
    host.statics["Time.timeScale"] = 1.0;
    host.statics["Manager.Prices"] = Value::List{1, 2, 3};
    host.prefs["Coins"] = 50;
    host.prefs["Player"] = "Ann";
    host.prefs["Volume"] = 0.5f;
    host.logLines = {"scene loaded: Boot"};
}

struct RunResult {
    int code = -1;
    std::string out;
};

// Parses and runs `text` as the script "t.scn"; a parse error comes back as code 2 with the message.
inline RunResult RunText(Host& host, std::string_view text) {
    std::string error;
    auto script = Parse(text, "t.scn", error);
    if (!script) return {kScriptError, error};
    std::ostringstream out;
    const int code = Run(*script, host, out);
    return {code, out.str()};
}

}  // namespace eng::scenario::testing
