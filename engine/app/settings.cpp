#include "engine/app/settings.h"

#include <climits>
#include <cstdint>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/data/json_reader.h"

namespace eng {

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
