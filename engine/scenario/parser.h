#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scenario/ast.h"

namespace eng::scenario {

struct ParseError {
    int line = 0;
    std::string message;
};

// Parses a whole script; on the first bad line returns nullopt and describes it.
std::optional<Script> ParseScript(std::string_view text, const std::string& file, ParseError& error);

// Same, with the error as "FILE:LINE: message".
std::optional<Script> Parse(std::string_view text, const std::string& file, std::string& error);

}  // namespace eng::scenario
