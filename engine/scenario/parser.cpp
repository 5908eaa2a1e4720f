#include "engine/scenario/parser.h"

#include <climits>
#include <utility>

#include "engine/scenario/line_parser.h"

namespace eng::scenario {
namespace {

// One parse function per command; each consumes the rest of the line.

bool ParseLoad(LineParser& p, CommandBody& out) {
    LoadCmd cmd;
    const Token* t = p.Peek();
    if (!t || (t->kind != TokenKind::Word && t->kind != TokenKind::String))
        return p.Fail("load needs a scene name, got " + p.Describe());
    cmd.scene = p.Next().text;
    out = std::move(cmd);
    return p.ExpectEnd();
}

bool ParseFrames(LineParser& p, CommandBody& out) {
    FramesCmd cmd;
    if (!p.ParseCount(cmd.count, "a frame count")) return false;
    out = cmd;
    return p.ExpectEnd();
}

bool ParseSteps(LineParser& p, CommandBody& out) {
    StepsCmd cmd;
    if (!p.ParseCount(cmd.count, "a fixed-step count")) return false;
    out = cmd;
    return p.ExpectEnd();
}

bool ParseWait(LineParser& p, CommandBody& out) {
    WaitCmd cmd;
    if (!p.ParseNonNegative(cmd.seconds, "seconds to wait")) return false;
    out = cmd;
    return p.ExpectEnd();
}

bool ParseCall(LineParser& p, CommandBody& out) {
    CallCmd cmd;
    if (!p.ParseMember(cmd.target, "call")) return false;
    while (!p.AtEnd()) {
        Operand arg;
        if (!p.ParseOperand(arg)) return false;
        cmd.args.push_back(std::move(arg));
    }
    out = std::move(cmd);
    return true;
}

bool ParseSet(LineParser& p, CommandBody& out) {
    SetCmd cmd;
    if (!p.ParseReference(cmd.target)) return false;
    if (cmd.target.steps.empty())
        return p.Fail("set needs TARGET.NAME or TARGET.LIST[i], got '" + cmd.target.text + "'");
    if (p.AtEnd()) return p.Fail("set needs a value after " + cmd.target.text);
    if (!p.ParseOperand(cmd.value)) return false;
    out = std::move(cmd);
    return p.ExpectEnd();
}

bool ParsePrefs(LineParser& p, CommandBody& out) {
    std::string action;
    if (!p.ParseWordOf(action, {"set", "clear"}, "a prefs action")) return false;
    if (action == "clear") {
        out = PrefClearCmd{};
        return p.ExpectEnd();
    }
    PrefSetCmd cmd;
    std::string type;
    if (!p.ParseName(cmd.key, "a key")) return false;
    if (!p.ParseWordOf(type, {"int", "float", "string"}, "a pref type")) return false;
    cmd.type = type == "int" ? PrefType::Int : type == "float" ? PrefType::Float : PrefType::String;
    if (!p.ParseOperand(cmd.value)) return false;
    out = std::move(cmd);
    return p.ExpectEnd();
}

bool ParseKey(LineParser& p, CommandBody& out) {
    KeyCmd cmd;
    std::string dir;
    if (!p.ParseName(cmd.name, "a key name")) return false;
    if (!p.ParseWordOf(dir, {"down", "up"}, "a key direction")) return false;
    cmd.down = dir == "down";
    out = std::move(cmd);
    return p.ExpectEnd();
}

bool ParsePad(LineParser& p, CommandBody& out) {
    PadCmd cmd;
    std::string dir;
    if (!p.ParseName(cmd.button, "a pad button name")) return false;
    if (!p.ParseWordOf(dir, {"down", "up"}, "a button direction")) return false;
    cmd.down = dir == "down";
    out = std::move(cmd);
    return p.ExpectEnd();
}

bool ParseApp(LineParser& p, CommandBody& out) {
    AppCmd cmd;
    if (!p.ParseWordOf(cmd.event, {"pause", "resume", "focus", "unfocus", "lowmemory", "contextloss"},
                       "an app event"))
        return false;
    out = std::move(cmd);
    return p.ExpectEnd();
}

bool ParseExpect(LineParser& p, CommandBody& out) {
    ExpectCmd cmd;
    if (!p.ParseExpr(cmd.expr, false)) return false;
    out = std::move(cmd);
    return p.ExpectEnd();
}

bool ParseUntil(LineParser& p, CommandBody& out) {
    UntilCmd cmd;
    if (!p.ParseExpr(cmd.expr, true)) return false;
    if (!p.IsWord("within"))
        return p.Fail("until needs 'within SECONDS' after the expression, got " + p.Describe());
    p.Next();
    if (!p.ParseNonNegative(cmd.seconds, "seconds after 'within'")) return false;
    out = std::move(cmd);
    return p.ExpectEnd();
}

bool ParseCoordinate(LineParser& p, double& out, const char* what) {
    Value v;
    if (!p.Peek() || p.Peek()->kind != TokenKind::Number)
        return p.Fail(std::string("expected ") + what + ", got " + p.Describe());
    if (!p.ParseNumber(v)) return false;
    out = v.AsNumber();
    return true;
}

bool ParseTouch(LineParser& p, CommandBody& out) {
    TouchCmd cmd;
    if (!p.ParseCount(cmd.id, "a touch id")) return false;
    if (!p.ParseWordOf(cmd.phase, {"began", "moved", "stationary", "ended", "canceled"}, "a touch phase"))
        return false;
    if (!ParseCoordinate(p, cmd.x, "x (0..1)") || !ParseCoordinate(p, cmd.y, "y (0..1)")) return false;
    if (cmd.x < 0 || cmd.x > 1 || cmd.y < 0 || cmd.y > 1)
        return p.Fail("touch coordinates are normalised: 0 0 is the bottom-left corner, 1 1 the top-right");
    out = std::move(cmd);
    return p.ExpectEnd();
}

bool ParseAccel(LineParser& p, CommandBody& out) {
    AccelCmd cmd;
    if (!ParseCoordinate(p, cmd.x, "x in g") || !ParseCoordinate(p, cmd.y, "y in g") ||
        !ParseCoordinate(p, cmd.z, "z in g"))
        return false;
    out = cmd;
    return p.ExpectEnd();
}

bool ParseScreenshot(LineParser& p, CommandBody& out) {
    ScreenshotCmd cmd;
    if (p.AtEnd()) return p.Fail("screenshot needs a file name");
    if (p.Peek()->kind == TokenKind::String && !p.Peek(1)) {
        cmd.file = p.Next().text;
    } else {
        // A bare path (shots/menu.png) is taken as written, up to the end of the line.
        const size_t start = p.Start();
        while (!p.AtEnd())
            p.Next();
        cmd.file = p.SourceFrom(start);
    }
    out = std::move(cmd);
    return true;
}

bool ParseAutopilot(LineParser& p, CommandBody& out) {
    std::string state;
    if (!p.ParseWordOf(state, {"on", "off"}, "autopilot on or off")) return false;
    out = AutopilotCmd{state == "on"};
    return p.ExpectEnd();
}

bool ParseAds(LineParser& p, CommandBody& out) {
    AdsCmd cmd;
    std::string word;
    if (!p.ParseWordOf(
            word, {"banner", "interstitial", "rewarded", "appopen", "complete", "fail", "fillrate", "delay"},
            "an ad kind (banner, interstitial, rewarded, appopen), complete, fail, fillrate or delay"))
        return false;
    if (word == "complete" || word == "fail") {
        cmd.verb = word;
    } else if (word == "fillrate" || word == "delay") {
        cmd.verb = word;
        if (!p.ParseNonNegative(cmd.amount, word == "delay" ? "seconds of load delay" : "a fill rate 0..1"))
            return false;
        if (word == "fillrate" && cmd.amount > 1) return p.Fail("a fill rate is 0..1");
    } else {
        cmd.kind = word;
        if (!p.ParseWordOf(cmd.verb, {"available", "unavailable"}, "available or unavailable")) return false;
    }
    out = std::move(cmd);
    return p.ExpectEnd();
}

using ParseFn = bool (*)(LineParser&, CommandBody&);
struct CommandEntry {
    std::string_view name;
    ParseFn parse;  // null: reserved for a subsystem that is not in yet
};

constexpr CommandEntry kCommands[] = {
    {"load", ParseLoad},
    {"frames", ParseFrames},
    {"steps", ParseSteps},
    {"wait", ParseWait},
    {"call", ParseCall},
    {"set", ParseSet},
    {"prefs", ParsePrefs},
    {"key", ParseKey},
    {"pad", ParsePad},
    {"app", ParseApp},
    {"expect", ParseExpect},
    {"until", ParseUntil},
    {"touch", ParseTouch},
    {"accel", ParseAccel},
    {"ads", ParseAds},
    {"autopilot", ParseAutopilot},
    {"screenshot", ParseScreenshot},
};

bool ParseLine(std::string_view line, std::optional<Command>& out, std::string& error) {
    std::vector<Token> tokens;
    if (!Tokenize(line, tokens, error)) return false;
    if (tokens.empty()) return true;
    if (tokens[0].kind != TokenKind::Word) {
        error = "expected a command at the start of the line";
        return false;
    }
    const std::string name = tokens[0].text;
    for (const CommandEntry& entry : kCommands) {
        if (entry.name != name) continue;
        if (!entry.parse) {
            error = "command '" + name + "' is not available yet";
            return false;
        }
        LineParser p(line, std::move(tokens));
        p.Next();
        Command cmd;
        if (!entry.parse(p, cmd.body)) {
            error = p.error().empty() ? "bad " + name + " command" : p.error();
            return false;
        }
        out = std::move(cmd);
        return true;
    }
    error = "unknown command '" + name + "'";
    return false;
}

}  // namespace

std::optional<Script> ParseScript(std::string_view text, const std::string& file, ParseError& error) {
    Script script;
    script.file = file;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // editors on Windows like to add one
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineNo < INT_MAX) ++lineNo;
        std::optional<Command> cmd;
        std::string message;
        if (!ParseLine(line, cmd, message)) {
            error.line = lineNo;
            error.message = std::move(message);
            return std::nullopt;
        }
        if (cmd) {
            cmd->line = lineNo;
            script.commands.push_back(std::move(*cmd));
        }
        pos = nl + 1;
    }
    return script;
}

std::optional<Script> Parse(std::string_view text, const std::string& file, std::string& error) {
    ParseError e;
    auto script = ParseScript(text, file, e);
    if (!script) error = file + ":" + std::to_string(e.line) + ": " + e.message;
    return script;
}

}  // namespace eng::scenario
