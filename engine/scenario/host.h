#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/value.h"

namespace eng::scenario {

// What the scenario runner needs from the game it drives. The app implements it
// over the real engine; tests implement it over a small fake. Every operation
// that can fail returns false and fills `error` with a message for the script
// author (it becomes "file:line: <error>" and exit code 2).
class Host {
  public:
    virtual ~Host() = default;

    // --- running the game ---------------------------------------------------
    // Start as a launch does: the boot scene first. Called once before the first
    // command unless that command is `load`.
    virtual void Boot() = 0;
    // Load a scene at once and run its first frame.
    virtual bool LoadScene(const std::string& name, std::string& error) = 0;
    // One rendered frame of the engine's loop.
    virtual void RunFrame() = 0;
    // Fixed steps run since start (for `steps N`).
    virtual uint64_t FixedStepCount() const = 0;
    // Unscaled simulated time since start in seconds (for `wait` and `until ... within`).
    virtual double RealTime() const = 0;
    // True once the run should end early (the process got SIGTERM or SIGINT):
    // every command that runs frames checks it after each one.
    virtual bool StopRequested() const { return false; }

    // --- targets ------------------------------------------------------------
    virtual bool IsComponentType(const std::string& type) const = 0;
    // Every name IsComponentType accepts, for "did you mean" when a script misspells one.
    virtual std::vector<std::string> TypeNames() const { return {}; }
    // Live instances of a component type in scene order, active or not.
    virtual std::vector<Value> ComponentsOfType(const std::string& type) const = 0;
    // "/A/B/C": an object by path from a root of the scene (or a surviving object); null if none.
    virtual Value ObjectByPath(const std::string& path) const = 0;
    // A field of a component, or (on an object) its component of that type name.
    virtual bool GetMember(const Value& target, const std::string& name, Value& out,
                           std::string& error) const = 0;
    virtual bool SetMember(const Value& target, const std::string& name, const Value& value,
                           std::string& error) = 0;
    virtual bool GetStatic(const std::string& type, const std::string& name, Value& out,
                           std::string& error) const = 0;
    virtual bool SetStatic(const std::string& type, const std::string& name, const Value& value,
                           std::string& error) = 0;
    // A registered operation on a component (or on the object's components: first that has it).
    virtual bool Call(const Value& target, const std::string& op, const std::vector<Value>& args,
                      std::string& error) = 0;
    virtual bool CallStatic(const std::string& type, const std::string& op, const std::vector<Value>& args,
                            std::string& error) = 0;

    // --- queries ------------------------------------------------------------
    virtual bool Active(const Value& target, bool& out,
                        std::string& error) const = 0;  // the object's own flag
    virtual bool Visible(const Value& target, bool& out,
                         std::string& error) const = 0;  // active in hierarchy
    virtual bool Text(const Value& target, std::string& out, std::string& error) const = 0;
    virtual bool Position(const Value& target, glm::vec3& out,
                          std::string& error) const = 0;  // world position
    virtual std::string SceneName() const = 0;
    // What looks wrong on the screen as last laid out (a caption wider than its
    // button, a widget off screen, cut by its view or over another), one fault
    // per line; empty when nothing does.
    virtual bool LayoutFaults(std::string& /*out*/, std::string& error) const {
        return error = "this game has no UI to check", false;
    }
    virtual bool LogContains(const std::string& text) const = 0;

    // --- the store ----------------------------------------------------------
    // The stored value: Value(int), Value(float as double), Value(string), or null when absent.
    virtual Value PrefGet(const std::string& key) const = 0;
    virtual void PrefSetInt(const std::string& key, int v) = 0;
    virtual void PrefSetFloat(const std::string& key, float v) = 0;
    virtual void PrefSetString(const std::string& key, const std::string& v) = 0;
    virtual void PrefClear() = 0;

    // --- input --------------------------------------------------------------
    virtual bool Key(const std::string& name, bool down, std::string& error) = 0;
    // A button of a game controller, which the first press plugs in.
    virtual bool Pad(const std::string& /*button*/, bool /*down*/, std::string& error) {
        return error = "this game has no game controller", false;
    }
    // "pause", "resume", "focus", "unfocus", "lowmemory" (the system asks for
    // memory back), "contextloss" (the GL context is lost and made again)
    virtual bool App(const std::string& event, std::string& error) = 0;
    // A finger `id` in `phase` (began, moved, stationary, ended, canceled) at
    // normalised screen coordinates, origin bottom-left; seen by the next frame.
    virtual bool Touch(int /*id*/, const std::string& /*phase*/, double /*x*/, double /*y*/,
                       std::string& error) {
        return error = "this game has no touch input", false;
    }
    // The accelerometer's reading in g until the next one.
    virtual bool Accel(const glm::vec3& /*g*/, std::string& error) {
        return error = "this game has no accelerometer", false;
    }
    // Lets the game drive the current level's route through its HUD, or stops it.
    virtual bool Autopilot(bool /*on*/, std::string& error) {
        return error = "this game has no autopilot", false;
    }
    // Steers the ad stand-in: `kind` fills every load ("available"), none
    // ("unavailable"); with no kind, the ad on screen ends ("complete") or
    // fails, or loads fill at the rate `amount` ("fillrate") after `amount`
    // seconds ("delay").
    virtual bool Ads(const std::string& /*kind*/, const std::string& /*verb*/, double /*amount*/,
                     std::string& error) {
        return error = "this game shows no ads", false;
    }
    // Saves the last frame as PNG; windowed runs only.
    virtual bool Screenshot(const std::string& /*file*/, std::string& error) {
        return error = "screenshots need a windowed run", false;
    }
};

}  // namespace eng::scenario
