#pragma once

#include <optional>
#include <string_view>

// A version as the update server and the installed app write it: one
// decimal whole number, an optional sign, optional white space around it
// (a trailing line break). Anything else, or a number out of the int range,
// is not a version.
std::optional<int> ParseWholeNumber(std::string_view text);
