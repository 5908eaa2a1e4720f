#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng::scenario {

enum class TokenKind {
    Word,    // letters, digits and '_', not starting with a digit
    Number,  // -12, 0.25, 1e-4 (text as written)
    String,  // text holds the contents with escapes resolved
    Path,    // /Root/Child, up to whitespace or a symbol
    Symbol,  // @ # [ ] ( ) . , : = == != < <= > >= ~= ~ !~ +-
};

struct Token {
    TokenKind kind = TokenKind::Word;
    std::string text;
    size_t begin = 0;  // byte offsets into the line, for the expression's source text
    size_t end = 0;
    bool spaced = false;  // whitespace (or the line start) right before it
};

// Splits one line (without its newline) into tokens. A '#' that starts a
// token (at the line start or after whitespace) begins a comment; one glued to
// a word is the instance marker of `@Type#2`.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error);

}  // namespace eng::scenario
