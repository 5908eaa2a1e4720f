#include "engine/app/settings.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/data/json_reader.h"
#include "engine/data/suggest.h"

namespace eng {
namespace {

// Alike enough that the code's typed read of the default still finds the
// layer's value: a whole number where the default is a fraction is fine,
// the other way round GetInt would fall back.
bool SameKind(const nlohmann::json& base, const nlohmann::json& v) {
    if (base.is_null()) return true;
    if (base.is_number_float()) return v.is_number();
    if (base.is_number()) return v.is_number_integer();
    return base.type() == v.type();
}

// The range of each number the game reads from the settings. A value of the
// right kind outside it (a window -5 pixels wide, a fill rate of -5, an ad
// that holds the world for 1e308 seconds) is left out with a warning, so the
// layer below stands.
struct SettingRange {
    const char* path;  // JSON pointer in the settings
    double lo, hi;
};
constexpr SettingRange kRanges[] = {
    {"/window/width", 160, 16384},              // pixels
    {"/window/height", 120, 16384},             // pixels
    {"/window/fpsCap", 0, 1000},                // frames a second, 0 = uncapped
    {"/window/dpi", 0, 2000},                   // dots per inch, 0 = as the platform says
    {"/ads/fillRate", 0, 1},                    // share of ad requests filled
    {"/ads/loadDelay", 0, 60},                  // s
    {"/ads/length", 0, 120},                    // s, how long a shown ad holds the world
    {"/ads/interstitialMinInterval", 0, 3600},  // s from one interstitial's close to the next
    {"/ads/interstitialAfterLevels", 0, 1000},  // levels finished before the first interstitial
    {"/controls/tiltDeadZone", 0, 0.5},         // g either side of level that the tilt steers nothing
    {"/web/connectTimeout", 0.1, 120},          // s
    {"/web/totalTimeout", 0.1, 600},            // s
};

const SettingRange* RangeOf(const std::string& place) {
    for (const SettingRange& r : kRanges)
        if (place == r.path) return &r;
    return nullptr;
}

std::string Figure(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// A layer over the defaults may only change what the defaults hold, keeping
// each value's kind: a misspelt key or a value of the wrong kind would
// otherwise be dropped without a word. Each such key is left out with a
// warning naming the closest known key; the rest of the layer applies.
void DropSlips(nlohmann::json& layer, const nlohmann::json& base, const std::string& file,
               const std::string& place) {
    std::vector<std::string> known;
    for (auto it = base.begin(); it != base.end(); ++it)
        known.push_back(it.key());
    for (auto it = layer.begin(); it != layer.end();) {
        const std::string at = JsonPath(place, it.key());
        auto b = base.find(it.key());
        std::string problem;
        if (b == base.end())
            problem = "unknown key" + DidYouMean(it.key(), known);
        else if (!SameKind(*b, *it))
            problem = "expected " + std::string(b->is_number_integer() ? "a whole number" : b->type_name()) +
                      " like the default, got " + DescribeJson(*it);
        else if (const SettingRange* r = RangeOf(at);
                 r && it->is_number() && !(it->get<double>() >= r->lo && it->get<double>() <= r->hi))
            problem = "expected " + std::string(b->is_number_integer() ? "a whole number" : "a number") +
                      " in " + Figure(r->lo) + " .. " + Figure(r->hi) + ", got " + DescribeJson(*it);
        if (problem.empty()) {
            if (b->is_object()) DropSlips(*it, *b, file, at);
            ++it;
            continue;
        }
        log::Warning("settings: " + DataError(file, at, problem + "; left out"));
        it = layer.erase(it);
    }
}

}  // namespace

bool Settings::Layer(const std::string& path, bool required) {
    std::error_code ec;
    if (!required && !std::filesystem::exists(path, ec)) return true;
    std::string text, error;
    if (!ReadDataFile(path, text, error)) {
        log::Error("settings: " + error + (required ? "" : " (file ignored)"));
        return false;
    }
    return LayerText(text, path, required);
}

bool Settings::LayerText(std::string_view text, const std::string& file, bool required) {
    nlohmann::json layer;
    std::string error;
    if (!ParseJson(text, file, layer, error)) {
        log::Error("settings: " + error + (required ? "" : " (file ignored)"));
        return false;
    }
    if (!layer.is_object()) {
        log::Error("settings: " + DataError(file, "/", "expected an object, got " + DescribeJson(layer)) +
                   (required ? "" : " (file ignored)"));
        return false;
    }
    if (!required && !root_.empty()) DropSlips(layer, root_, file, "");
    root_.merge_patch(layer);
    return true;
}

const nlohmann::json* Settings::Lookup(const std::string& path) const {
    const nlohmann::json* at = &root_;
    size_t start = 0;
    while (true) {
        const size_t dot = path.find('.', start);
        const std::string key =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!at->is_object() || !at->contains(key)) return nullptr;
        at = &(*at)[key];
        if (dot == std::string::npos) return at;
        start = dot + 1;
    }
}

std::string Settings::GetString(const std::string& path, const std::string& fallback) const {
    const auto* v = Lookup(path);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

int Settings::GetInt(const std::string& path, int fallback) const {
    const auto* v = Lookup(path);
    if (!v || !v->is_number_integer()) return fallback;
    // Wider than an int: the fallback rather than a value cut to 32 bits.
    if (v->is_number_unsigned()) return v->get<uint64_t>() <= INT_MAX ? v->get<int>() : fallback;
    const int64_t n = v->get<int64_t>();
    return n >= INT_MIN && n <= INT_MAX ? static_cast<int>(n) : fallback;
}

double Settings::GetNumber(const std::string& path, double fallback) const {
    const auto* v = Lookup(path);
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool Settings::GetBool(const std::string& path, bool fallback) const {
    const auto* v = Lookup(path);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace eng
