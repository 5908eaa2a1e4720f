#include "engine/app/settings.h"

#include "engine/core/log.h"
#include "engine/data/scene_catalog.h"

namespace eng {

bool Settings::Layer(const std::string& path, bool required) {
    std::string text;
    if (!ReadTextFile(path, text)) {
        if (required) log::Error("settings: cannot read '" + path + "'");
        return !required;
    }
    try {
        nlohmann::json layer = nlohmann::json::parse(text);
        if (!layer.is_object()) {
            log::Error("settings: '" + path + "' must hold a JSON object; skipped");
            return false;
        }
        root_.merge_patch(layer);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        log::Error("settings: '" + path + "' is broken JSON (" + e.what() + "); skipped");
        return false;
    }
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
    return v && v->is_number_integer() ? v->get<int>() : fallback;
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
