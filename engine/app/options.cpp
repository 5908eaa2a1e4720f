#include "engine/app/options.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>

namespace eng {
namespace {

constexpr double kMinDt = 0.001, kMaxDt = 1.0;  // s

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

const char* UsageText() {
    return "usage: offroad [options]\n"
           "  --headless          run without a window, GL or sound (tests, benchmarks)\n"
           "  --scene NAME        start in scene NAME instead of the boot scene\n"
           "  --scenario FILE     run a scenario script; exit 0 passed, 1 failed, 2 script error\n"
           "  --prefs FILE        use FILE as the preference store\n"
           "  --fresh             start with an empty store (with --prefs: empties FILE)\n"
           "  --dt SECONDS        frame length of a headless run, 0.001 to 1 (default 0.016667); given to a\n"
           "                      windowed run, its game time steps by it too (reproducible shots)\n"
           "  --seed N            seed of the game's random numbers (default 12345)\n"
           "  --frames N          quit after N frames\n"
           "  --screenshot FILE   windowed: save the last frame as a PNG\n"
           "  --settings FILE     layer FILE over the settings\n"
           "  --help              show this text\n"
           "  --version           show the version\n";
}

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    static const std::map<std::string_view, std::string Options::*> kTextOptions = {
        {"--scene", &Options::scene},       {"--scenario", &Options::scenario},
        {"--prefs", &Options::prefs},       {"--screenshot", &Options::screenshot},
        {"--settings", &Options::settings},
    };
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fresh") {
            o.fresh = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (auto text = kTextOptions.find(arg); text != kTextOptions.end()) {
            if (!value(v)) return std::nullopt;
            // An empty store path would quietly mean the player's real store.
            if (v.empty() && arg == "--prefs") {
                error = "--prefs needs a file name";
                return std::nullopt;
            }
            o.*(text->second) = v;
        } else if (arg == "--dt") {
            if (!value(v)) return std::nullopt;
            // Below a millisecond a script's "wait 1" would run for more than
            // a thousand frames a second of game time, and near zero for ever.
            if (!ParseNumber(v, o.dt) || !std::isfinite(o.dt) || o.dt < kMinDt || o.dt > kMaxDt) {
                error = "--dt needs a frame length in seconds, from 0.001 to 1";
                return std::nullopt;
            }
            o.dtGiven = true;
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number, 0 or more";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + std::string(arg) + "' (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace eng
