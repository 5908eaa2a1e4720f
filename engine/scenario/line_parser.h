#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scenario/ast.h"
#include "engine/scenario/lexer.h"

namespace eng::scenario {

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

    // A number token: an int unless written with '.' or an exponent.
    bool ParseNumber(Value& out);
    // A whole number, 0 or more (frame counts, indices); `what` names it in the error.
    bool ParseCount(int& out, const std::string& what);
    bool ParseNonNegative(double& out, const std::string& what);
    // A name given as a bare word, a number or a quoted string (keys, scenes).
    bool ParseName(std::string& out, const std::string& what);
    bool ParseWordOf(std::string& out, std::initializer_list<std::string_view> choices,
                     const std::string& what);
    // number, string, true, false, null; in a filter a bare word is a string too.
    bool ParseLiteral(Value& out, bool bareWordIsString);
    // @Type[Field=value]#N, /Path or "/Quoted Path", Type.member; then .field and [index] links.
    bool ParseReference(Reference& ref);
    // TARGET.NAME: the last field is the operation or member.
    bool ParseMember(MemberRef& out, const std::string& command);
    // A literal, a reference or a query: prefs:KEY, scene, active(...), count(...), pos(...).x ...
    bool ParseOperand(Operand& op);
    // LHS OP RHS, a bare LHS, or log ~ "text". With beforeWithin, stops at `within`.
    bool ParseExpr(Expr& e, bool beforeWithin);

  private:
    bool ParseChain(Reference& ref);
    bool ParseFunction(Operand& op);

    std::string_view line_;
    std::vector<Token> toks_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace eng::scenario
