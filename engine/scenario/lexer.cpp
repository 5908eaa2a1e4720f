#include "engine/scenario/lexer.h"

#include <cstdio>

namespace eng::scenario {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsWordStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsWordChar(char c) {
    return IsWordStart(c) || IsDigit(c);
}
bool IsControl(char c) {
    auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7f;
}
// Where an unquoted path ends: names with these in them need the quoted form.
bool EndsPath(char c) {
    switch (c) {
        case '.':
        case '[':
        case ']':
        case '(':
        case ')':
        case '=':
        case '!':
        case '<':
        case '>':
        case '~':
        case '"':
        case ',':
            return true;
        default:
            return IsSpace(c) || IsControl(c);
    }
}

std::string Describe(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "byte 0x%02x", u);
        return buf;
    }
    return std::string("'") + c + "'";
}

constexpr std::string_view kTwoCharSymbols[] = {"==", "!=", "<=", ">=", "~=", "!~", "+-"};
constexpr std::string_view kOneCharSymbols = "@#[]().,:=<>~";

}  // namespace

bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    const size_t n = line.size();
    while (true) {
        const size_t before = i;
        while (i < n && IsSpace(line[i]))
            ++i;
        if (i >= n) return true;
        const bool spaced = i == 0 || i > before;
        const char c = line[i];
        if (c == '#' && spaced) return true;  // comment

        Token tok;
        tok.begin = i;
        tok.spaced = spaced;
        if (c == '"') {
            tok.kind = TokenKind::String;
            ++i;
            bool closed = false;
            while (i < n) {
                char ch = line[i++];
                if (ch == '"') {
                    closed = true;
                    break;
                }
                if (ch == '\\') {
                    if (i >= n) break;
                    char esc = line[i++];
                    switch (esc) {
                        case '"':
                            tok.text += '"';
                            break;
                        case '\\':
                            tok.text += '\\';
                            break;
                        case 'n':
                            tok.text += '\n';
                            break;
                        case 't':
                            tok.text += '\t';
                            break;
                        default:
                            error = "unknown escape '\\" + std::string(1, esc) +
                                    "' in a string (use \\\" or \\\\)";
                            return false;
                    }
                    continue;
                }
                if (IsControl(ch)) {
                    error = "unexpected " + Describe(ch) + " in a string";
                    return false;
                }
                tok.text += ch;
            }
            if (!closed) {
                error = "unterminated string";
                return false;
            }
        } else if (IsDigit(c) || (c == '-' && i + 1 < n && IsDigit(line[i + 1]))) {
            tok.kind = TokenKind::Number;
            size_t j = i + 1;
            while (j < n && IsDigit(line[j]))
                ++j;
            if (j + 1 < n && line[j] == '.' && IsDigit(line[j + 1])) {
                j += 2;
                while (j < n && IsDigit(line[j]))
                    ++j;
            }
            if (j < n && (line[j] == 'e' || line[j] == 'E')) {
                size_t k = j + 1;
                if (k < n && (line[k] == '+' || line[k] == '-')) ++k;
                if (k < n && IsDigit(line[k])) {
                    while (k < n && IsDigit(line[k]))
                        ++k;
                    j = k;
                }
            }
            if (j < n && IsWordChar(line[j])) {
                size_t k = j;
                while (k < n && IsWordChar(line[k]))
                    ++k;
                error = "bad number '" + std::string(line.substr(i, k - i)) + "'";
                return false;
            }
            tok.text = std::string(line.substr(i, j - i));
            i = j;
        } else if (IsWordStart(c)) {
            tok.kind = TokenKind::Word;
            size_t j = i;
            while (j < n && IsWordChar(line[j]))
                ++j;
            tok.text = std::string(line.substr(i, j - i));
            i = j;
        } else if (c == '/') {
            tok.kind = TokenKind::Path;
            size_t j = i + 1;
            while (j < n && !EndsPath(line[j]))
                ++j;
            tok.text = std::string(line.substr(i, j - i));
            i = j;
        } else {
            tok.kind = TokenKind::Symbol;
            for (std::string_view sym : kTwoCharSymbols)
                if (line.substr(i, 2) == sym) tok.text = std::string(sym);
            if (tok.text.empty() && kOneCharSymbols.find(c) != std::string_view::npos)
                tok.text = std::string(1, c);
            if (tok.text.empty()) {
                error = "unexpected " + Describe(c);
                if (!IsControl(c)) error += " (quote names that contain symbols)";
                return false;
            }
            i += tok.text.size();
        }
        tok.end = i;
        out.push_back(std::move(tok));
    }
}

}  // namespace eng::scenario
