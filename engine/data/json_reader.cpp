#include "engine/data/json_reader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/log.h"
#include "engine/data/suggest.h"

namespace eng {

using nlohmann::json;

namespace {

// Builds the document like nlohmann's own DOM parser, but stops at the first
// container nested deeper than the limit. nlohmann parses without recursion;
// it is everything done with the document afterwards (printing, merging,
// copying, comparing) that recurses once per level.
class LimitedSax {
  public:
    LimitedSax(json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return Put(json(nullptr)); }
    bool boolean(bool v) { return Put(json(v)); }
    bool number_integer(json::number_integer_t v) { return Put(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Put(json(v)); }
    bool string(json::string_t& v) { return Put(json(std::move(v))); }
    bool binary(json::binary_t&) { return false; }  // JSON text has none
    bool start_object(size_t) { return Open(json::object()); }
    bool key(json::string_t& k) {
        // Only noticed here; where the two lines are is found afterwards, in
        // the text, and only for a file that has one.
        if (!stack_.empty() && stack_.back()->contains(k)) duplicates_ = true;
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(size_t position, const std::string& token, const json::exception& e) {
        failed_ = true;
        position_ = position;
        token_ = token;
        if (const auto* pe = dynamic_cast<const json::parse_error*>(&e)) byte_ = pe->byte;
        message_ = e.what();
        return false;
    }

    bool duplicates() const { return duplicates_; }
    bool tooDeep() const { return tooDeep_; }
    bool failed() const { return failed_; }
    size_t position() const { return position_; }
    size_t byte() const { return byte_; }
    const std::string& token() const { return token_; }
    const std::string& message() const { return message_; }
    // The pointer of the value being read when parsing stopped.
    std::string Place() const {
        std::string place;
        for (size_t i = 0; i < stack_.size(); ++i) {
            const json& c = *stack_[i];
            const bool top = i + 1 == stack_.size();
            if (c.is_array())  // an open child is the last item; at the top, the next one is read
                place = JsonPath(place, top || c.empty() ? c.size() : c.size() - 1);
            else
                place = JsonPath(place, top ? key_ : keys_[i + 1]);
        }
        return place;
    }

  private:
    json& Slot(json&& v) {
        if (stack_.empty()) return root_ = std::move(v);
        json& top = *stack_.back();
        if (!top.is_array()) return top[key_] = std::move(v);
        top.push_back(std::move(v));
        return top.back();
    }
    bool Put(json&& v) {
        Slot(std::move(v));
        return true;
    }
    bool Open(json&& container) {
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        json& at = Slot(std::move(container));
        keys_.push_back(key_);
        stack_.push_back(&at);
        return true;
    }
    bool Close() {
        stack_.pop_back();
        key_ = std::move(keys_.back());
        keys_.pop_back();
        return true;
    }

    json& root_;
    const int maxDepth_;
    std::vector<json*> stack_;
    std::vector<std::string> keys_;  // per open container: the key it sits under in its parent
    std::string key_;
    bool tooDeep_ = false;
    bool duplicates_ = false;
    bool failed_ = false;
    size_t position_ = 0;
    size_t byte_ = 0;
    std::string token_;
    std::string message_;
};

// "line L, column C" of a byte offset.
std::string LineColumn(std::string_view text, size_t offset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// The offset of the first bracket nested deeper than `maxDepth`, outside strings.
size_t TooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// Walks text that parsed and warns of every key an object holds twice (the
// later value is the one read), naming both lines. At most a few are named:
// a hostile file may repeat one key a million times.
void WarnDuplicateKeys(std::string_view text, const std::string& file) {
    constexpr int kMaxNamed = 3;
    struct Frame {
        bool object = false;
        std::string place;
        bool wantKey = true;
        size_t index = 0;
        std::string key;
        std::map<std::string, size_t, std::less<>> lines;  // key -> line of its first use
    };
    std::vector<Frame> stack;
    size_t line = 1;
    int found = 0;
    auto childPlace = [&]() {
        if (stack.empty()) return std::string();
        const Frame& f = stack.back();
        return f.object ? JsonPath(f.place, f.key) : JsonPath(f.place, f.index);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            std::string str;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;  // the escaped byte, as written
                str += text[i];
            }
            if (stack.empty() || !stack.back().object || !stack.back().wantKey) continue;
            Frame& f = stack.back();
            f.wantKey = false;
            f.key = str;
            const auto [at, first] = f.lines.try_emplace(str, line);
            if (first) continue;
            if (++found <= kMaxNamed) {
                log::Warning(DataError(file, JsonPath(f.place, str),
                                       "the key is given twice, on line " + std::to_string(at->second) +
                                           " and on line " + std::to_string(line) +
                                           "; the later value is used"));
            }
        } else if (c == '{' || c == '[') {
            Frame f;
            f.object = c == '{';
            f.place = childPlace();
            stack.push_back(std::move(f));
        } else if (c == '}' || c == ']') {
            if (!stack.empty()) stack.pop_back();
        } else if (c == ',' && !stack.empty()) {
            stack.back().wantKey = true;
            ++stack.back().index;
        }
    }
    if (found > kMaxNamed) {
        log::Warning(DataError(file, "/", std::to_string(found - kMaxNamed) + " more keys given twice"));
    }
}

std::string Trimmed(std::string s, size_t max) {
    if (s.size() > max) s = s.substr(0, max - 3) + "...";
    return s;
}

std::string SizeText(size_t bytes) {
    return bytes >= (size_t{1} << 20) ? std::to_string(bytes >> 20) + " MB"
                                      : std::to_string(bytes) + " bytes";
}

std::string Figure(double v) {
    std::string s = std::to_string(v);
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

}  // namespace

std::string JsonPath(const std::string& parent, std::string_view key) {
    std::string out = parent + "/";
    for (const char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonPath(const std::string& parent, size_t index) {
    return parent + "/" + std::to_string(index);
}

std::string DataError(const std::string& file, const std::string& place, const std::string& problem) {
    static const char* hex = "0123456789abcdef";
    // Places and problems quote keys from the file, which may be huge.
    const std::string text =
        file + ": " + Trimmed(place.empty() ? "/" : place, 160) + ": " + Trimmed(problem, 400);
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[(c >> 4) & 0xf];
            out += hex[c & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

std::string DescribeJson(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return std::string("a bool ") + (v.get<bool>() ? "true" : "false");
        case json::value_t::string:
            return "a string " + Trimmed(v.dump(-1, ' ', false, json::error_handler_t::replace), 40);
        case json::value_t::array:
            return "a list of " + std::to_string(v.size());
        case json::value_t::object:
            return "an object";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number " + Trimmed(v.dump(), 40);
        default:
            return v.type_name();
    }
}

bool ReadDataFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return error = DataError(path, "/", "cannot be read (no such file)"), false;
    // A FIFO would block the game and a device has no end.
    if (!std::filesystem::is_regular_file(status))
        return error = DataError(path, "/", "cannot be read (not a regular file)"), false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = DataError(path, "/", "cannot be read"), false;
    const std::string limit = SizeText(maxBytes);
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes)
        return error = DataError(path, "/", "larger than " + limit + "; refused"), false;
    out.clear();
    // Read in pieces up to the limit: the file may grow after its size was taken.
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        out.append(buffer, static_cast<size_t>(in.gcount()));
        if (out.size() > maxBytes)
            return error = DataError(path, "/", "larger than " + limit + "; refused"), false;
    }
    if (in.bad()) return error = DataError(path, "/", "cannot be read"), false;
    return true;
}

bool ParseJson(std::string_view text, const std::string& file, json& out, std::string& error,
               const JsonLimits& limits) {
    out = json();
    if (text.size() > limits.maxBytes)
        return error = DataError(file, "/", "larger than " + SizeText(limits.maxBytes) + "; refused"), false;
    json root;
    LimitedSax sax(root, limits.maxDepth);
    bool ok = false;
    try {
        ok = json::sax_parse(text, &sax, json::input_format_t::json, true, false);
    } catch (const std::exception& e) {
        // The parser reports through the handler; this is only memory running out.
        return error = DataError(file, "/", std::string("cannot be parsed: ") + e.what()), false;
    }
    if (ok) {
        if (sax.duplicates()) WarnDuplicateKeys(text, file);
        out = std::move(root);
        return true;
    }
    if (sax.tooDeep()) {
        const size_t at = TooDeepAt(text, limits.maxDepth);
        error = DataError(file, sax.Place(),
                          "nested deeper than " + std::to_string(limits.maxDepth) + " levels (" +
                              LineColumn(text, at) + ")");
    } else if (sax.failed() && sax.byte() == 0) {
        // A number beyond a double ("1e999"): the place is known, the token just ended.
        const size_t end = std::min(sax.position(), text.size());
        const size_t start = end >= sax.token().size() ? end - sax.token().size() : 0;
        error = DataError(
            file, sax.Place(),
            "number out of range: " + Trimmed(sax.token(), 40) + " (" + LineColumn(text, start) + ")");
    } else {
        // nlohmann says "[json.exception.parse_error.101] parse error at line 1, column 11: syntax
        // error ..."; the place is given once, in front.
        std::string what = sax.message();
        const size_t cut = what.find("parse error");
        if (cut != std::string::npos) what = what.substr(cut);
        if (what.starts_with("parse error at ") && what.find(": ") != std::string::npos)
            what = what.substr(what.find(": ") + 2);
        error =
            DataError(file, LineColumn(text, sax.byte() > 0 ? sax.byte() - 1 : 0), "broken JSON: " + what);
    }
    return false;
}

bool ReadJsonFile(const std::string& path, json& out, std::string& error, const JsonLimits& limits) {
    std::string text;
    if (!ReadDataFile(path, text, error, limits.maxBytes)) return false;
    return ParseJson(text, path, out, error, limits);
}

void FailAt(const std::string& place, std::string problem) {
    throw JsonReadError{place, std::move(problem)};
}

bool ReadStrict(const json& root, const std::string& file, std::string& error,
                const std::function<void(const json&)>& read) {
    try {
        read(root);
        return true;
    } catch (const JsonReadError& e) {
        error = DataError(file, e.place, e.problem);
    } catch (const std::exception& e) {
        // A json type error or a bad_alloc: a reader's slip, but never a crash.
        error = DataError(file, "/", e.what());
    }
    return false;
}

// --- JsonSection -----------------------------------------------------------------

namespace {

constexpr float kAnyFloat = FLT_MAX;

std::string RangeText(double lo, double hi) {
    return " in " + Figure(lo) + " .. " + Figure(hi);
}

}  // namespace

float JsonNumber(const json& v, const std::string& place, float lo, float hi) {
    const bool any = lo == -kAnyFloat && hi == kAnyFloat;
    const double d = v.is_number() ? v.get<double>() : 0.0;
    if (!v.is_number() || !std::isfinite(d) || d < lo || d > hi)
        FailAt(place,
               "expected a number" + (any ? std::string() : RangeText(lo, hi)) + ", got " + DescribeJson(v));
    return static_cast<float>(d);
}

glm::vec4 JsonColour(const json& v, const std::string& place) {
    const std::string what = "expected a colour [r, g, b] with 0..1 channels, got ";
    if (!v.is_array() || v.size() < 3 || v.size() > 4) FailAt(place, what + DescribeJson(v));
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number() || !(v[i].get<double>() >= 0.0 && v[i].get<double>() <= 1.0))
            FailAt(JsonPath(place, i), what + DescribeJson(v[i]));
        c[static_cast<int>(i)] = v[i].get<float>();
    }
    return c;
}

JsonSection::JsonSection(const json& j, std::string place) : j_(j), place_(std::move(place)) {
    if (!j_.is_object()) FailAt(place_, "expected an object, got " + DescribeJson(j_));
}

const json& JsonSection::Get(const std::string& key) {
    read_.insert(key);
    auto it = j_.find(key);
    if (it == j_.end()) Fail(key, "missing");
    return *it;
}

const json* JsonSection::Find(const std::string& key) {
    read_.insert(key);
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
}

float JsonSection::Number(const std::string& key, float lo, float hi, std::optional<float> def) {
    const json* v = def ? Find(key) : &Get(key);
    return v ? JsonNumber(*v, At(key), lo, hi) : *def;
}

int JsonSection::Int(const std::string& key, int lo, int hi, std::optional<int> def) {
    const json* v = def ? Find(key) : &Get(key);
    if (!v) return *def;
    bool ok = false;
    if (v->is_number_unsigned())
        ok = hi >= 0 && v->get<json::number_unsigned_t>() <= static_cast<json::number_unsigned_t>(hi) &&
             static_cast<long long>(v->get<json::number_unsigned_t>()) >= lo;
    else if (v->is_number_integer())
        ok = v->get<json::number_integer_t>() >= lo && v->get<json::number_integer_t>() <= hi;
    if (!ok) {
        const bool any = lo == INT_MIN && hi == INT_MAX;
        Fail(key, "expected a whole number" + (any ? std::string() : RangeText(lo, hi)) + ", got " +
                      DescribeJson(*v));
    }
    return static_cast<int>(v->get<json::number_integer_t>());
}

bool JsonSection::Bool(const std::string& key, std::optional<bool> def) {
    const json* v = def ? Find(key) : &Get(key);
    if (!v) return *def;
    if (!v->is_boolean()) Fail(key, "expected true or false, got " + DescribeJson(*v));
    return v->get<bool>();
}

std::string JsonSection::String(const std::string& key, std::optional<std::string> def) {
    const json* v = def ? Find(key) : &Get(key);
    if (!v) return *def;
    if (!v->is_string() || v->get_ref<const std::string&>().empty())
        Fail(key, "expected a non-empty string, got " + DescribeJson(*v));
    return v->get<std::string>();
}

glm::vec4 JsonSection::Colour(const std::string& key, std::optional<glm::vec4> def) {
    const json* v = def ? Find(key) : &Get(key);
    return v ? JsonColour(*v, At(key)) : *def;
}

const json& JsonSection::List(const std::string& key, size_t min, size_t max, std::string_view what) {
    const json& v = Get(key);
    if (!v.is_array() || v.size() < min || v.size() > max) {
        const std::string count = max == SIZE_MAX ? "at least " + std::to_string(min)
                                                  : std::to_string(min) + " to " + std::to_string(max);
        Fail(key, "expected a list of " + count + " " + std::string(what) + ", got " + DescribeJson(v));
    }
    return v;
}

void JsonSection::Fail(std::string_view key, std::string problem) const {
    FailAt(key.empty() ? place_ : At(key), std::move(problem));
}

void JsonSection::Done() const {
    for (auto it = j_.begin(); it != j_.end(); ++it) {
        if (read_.count(it.key())) continue;
        const std::vector<std::string> known(read_.begin(), read_.end());
        Fail(it.key(), "unknown key" + DidYouMean(it.key(), known));
    }
}

}  // namespace eng
