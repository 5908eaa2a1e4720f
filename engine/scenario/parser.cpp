#include "engine/scenario/parser.h"

#include <charconv>
#include <climits>
#include <initializer_list>
#include <utility>

#include "engine/scenario/lexer.h"

namespace eng::scenario {
namespace {

// Recursive descent over the tokens of one line. Nothing here recurses on
// its own output (targets hold only literals), so depth is fixed however
// hostile the input.
class LineParser {
  public:
    LineParser(std::string_view line, std::vector<Token> tokens) : line_(line), toks_(std::move(tokens)) {}

    const std::string& error() const { return error_; }

    const Token* Peek(size_t ahead = 0) const {
        return pos_ + ahead < toks_.size() ? &toks_[pos_ + ahead] : nullptr;
    }
    bool AtEnd() const { return pos_ >= toks_.size(); }
    const Token& Next() { return toks_[pos_++]; }
    // The next token follows the previous one with no space between.
    bool Glued(size_t ahead = 0) const {
        const Token* t = Peek(ahead);
        return t && !t->spaced;
    }
    bool IsSymbol(std::string_view s, size_t ahead = 0) const {
        const Token* t = Peek(ahead);
        return t && t->kind == TokenKind::Symbol && t->text == s;
    }
    bool IsWord(std::string_view s, size_t ahead = 0) const {
        const Token* t = Peek(ahead);
        return t && t->kind == TokenKind::Word && t->text == s;
    }
    size_t Start() const { return AtEnd() ? line_.size() : toks_[pos_].begin; }
    std::string SourceFrom(size_t start) const {
        size_t end = pos_ > 0 ? toks_[pos_ - 1].end : start;
        return std::string(line_.substr(start, end > start ? end - start : 0));
    }

    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    // "'text'" for the next token, or "the end of the line".
    std::string Describe() const {
        const Token* t = Peek();
        if (!t) return "the end of the line";
        std::string_view src = line_.substr(t->begin, t->end - t->begin);
        if (src.size() > 40) return "'" + std::string(src.substr(0, 40)) + "...'";
        return "'" + std::string(src) + "'";
    }

    bool ExpectEnd() { return AtEnd() || Fail("unexpected " + Describe()); }

    bool ExpectSymbol(std::string_view s, const std::string& context) {
        if (!IsSymbol(s)) return Fail("expected '" + std::string(s) + "' " + context + ", got " + Describe());
        Next();
        return true;
    }

    bool ParseNumber(Value& out) {
        const Token* t = Peek();
        if (!t || t->kind != TokenKind::Number) return Fail("expected a number, got " + Describe());
        const std::string& s = t->text;
        const char* first = s.data();
        const char* last = s.data() + s.size();
        if (s.find_first_of(".eE") == std::string::npos) {
            int v = 0;
            auto [ptr, ec] = std::from_chars(first, last, v);
            if (ec != std::errc() || ptr != last) return Fail("integer out of range: " + s);
            out = Value(v);
        } else {
            double v = 0;
            auto [ptr, ec] = std::from_chars(first, last, v);
            if (ec != std::errc() || ptr != last) return Fail("number out of range: " + s);
            out = Value(v);
        }
        Next();
        return true;
    }

    bool ParseCount(int& out, const std::string& what) {
        if (!Peek() || Peek()->kind != TokenKind::Number)
            return Fail("expected " + what + ", got " + Describe());
        Value v;
        if (!ParseNumber(v)) return false;
        if (!v.IsInt() || v.AsInt() < 0) return Fail("expected " + what + " (a whole number, 0 or more)");
        out = v.AsInt();
        return true;
    }

    bool ParseNonNegative(double& out, const std::string& what) {
        if (!Peek() || Peek()->kind != TokenKind::Number)
            return Fail("expected " + what + ", got " + Describe());
        Value v;
        if (!ParseNumber(v)) return false;
        if (v.AsNumber() < 0) return Fail("expected " + what + " (0 or more)");
        out = v.AsNumber();
        return true;
    }

    // A name given as a bare word, a number or a quoted string (keys, scenes).
    bool ParseName(std::string& out, const std::string& what) {
        const Token* t = Peek();
        if (!t ||
            (t->kind != TokenKind::Word && t->kind != TokenKind::String && t->kind != TokenKind::Number))
            return Fail("expected " + what + ", got " + Describe());
        out = Next().text;
        return true;
    }

    bool ParseWordOf(std::string& out, std::initializer_list<std::string_view> choices,
                     const std::string& what) {
        const Token* t = Peek();
        if (t && t->kind == TokenKind::Word)
            for (std::string_view c : choices)
                if (t->text == c) {
                    out = Next().text;
                    return true;
                }
        std::string list;
        for (std::string_view c : choices)
            list += (list.empty() ? "" : "/") + std::string(c);
        return Fail("expected " + what + " (" + list + "), got " + Describe());
    }

    // number, string, true, false, null; in a filter a bare word is a string too.
    bool ParseLiteral(Value& out, bool bareWordIsString) {
        const Token* t = Peek();
        if (t && t->kind == TokenKind::Number) return ParseNumber(out);
        if (t && t->kind == TokenKind::String) {
            out = Value(Next().text);
            return true;
        }
        if (t && t->kind == TokenKind::Word) {
            if (t->text == "true" || t->text == "false") {
                out = Value(Next().text == "true");
                return true;
            }
            if (t->text == "null") {
                Next();
                out = Value();
                return true;
            }
            if (bareWordIsString) {
                out = Value(Next().text);
                return true;
            }
        }
        return Fail("expected a literal value, got " + Describe());
    }

    bool ParseChain(Reference& ref) {
        while (Glued() && (IsSymbol(".") || IsSymbol("["))) {
            Step step;
            if (Next().text == ".") {
                const Token* t = Peek();
                if (!t || t->kind != TokenKind::Word || t->spaced)
                    return Fail("expected a field name after '.', got " + Describe());
                step.name = Next().text;
            } else {
                step.kind = Step::Kind::Index;
                if (!ParseCount(step.index, "a list index")) return false;
                if (!ExpectSymbol("]", "after the list index")) return false;
            }
            ref.steps.push_back(std::move(step));
        }
        return true;
    }

    bool ParseReference(Reference& ref) {
        const Token* t = Peek();
        const size_t start = Start();
        if (IsSymbol("@")) {
            Next();
            const Token* type = Peek();
            if (!type || type->kind != TokenKind::Word || type->spaced)
                return Fail("expected a component type after '@', got " + Describe());
            ref.kind = Reference::Kind::Component;
            ref.type = Next().text;
            while (Glued() && IsSymbol("[")) {
                Next();
                Filter filter;
                if (!Peek() || Peek()->kind != TokenKind::Word)
                    return Fail("expected Field=value in '[...]' after @" + ref.type + ", got " + Describe());
                filter.field = Next().text;
                if (!ExpectSymbol("=", "after the field name in @" + ref.type + "[...]")) return false;
                if (!ParseLiteral(filter.value, true)) return false;
                if (!ExpectSymbol("]", "after the filter of @" + ref.type)) return false;
                ref.filters.push_back(std::move(filter));
            }
            if (Glued() && IsSymbol("#")) {
                Next();
                int n = 0;
                if (!ParseCount(n, "an instance number after '#'")) return false;
                ref.ordinal = n;
            }
        } else if (t && (t->kind == TokenKind::Path ||
                         (t->kind == TokenKind::String && !t->text.empty() && t->text[0] == '/'))) {
            if (t->text.size() < 2) return Fail("expected an object path after '/'");
            ref.kind = Reference::Kind::Path;
            ref.path = Next().text;
        } else if (t && t->kind == TokenKind::Word && Glued(1) && IsSymbol(".", 1)) {
            ref.kind = Reference::Kind::Static;
            ref.type = Next().text;  // the chain below supplies the member
        } else {
            return Fail("expected a target (@Type, /Path or Type.member), got " + Describe());
        }
        if (!ParseChain(ref)) return false;
        ref.text = SourceFrom(start);
        return true;
    }

    // TARGET.NAME: the last field is the operation or member.
    bool ParseMember(MemberRef& out, const std::string& command) {
        if (!ParseReference(out.owner)) return false;
        std::vector<Step>& steps = out.owner.steps;
        if (steps.empty() || steps.back().kind != Step::Kind::Field)
            return Fail(command + " needs TARGET.NAME, got '" + out.owner.text + "'");
        out.name = std::move(steps.back().name);
        steps.pop_back();
        out.owner.text.resize(out.owner.text.size() - out.name.size() - 1);
        return true;
    }

    bool ParseFunction(Operand& op) {
        const std::string name = Next().text;
        Next();  // '('
        if (!ParseReference(op.ref)) return false;
        if (!ExpectSymbol(")", "to close " + name + "(...)")) return false;
        if (name == "count") {
            op.kind = Operand::Kind::Count;
            if (op.ref.kind != Reference::Kind::Component || op.ref.ordinal || !op.ref.steps.empty())
                return Fail("count(...) takes @Type, optionally with [Field=value] filters");
        } else if (name == "pos") {
            op.kind = Operand::Kind::Pos;
            std::string axis;
            if (!Glued() || !IsSymbol(".")) return Fail("pos(...) needs an axis: pos(...).x, .y or .z");
            Next();
            if (!Glued()) return Fail("pos(...) needs an axis: pos(...).x, .y or .z");
            if (!ParseWordOf(axis, {"x", "y", "z"}, "an axis after pos(...)")) return false;
            op.axis = axis[0] - 'x';
        } else {
            op.kind = name == "active"    ? Operand::Kind::Active
                      : name == "visible" ? Operand::Kind::Visible
                                          : Operand::Kind::Text;
        }
        return true;
    }

    bool ParseOperand(Operand& op) {
        const Token* t = Peek();
        const size_t start = Start();
        if (!t) return Fail("expected a value, got the end of the line");
        bool ok = true;
        const bool chained = Glued(1) && (IsSymbol(".", 1) || IsSymbol("[", 1));
        if (t->kind == TokenKind::Number ||
            (t->kind == TokenKind::String && !(t->text.starts_with("/") && chained))) {
            ok = ParseLiteral(op.literal, false);
        } else if (t->kind == TokenKind::String || t->kind == TokenKind::Path || IsSymbol("@")) {
            op.kind = Operand::Kind::Ref;
            ok = ParseReference(op.ref);
        } else if (t->kind == TokenKind::Word) {
            const std::string& w = t->text;
            const bool call = IsSymbol("(", 1);
            if (w == "true" || w == "false" || w == "null") {
                ok = ParseLiteral(op.literal, false);
            } else if (w == "prefs" && Glued(1) && IsSymbol(":", 1)) {
                Next();
                Next();
                op.kind = Operand::Kind::Pref;
                ok = Glued() && ParseName(op.key, "a key after 'prefs:'");
                if (!ok) Fail("expected a key right after 'prefs:'");
            } else if (w == "scene" && !chained) {
                Next();
                op.kind = Operand::Kind::Scene;
            } else if (call &&
                       (w == "active" || w == "visible" || w == "text" || w == "pos" || w == "count")) {
                ok = ParseFunction(op);
            } else if (chained) {
                op.kind = Operand::Kind::Ref;
                ok = ParseReference(op.ref);
            } else {
                return Fail("unknown name '" + w + "' (strings need double quotes)");
            }
        } else {
            return Fail("expected a value, got " + Describe());
        }
        if (!ok) return false;
        op.text = SourceFrom(start);
        return true;
    }

    bool ParseExpr(Expr& e, bool beforeWithin) {
        const size_t start = Start();
        if (AtEnd() || (beforeWithin && IsWord("within"))) return Fail("expected an expression");
        if (IsWord("log") && !(Glued(1) && IsSymbol(".", 1))) {
            Next();
            if (IsSymbol("~")) {
                e.kind = Expr::Kind::LogHas;
            } else if (IsSymbol("!~")) {
                e.kind = Expr::Kind::LogLacks;
            } else {
                return Fail("expected '~' or '!~' after log (log ~ \"text\"), got " + Describe());
            }
            Next();
            if (!ParseOperand(e.rhs)) return false;
        } else {
            if (!ParseOperand(e.lhs)) return false;
            if (AtEnd() || (beforeWithin && IsWord("within"))) {
                e.rhs.literal = Value(true);  // a bare value means "is true"
            } else {
                static const std::pair<std::string_view, CompareOp> kOps[] = {
                    {"==", CompareOp::Eq},     {"!=", CompareOp::Ne}, {"<", CompareOp::Lt},
                    {"<=", CompareOp::Le},     {">", CompareOp::Gt},  {">=", CompareOp::Ge},
                    {"~=", CompareOp::Approx},
                };
                bool found = false;
                for (const auto& [sym, op] : kOps)
                    if (IsSymbol(sym)) {
                        e.op = op;
                        found = true;
                    }
                if (!found) {
                    if (IsSymbol("=")) return Fail("use '==' to compare");
                    if (IsSymbol("~") || IsSymbol("!~")) return Fail("'~' only works as log ~ \"text\"");
                    return Fail("expected a comparison (== != < <= > >= ~=) after " + e.lhs.text + ", got " +
                                Describe());
                }
                Next();
                if (!ParseOperand(e.rhs)) return false;
                if (e.op == CompareOp::Approx) {
                    if (e.rhs.kind == Operand::Kind::Literal && !e.rhs.literal.IsNumber())
                        return Fail("'~=' compares numbers, got " + e.rhs.text);
                    if (IsSymbol("+-")) {
                        Next();
                        if (!ParseNonNegative(e.tolerance, "a tolerance after '+-'")) return false;
                    }
                }
            }
        }
        e.text = SourceFrom(start);
        return true;
    }

  private:
    std::string_view line_;
    std::vector<Token> toks_;
    size_t pos_ = 0;
    std::string error_;
};

// --- commands ------------------------------------------------------------------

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
    if (!p.ParseMember(cmd.target, "set")) return false;
    if (p.AtEnd()) return p.Fail("set needs a value after " + cmd.target.owner.text + "." + cmd.target.name);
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

bool ParseApp(LineParser& p, CommandBody& out) {
    AppCmd cmd;
    if (!p.ParseWordOf(cmd.event, {"pause", "resume", "focus", "unfocus"}, "an app event")) return false;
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

using ParseFn = bool (*)(LineParser&, CommandBody&);
struct CommandSpec {
    std::string_view name;
    ParseFn parse;  // null: reserved for a subsystem that is not in yet
};

constexpr CommandSpec kCommands[] = {
    {"load", ParseLoad}, {"frames", ParseFrames}, {"steps", ParseSteps},  {"wait", ParseWait},
    {"call", ParseCall}, {"set", ParseSet},       {"prefs", ParsePrefs},  {"key", ParseKey},
    {"app", ParseApp},   {"expect", ParseExpect}, {"until", ParseUntil},  {"touch", nullptr},
    {"accel", nullptr},  {"ads", nullptr},        {"autopilot", nullptr}, {"screenshot", nullptr},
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
    for (const CommandSpec& spec : kCommands) {
        if (spec.name != name) continue;
        if (!spec.parse) {
            error = "command '" + name + "' is not available yet";
            return false;
        }
        LineParser p(line, std::move(tokens));
        p.Next();
        Command cmd;
        if (!spec.parse(p, cmd.body)) {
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
