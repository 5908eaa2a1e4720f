#pragma once

#include <optional>
#include <string>

namespace eng {

// The command line of the game executable.
struct Options {
    bool headless = false;
    std::string scene;       // start here instead of the boot scene
    std::string scenario;    // run this script and exit with its result
    std::string prefs;       // the store file (default: the user data folder)
    bool fresh = false;      // start with an empty store
    double dt = 1.0 / 60.0;  // headless frame length, seconds
    bool dtGiven = false;    // --dt was given: a windowed run steps by it too
    uint32_t seed = 12345;
    long long frames = -1;   // stop after this many frames (-1 = run until quit)
    std::string screenshot;  // windowed: save the last frame as PNG
    std::string settings;    // an extra settings file layered over the others
    bool help = false;
    bool version = false;
};

// Parses argv. On a bad command line returns nullopt and fills `error`.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);
const char* UsageText();

}  // namespace eng
