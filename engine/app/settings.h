#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

// Settings in layers: the defaults shipped in assets/settings.json, then the
// user's file in the configuration folder, then a file named on the command
// line. Later layers override single keys of earlier ones (a deep merge), so a
// user file holds only what it changes. Keys, URLs and identifiers live here,
// never in source.
class Settings {
  public:
    // Merges a file; a missing optional file is fine. A broken one (bad JSON,
    // too big, too deep, a number out of range) logs one error naming the file
    // and is skipped, so the layers below it stay in force. Over the defaults,
    // a key they lack or a value of another kind is left out with a warning.
    bool Layer(const std::string& path, bool required);
    // The same for text already read; `file` names it in the error.
    bool LayerText(std::string_view text, const std::string& file, bool required);

    // Dotted paths: GetString("window.title"). The fallback when absent or of another type.
    std::string GetString(const std::string& path, const std::string& fallback = "") const;
    int GetInt(const std::string& path, int fallback = 0) const;
    double GetNumber(const std::string& path, double fallback = 0.0) const;
    bool GetBool(const std::string& path, bool fallback = false) const;

    const nlohmann::json& json() const { return root_; }

  private:
    const nlohmann::json* Lookup(const std::string& path) const;
    nlohmann::json root_ = nlohmann::json::object();
};

}  // namespace eng
