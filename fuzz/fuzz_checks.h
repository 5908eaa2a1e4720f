#pragma once

// What every data-file fuzz target asks of a refusal: one line that starts
// with the file's name, so a player can tell which file to mend.

#include <string>
#include <string_view>

inline void CheckRefusal(const std::string& error, std::string_view file) {
    if (error.rfind(std::string(file) + ": ", 0) != 0 || error.find('\n') != std::string::npos)
        __builtin_trap();
}
