#include "engine/scenario/line_parser.h"

#include <charconv>
#include <utility>

namespace eng::scenario {

bool LineParser::ParseNumber(Value& out) {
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

bool LineParser::ParseCount(int& out, const std::string& what) {
    if (!Peek() || Peek()->kind != TokenKind::Number) return Fail("expected " + what + ", got " + Describe());
    Value v;
    if (!ParseNumber(v)) return false;
    if (!v.IsInt() || v.AsInt() < 0) return Fail("expected " + what + " (a whole number, 0 or more)");
    out = v.AsInt();
    return true;
}

bool LineParser::ParseNonNegative(double& out, const std::string& what) {
    if (!Peek() || Peek()->kind != TokenKind::Number) return Fail("expected " + what + ", got " + Describe());
    Value v;
    if (!ParseNumber(v)) return false;
    if (v.AsNumber() < 0) return Fail("expected " + what + " (0 or more)");
    out = v.AsNumber();
    return true;
}

bool LineParser::ParseName(std::string& out, const std::string& what) {
    const Token* t = Peek();
    if (!t || (t->kind != TokenKind::Word && t->kind != TokenKind::String && t->kind != TokenKind::Number))
        return Fail("expected " + what + ", got " + Describe());
    out = Next().text;
    return true;
}

bool LineParser::ParseWordOf(std::string& out, std::initializer_list<std::string_view> choices,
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

bool LineParser::ParseLiteral(Value& out, bool bareWordIsString) {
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

bool LineParser::ParseChain(Reference& ref) {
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

bool LineParser::ParseReference(Reference& ref) {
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

bool LineParser::ParseMember(MemberRef& out, const std::string& command) {
    if (!ParseReference(out.owner)) return false;
    std::vector<Step>& steps = out.owner.steps;
    if (steps.empty() || steps.back().kind != Step::Kind::Field)
        return Fail(command + " needs TARGET.NAME, got '" + out.owner.text + "'");
    out.name = std::move(steps.back().name);
    steps.pop_back();
    out.owner.text.resize(out.owner.text.size() - out.name.size() - 1);
    return true;
}

bool LineParser::ParseFunction(Operand& op) {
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

bool LineParser::ParseOperand(Operand& op) {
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
        } else if (w == "layout" && !chained) {
            Next();
            op.kind = Operand::Kind::Layout;
        } else if (call && (w == "active" || w == "visible" || w == "text" || w == "pos" || w == "count")) {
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

bool LineParser::ParseExpr(Expr& e, bool beforeWithin) {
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

}  // namespace eng::scenario
