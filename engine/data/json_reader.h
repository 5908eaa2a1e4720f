#pragma once

#include <cstddef>
#include <functional>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The one reader of the game's JSON files: scenes and prefabs, settings
// layers, levels and trucks. A file is held to limits before anything reads
// it, so a broken or hostile one is refused with one line instead of taking
// the memory or the stack, and every message has one shape:
//   "trucks/Jeep_03.json: /wheels/radius: expected a number in 0.2 .. 1.2, got a string \"big\""
// (the file, the JSON pointer of the place in it, the problem). Broken text
// gives "line L, column C" for the place instead.
struct JsonLimits {
    size_t maxBytes = size_t{16} << 20;  // a whole file
    int maxDepth = 64;                   // arrays and objects inside one another
};

// Reads a whole file of at most `maxBytes`; false with one line in `error`.
bool ReadDataFile(const std::string& path, std::string& out, std::string& error,
                  size_t maxBytes = JsonLimits{}.maxBytes);

// Parses JSON text within the limits; numbers that do not fit a double
// ("1e999") are refused. False with one line in `error`.
bool ParseJson(std::string_view text, const std::string& file, nlohmann::json& out, std::string& error,
               const JsonLimits& limits = {});

// ReadDataFile, then ParseJson.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error,
                  const JsonLimits& limits = {});

// "<file>: <place>: <problem>" as one line: control characters from the file
// are escaped so they cannot split a log line.
std::string DataError(const std::string& file, const std::string& place, const std::string& problem);

// A value for messages: `a string "sand"`, `a number 1.5`, `a list of 3`, `an object`.
std::string DescribeJson(const nlohmann::json& v);

// The JSON pointer of `key` inside `parent` ("/wheels" + "radius" -> "/wheels/radius").
std::string JsonPath(const std::string& parent, std::string_view key);
std::string JsonPath(const std::string& parent, size_t index);

// Thrown by the readers below and turned into the error line by ReadStrict;
// it never leaves ReadStrict.
struct JsonReadError {
    std::string place;
    std::string problem;
};
[[noreturn]] void FailAt(const std::string& place, std::string problem);

// Runs `read` over `root` and catches whatever it fails with (a JsonReadError,
// a json exception, a bad_alloc): false with the error line of `file`.
bool ReadStrict(const nlohmann::json& root, const std::string& file, std::string& error,
                const std::function<void(const nlohmann::json&)>& read);

// One JSON object read strictly: values of the wrong type or out of their
// range fail with their place, and Done() refuses every key that was never
// asked for, naming the closest one that was ("did you mean").
class JsonSection {
  public:
    JsonSection(const nlohmann::json& j, std::string place);
    JsonSection(const JsonSection&) = delete;
    JsonSection& operator=(const JsonSection&) = delete;

    const std::string& place() const { return place_; }
    std::string At(std::string_view key) const { return JsonPath(place_, key); }
    bool Has(const std::string& key) const { return j_.contains(key); }

    // The value of a key that must be there.
    const nlohmann::json& Get(const std::string& key);
    // The value of a key that may be left out, or null.
    const nlohmann::json* Find(const std::string& key);

    // Numbers fit a float and lie in lo .. hi; with `def` the key may be left out.
    float Number(const std::string& key, float lo, float hi, std::optional<float> def = std::nullopt);
    int Int(const std::string& key, int lo, int hi, std::optional<int> def = std::nullopt);
    bool Bool(const std::string& key, std::optional<bool> def = std::nullopt);
    // A non-empty string.
    std::string String(const std::string& key, std::optional<std::string> def = std::nullopt);
    // [r, g, b] or [r, g, b, a], channels 0..1; alpha 1 when left out.
    glm::vec4 Colour(const std::string& key, std::optional<glm::vec4> def = std::nullopt);
    // A list of `min` to `max` items (`what` names them in the message).
    const nlohmann::json& List(const std::string& key, size_t min = 0, size_t max = SIZE_MAX,
                               std::string_view what = "items");

    [[noreturn]] void Fail(std::string_view key, std::string problem) const;
    // Called once every key has been read.
    void Done() const;

  private:
    const nlohmann::json& j_;
    std::string place_;
    std::set<std::string, std::less<>> read_;
};

// A number at `place` as a float in lo .. hi (a colour channel, a list item).
float JsonNumber(const nlohmann::json& v, const std::string& place, float lo, float hi);
glm::vec4 JsonColour(const nlohmann::json& v, const std::string& place);

}  // namespace eng
