#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/data/value.h"

namespace eng::scenario {

// One link of a reference chain: `.name` or `[index]`.
struct Step {
    enum class Kind { Field, Index };
    Kind kind = Kind::Field;
    std::string name;
    int index = 0;
};

// `[Field=value]` after a component type: keeps the instances whose field equals value.
struct Filter {
    std::string field;
    Value value;
};

// Something in the running game a script points at, before any lookup.
struct Reference {
    enum class Kind {
        Component,  // @Type, @Type#N, @Type[Field=value]
        Path,       // /Root/Child or "/Root With Space/Child"
        Static,     // Type.member: steps[0] names the member (steps is empty only as a call/set owner)
    };
    Kind kind = Kind::Component;
    std::string type;  // Component and Static
    std::vector<Filter> filters;
    std::optional<int> ordinal;  // `#N`: which of the matching instances, 0-based; the first when absent
    std::string path;            // Path
    std::vector<Step> steps;
    std::string text;  // as written, for messages
};

// `owner.name` in `call` and `set`: the last field is split off as the operation or member.
struct MemberRef {
    Reference owner;
    std::string name;
    bool IsStatic() const { return owner.kind == Reference::Kind::Static && owner.steps.empty(); }
};

// A value in an expression or argument list.
struct Operand {
    enum class Kind { Literal, Pref, Ref, Active, Visible, Text, Pos, Scene, Count, Layout };
    Kind kind = Kind::Literal;
    Value literal;
    std::string key;  // Pref
    Reference ref;    // Ref, Active, Visible, Text, Pos, Count
    int axis = 0;     // Pos: 0 x, 1 y, 2 z
    std::string text;
};

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge, Approx };

struct Expr {
    enum class Kind { Compare, LogHas, LogLacks };
    Kind kind = Kind::Compare;
    Operand lhs;
    CompareOp op = CompareOp::Eq;
    Operand rhs;  // for LogHas/LogLacks, the text to look for
    double tolerance = 1e-4;
    std::string text;  // as written, for the failure message
};

struct LoadCmd {
    std::string scene;
};
struct FramesCmd {
    int count = 0;
};
struct StepsCmd {
    int count = 0;
};
struct WaitCmd {
    double seconds = 0;
};
struct CallCmd {
    MemberRef target;
    std::vector<Operand> args;
};
// `set TARGET.FIELD VALUE`; the chain may go on inside the field's value
// (`@X.list[2]`, `@X.angle.y`), which is then written back whole.
struct SetCmd {
    Reference target;  // at least one link
    Operand value;
};
enum class PrefType { Int, Float, String };
struct PrefSetCmd {
    std::string key;
    PrefType type = PrefType::Int;
    Operand value;
};
struct PrefClearCmd {};
struct KeyCmd {
    std::string name;
    bool down = true;
};
// `pad BUTTON down/up`: a button of a game controller, plugged in for the script.
struct PadCmd {
    std::string button;  // a, b, x, y, start, dpad_left, ...
    bool down = true;
};
struct AppCmd {
    std::string event;
};
// `touch ID PHASE X Y`: a finger at normalised screen coordinates (0 0 bottom-left, 1 1 top-right).
struct TouchCmd {
    int id = 0;
    std::string phase;  // began, moved, stationary, ended, canceled
    double x = 0, y = 0;
};
struct AccelCmd {
    double x = 0, y = 0, z = 0;  // g
};
struct ScreenshotCmd {
    std::string file;
};
// `autopilot on/off`: the game drives the current level's route through its HUD.
struct AutopilotCmd {
    bool on = true;
};
// `ads KIND available/unavailable`, `ads complete`, `ads fail`, `ads fillrate R`,
// `ads delay SECONDS`: steer the ad stand-in.
struct AdsCmd {
    std::string kind;   // banner, interstitial, rewarded, appopen; empty otherwise
    std::string verb;   // available, unavailable, complete, fail, fillrate, delay
    double amount = 0;  // fillrate (0..1) and delay (seconds)
};
struct ExpectCmd {
    Expr expr;
};
struct UntilCmd {
    Expr expr;
    double seconds = 0;
};

using CommandBody = std::variant<LoadCmd, FramesCmd, StepsCmd, WaitCmd, CallCmd, SetCmd, PrefSetCmd,
                                 PrefClearCmd, KeyCmd, AppCmd, ExpectCmd, UntilCmd, TouchCmd, AccelCmd,
                                 ScreenshotCmd, AutopilotCmd, AdsCmd, PadCmd>;

struct Command {
    int line = 0;
    CommandBody body;
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

}  // namespace eng::scenario
