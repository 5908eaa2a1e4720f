#include "engine/scenario/runner.h"

#include "engine/data/json_reader.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/scenario/compare.h"
#include "engine/scenario/eval.h"
#include "engine/scenario/parser.h"

namespace eng::scenario {
namespace {

// A host whose clock stands still would make `wait` and `until` spin forever.
constexpr int kMaxFramesWithoutTime = 100000;

std::string FormatSeconds(double s) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, s);
    return std::string(buf, res.ptr);
}

class ClockWatch {
  public:
    explicit ClockWatch(const Host& host) : host_(host), last_(host.RealTime()) {}
    // After a frame: false once the clock has not moved for too long.
    bool Moved() {
        const double now = host_.RealTime();
        stalled_ = now > last_ ? 0 : stalled_ + 1;
        last_ = now;
        return stalled_ < kMaxFramesWithoutTime;
    }
    std::string Message() const {
        return "the game clock stopped at " + FormatSeconds(last_) + " s for " +
               std::to_string(kMaxFramesWithoutTime) + " frames";
    }

  private:
    const Host& host_;
    double last_;
    int stalled_ = 0;
};

class ScriptRun {
  public:
    ScriptRun(const Script& script, Host& host, std::ostream& out)
        : script_(script), host_(host), eval_(host), out_(out) {}

    int Run() {
        const auto& cmds = script_.commands;
        // Bounds first, so a script that could never end is refused before the game runs.
        for (const Command& cmd : cmds) {
            line_ = cmd.line;
            if (!std::visit([this](const auto& c) { return Bounded(c); }, cmd.body)) {
                out_ << Where() << "error: " << error_ << "\n0 passed, 0 failed\n";
                return kScriptError;
            }
        }
        if (cmds.empty() || !std::holds_alternative<LoadCmd>(cmds.front().body)) host_.Boot();
        bool scriptError = false;
        for (const Command& cmd : cmds) {
            line_ = cmd.line;
            if (!stopped_ && host_.StopRequested()) stopped_ = true;
            if (stopped_ || !std::visit([this](const auto& c) { return Execute(c); }, cmd.body)) {
                if (stopped_)
                    out_ << Where() << "stopped: the run was asked to end\n";
                else
                    out_ << Where() << "error: " << error_ << "\n";
                scriptError = true;
                break;
            }
        }
        out_ << passed_ << " passed, " << failed_ << " failed\n";
        if (stopped_) return kStopped;
        if (scriptError) return kScriptError;
        return failed_ > 0 ? kSomeFailed : kAllPassed;
    }

  private:
    std::string Where() const { return script_.file + ":" + std::to_string(line_) + ": "; }

    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }
    bool HostResult(bool ok, std::string& error, const std::string& fallback) {
        return ok || Fail(error.empty() ? fallback : error);
    }
    // Missing counts as a script error outside `until`.
    bool Require(const Outcome& o) { return o.ok() || Fail(o.message); }

    // One frame; false (the run ends) once the host asked to stop.
    bool Frame() {
        host_.RunFrame();
        if (host_.StopRequested()) stopped_ = true;
        return !stopped_;
    }

    template <class C>
    bool Bounded(const C&) {
        return true;
    }
    bool SecondsInRange(const char* what, double s) {
        // Written so that NaN fails too.
        if (s >= 0 && s <= kMaxCommandSeconds) return true;
        return Fail(std::string(what) + " of " + FormatSeconds(s) + " s is out of range: 0 to " +
                    FormatSeconds(kMaxCommandSeconds) + " s of game time (split a longer run into several)");
    }
    bool CountInRange(const char* what, int n) {
        if (n >= 0 && n <= kMaxCommandFrames) return true;
        return Fail(std::string(what) + " " + std::to_string(n) + " is out of range: 0 to " +
                    std::to_string(kMaxCommandFrames) + " (an hour at 60 a second)");
    }
    bool Bounded(const WaitCmd& c) { return SecondsInRange("wait", c.seconds); }
    bool Bounded(const UntilCmd& c) { return SecondsInRange("until ... within", c.seconds); }
    bool Bounded(const FramesCmd& c) { return CountInRange("frames", c.count); }
    bool Bounded(const StepsCmd& c) { return CountInRange("steps", c.count); }

    bool Execute(const LoadCmd& c) {
        std::string error;
        return HostResult(host_.LoadScene(c.scene, error), error, "cannot load scene \"" + c.scene + "\"");
    }

    bool Execute(const FramesCmd& c) {
        for (int i = 0; i < c.count; ++i)
            if (!Frame()) return false;
        return true;
    }

    bool Execute(const StepsCmd& c) {
        const uint64_t start = host_.FixedStepCount();
        const uint64_t want = static_cast<uint64_t>(c.count);
        // With time scale 0 no fixed step ever runs; give up instead of hanging.
        const uint64_t limit = want * 1000 + 1000;
        for (uint64_t frames = 0; host_.FixedStepCount() - start < want; ++frames) {
            if (frames >= limit)
                return Fail(std::to_string(c.count) + " fixed steps did not run within " +
                            std::to_string(limit) + " frames (" +
                            std::to_string(host_.FixedStepCount() - start) + " ran; is the time scale 0?)");
            if (!Frame()) return false;
        }
        return true;
    }

    bool Execute(const WaitCmd& c) {
        const double start = host_.RealTime();
        ClockWatch clock(host_);
        while (host_.RealTime() - start < c.seconds) {
            if (!Frame()) return false;
            if (!clock.Moved()) return Fail(clock.Message());
        }
        return true;
    }

    bool Arguments(const std::vector<Operand>& ops, std::vector<Value>& out) {
        for (const Operand& op : ops) {
            Value v;
            if (!Require(eval_.ValueOf(op, v))) return false;
            out.push_back(std::move(v));
        }
        return true;
    }

    bool Execute(const CallCmd& c) {
        std::vector<Value> args;
        std::string error;
        const std::string what = "cannot call " + c.target.owner.text + "." + c.target.name;
        if (c.target.IsStatic()) {
            if (!Arguments(c.args, args)) return false;
            return HostResult(host_.CallStatic(c.target.owner.type, c.target.name, args, error), error, what);
        }
        Value target;
        if (!Require(eval_.ResolveTarget(c.target.owner, target)) || !Arguments(c.args, args)) return false;
        return HostResult(host_.Call(target, c.target.name, args, error), error, what);
    }

    bool Execute(const SetCmd& c) {
        Value value;
        if (!Require(eval_.ValueOf(c.value, value))) return false;
        Place place;
        if (!Require(eval_.Locate(c.target, place))) return false;
        // Inside a field (a list's item, a vector's axis) the whole field is
        // written back, so its own kind checks the new item.
        if (!place.inner.empty()) {
            Value whole;
            if (!Require(Evaluator::Replaced(place, value, whole))) return false;
            value = std::move(whole);
        }
        std::string error;
        const std::string what = "cannot set " + place.text;
        if (place.holder.IsNull())
            return HostResult(host_.SetStatic(place.type, place.field, value, error), error, what);
        return HostResult(host_.SetMember(place.holder, place.field, value, error), error, what);
    }

    bool Execute(const PrefSetCmd& c) {
        Evaluated e;
        if (!Require(eval_.Evaluate(c.value, e))) return false;
        if (e.unsetPref) e.value = c.type == PrefType::String ? Value("") : Value(0);
        Value stored;
        std::string error;
        if (!ConvertForPref(e.value, c.type, stored, error)) return Fail("prefs set " + c.key + ": " + error);
        switch (c.type) {
            case PrefType::Int:
                host_.PrefSetInt(c.key, stored.AsInt());
                break;
            case PrefType::Float:
                host_.PrefSetFloat(c.key, static_cast<float>(stored.AsNumber()));
                break;
            case PrefType::String:
                host_.PrefSetString(c.key, stored.AsString());
                break;
        }
        return true;
    }

    bool Execute(const PrefClearCmd&) {
        host_.PrefClear();
        return true;
    }

    bool Execute(const KeyCmd& c) {
        std::string error;
        return HostResult(host_.Key(c.name, c.down, error), error, "unknown key '" + c.name + "'");
    }

    bool Execute(const PadCmd& c) {
        std::string error;
        return HostResult(host_.Pad(c.button, c.down, error), error, "unknown pad button '" + c.button + "'");
    }

    bool Execute(const AppCmd& c) {
        std::string error;
        return HostResult(host_.App(c.event, error), error, "cannot send app " + c.event);
    }

    bool Execute(const TouchCmd& c) {
        std::string error;
        return HostResult(host_.Touch(c.id, c.phase, c.x, c.y, error), error, "cannot send touch " + c.phase);
    }

    bool Execute(const AccelCmd& c) {
        std::string error;
        return HostResult(host_.Accel(glm::vec3(c.x, c.y, c.z), error), error, "cannot send accel");
    }

    bool Execute(const AutopilotCmd& c) {
        std::string error;
        return HostResult(host_.Autopilot(c.on, error), error, "cannot switch the autopilot");
    }

    bool Execute(const AdsCmd& c) {
        std::string error;
        return HostResult(host_.Ads(c.kind, c.verb, c.amount, error), error, "cannot steer the ads");
    }

    bool Execute(const ScreenshotCmd& c) {
        std::string error;
        return HostResult(host_.Screenshot(c.file, error), error, "cannot save a screenshot to " + c.file);
    }

    bool Execute(const ExpectCmd& c) {
        bool held = false;
        std::string actual;
        if (!Require(eval_.Check(c.expr, held, actual))) return false;
        Count(held, "expect failed: " + c.expr.text + " (actual: " + actual + ")");
        return true;
    }

    bool Execute(const UntilCmd& c) {
        const double start = host_.RealTime();
        ClockWatch clock(host_);
        while (true) {
            bool held = false;
            std::string actual;
            Outcome o = eval_.Check(c.expr, held, actual);
            if (o.kind == Outcome::Kind::Error) return Fail(o.message);
            if (o.kind == Outcome::Kind::Missing) actual = o.message;
            if (held || host_.RealTime() - start >= c.seconds) {
                Count(held, "until failed: " + c.expr.text + " within " + FormatSeconds(c.seconds) +
                                " (actual: " + actual + ")");
                return true;
            }
            if (!Frame()) return false;
            if (!clock.Moved()) return Fail(clock.Message());
        }
    }

    void Count(bool held, const std::string& failure) {
        if (held) {
            ++passed_;
            return;
        }
        ++failed_;
        out_ << Where() << failure << "\n";
    }

    const Script& script_;
    Host& host_;
    Evaluator eval_;
    std::ostream& out_;
    int line_ = 0;
    int passed_ = 0;
    int failed_ = 0;
    bool stopped_ = false;
    std::string error_;
};

}  // namespace

int Run(const Script& script, Host& host, std::ostream& out) {
    return ScriptRun(script, host, out).Run();
}

int RunFile(const std::string& path, Host& host, std::ostream& out) {
    // Through the data reader, for its size limit and its refusal of FIFOs and devices.
    std::string text, readError;
    if (!ReadDataFile(path, text, readError)) {
        out << path << ": error: cannot read the script (" << readError << ")\n0 passed, 0 failed\n";
        return kScriptError;
    }
    ParseError error;
    std::optional<Script> script = ParseScript(text, path, error);
    if (!script) {
        out << path << ":" << error.line << ": error: " << error.message << "\n0 passed, 0 failed\n";
        return kScriptError;
    }
    return Run(*script, host, out);
}

}  // namespace eng::scenario
