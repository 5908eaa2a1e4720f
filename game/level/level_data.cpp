#include "game/level/level_data.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/data/scene_catalog.h"

namespace {

using json = nlohmann::json;

// Reads one JSON object's keys by name, noting every wrong type and every
// key it was not asked about, each with its place in the file.
class Reader {
  public:
    Reader(const json& j, std::string path, const std::string& file, std::vector<std::string>& errors)
        : j_(j), path_(std::move(path)), file_(file), errors_(errors) {
        if (!j_.is_object()) Fail(path_, "expected an object");
    }
    ~Reader() {
        if (!j_.is_object()) return;
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end())
                Fail(path_ + "/" + it.key(), "unknown key");
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const json* Get(const std::string& key, bool required = false) {
        seen_.push_back(key);
        if (!j_.is_object()) return nullptr;
        auto it = j_.find(key);
        if (it == j_.end()) {
            if (required) Fail(path_ + "/" + key, "missing");
            return nullptr;
        }
        return &*it;
    }
    void Number(const std::string& key, float& out, bool required = false) {
        if (const json* v = Get(key, required)) {
            if (v->is_number())
                out = v->get<float>();
            else
                Fail(path_ + "/" + key, "expected a number");
        }
    }
    void Bool(const std::string& key, bool& out) {
        if (const json* v = Get(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Fail(path_ + "/" + key, "expected true or false");
        }
    }
    void Int(const std::string& key, int& out) {
        if (const json* v = Get(key)) {
            if (v->is_number_integer())
                out = v->get<int>();
            else
                Fail(path_ + "/" + key, "expected a whole number");
        }
    }
    void Text(const std::string& key, std::string& out, bool required = false) {
        if (const json* v = Get(key, required)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Fail(path_ + "/" + key, "expected a string");
        }
    }
    void Colour(const std::string& key, glm::vec4& out) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_array() || (v->size() != 3 && v->size() != 4) ||
            !std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_number(); })) {
            Fail(path_ + "/" + key, "expected [r, g, b] or [r, g, b, a]");
            return;
        }
        for (size_t i = 0; i < v->size(); ++i)
            out[static_cast<int>(i)] = (*v)[i].get<float>();
    }
    void Points(const std::string& key, std::vector<glm::vec2>& out, bool required = false) {
        const json* v = Get(key, required);
        if (!v) return;
        if (!v->is_array()) {
            Fail(path_ + "/" + key, "expected a list of [a, b] pairs");
            return;
        }
        for (size_t i = 0; i < v->size(); ++i) {
            const json& p = (*v)[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                Fail(path_ + "/" + key + "/" + std::to_string(i), "expected [a, b]");
                continue;
            }
            out.emplace_back(p[0].get<float>(), p[1].get<float>());
        }
    }
    void Fail(const std::string& where, const std::string& problem) {
        errors_.push_back(file_ + ": " + (where.empty() ? "/" : where) + ": " + problem);
    }
    const std::string& path() const { return path_; }

  private:
    const json& j_;
    std::string path_;
    const std::string& file_;
    std::vector<std::string>& errors_;
    std::vector<std::string> seen_;
};

bool OneOf(const std::string& v, std::initializer_list<const char*> allowed) {
    return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return v == a; });
}

template <class T, class ReadOne>
void List(Reader& r, const std::string& key, std::vector<T>& out, const std::string& file,
          std::vector<std::string>& errors, ReadOne readOne) {
    const json* v = r.Get(key);
    if (!v) return;
    if (!v->is_array()) {
        r.Fail(r.path() + "/" + key, "expected a list");
        return;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        Reader item((*v)[i], r.path() + "/" + key + "/" + std::to_string(i), file, errors);
        T t;
        readOne(item, t);
        out.push_back(std::move(t));
    }
}

}  // namespace

bool ParseLevel(const std::string& text, const std::string& file, LevelData& out,
                std::vector<std::string>& errors) {
    const size_t before = errors.size();
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        errors.push_back(file + ": /: not valid JSON");
        return false;
    }
    LevelData level;
    {
        Reader r(j, "", file, errors);
        r.Text("name", level.name, true);
        r.Text("region", level.region);
        if (const json* t = r.Get("terrain")) {
            Reader tr(*t, "/terrain", file, errors);
            int seed = static_cast<int>(level.seed);
            tr.Int("seed", seed);
            level.seed = static_cast<uint32_t>(seed);
            tr.Number("hills", level.hills);
            tr.Number("wavelength", level.wavelength);
            tr.Number("margin", level.margin);
            tr.Number("cell", level.cell);
            if (level.wavelength <= 1.0f) tr.Fail("/terrain/wavelength", "must be more than 1");
            if (level.cell < 0.5f || level.cell > 10.0f) tr.Fail("/terrain/cell", "must be 0.5 .. 10");
            if (level.margin < 5.0f) tr.Fail("/terrain/margin", "must be at least 5");
        }
        r.Bool("open", level.open);
        r.Bool("loop", level.loop);
        r.Points("route", level.route, true);
        r.Points("elevation", level.elevation);
        r.Number("roadWidth", level.roadWidth);
        r.Number("spawn", level.spawn);
        r.Number("start", level.start);
        r.Number("finish", level.finish);
        r.Int("countdown", level.countdown);
        List(r, "patches", level.patches, file, errors, [](Reader& p, LevelPatch& patch) {
            p.Text("tag", patch.tag, true);
            p.Number("at", patch.at, true);
            p.Number("offset", patch.offset);
            p.Number("width", patch.width);
            p.Number("length", patch.length);
            if (!patch.tag.empty() &&
                !OneOf(patch.tag, {"sand", "ice", "water", "gravel", "winchenable", "towcar"}))
                p.Fail(p.path() + "/tag", "unknown surface \"" + patch.tag + "\"");
            if (patch.width <= 0.0f || patch.length <= 0.0f)
                p.Fail(p.path(), "width and length must be positive");
        });
        List(r, "props", level.props, file, errors, [](Reader& p, LevelProp& prop) {
            p.Text("kind", prop.kind, true);
            p.Number("at", prop.at, true);
            p.Number("offset", prop.offset);
            p.Number("size", prop.size);
            p.Number("length", prop.length);
            p.Number("yaw", prop.yaw);
            if (!prop.kind.empty() && !OneOf(prop.kind, {"rock", "log", "ramp", "tree", "bridge"}))
                p.Fail(p.path() + "/kind", "unknown prop \"" + prop.kind + "\"");
            if (prop.size <= 0.0f || prop.length <= 0.0f)
                p.Fail(p.path(), "size and length must be positive");
            // A deck the starter truck fits on, short enough to stay straight.
            if (prop.kind == "bridge" && (prop.size < 4.0f || prop.length < 4.0f || prop.length > 40.0f))
                p.Fail(p.path(), "a bridge needs a size (deck width) of at least 4 and a length of 4 .. 40");
        });
        if (const json* l = r.Get("look")) {
            Reader lr(*l, "/look", file, errors);
            lr.Text("groundTexture", level.look.groundTexture);
            lr.Text("roadTexture", level.look.roadTexture);
            lr.Colour("ground", level.look.ground);
            lr.Colour("road", level.look.road);
            lr.Colour("sky", level.look.sky);
            lr.Colour("horizon", level.look.horizon);
            lr.Colour("fog", level.look.fog);
            lr.Number("fogEnd", level.look.fogEnd);
        }
    }
    if (errors.size() == before) {
        // Checks of the whole, once every part read cleanly.
        auto fail = [&](const std::string& where, const std::string& problem) {
            errors.push_back(file + ": " + where + ": " + problem);
        };
        if (level.route.size() < (level.loop ? 3u : 2u))
            fail("/route", level.loop ? "a loop needs at least three points" : "needs at least two points");
        for (size_t i = 1; i < level.route.size(); ++i)
            if (glm::length(level.route[i] - level.route[i - 1]) < 0.5f)
                fail("/route/" + std::to_string(i), "too close to the point before");
        for (size_t i = 1; i < level.elevation.size(); ++i)
            if (level.elevation[i].x <= level.elevation[i - 1].x)
                fail("/elevation/" + std::to_string(i), "distances must grow");
        if (level.roadWidth < 4.0f) fail("/roadWidth", "must be at least 4");
        if (level.countdown < 0) fail("/countdown", "must not be negative");
        if (level.open) {
            for (const char* key : {"start", "finish", "countdown"})
                if (j.contains(key))
                    fail(std::string("/") + key, "an open map has no start, finish or countdown");
            if (level.margin < 40.0f) fail("/terrain/margin", "an open map needs at least 40 for its rim");
        }
        if (level.loop && errors.size() == before) {
            if (glm::length(level.route.back() - level.route.front()) < 0.5f)
                fail("/route", "a loop closes by itself: leave out the repeated first point");
            else
                level.route.push_back(level.route.front());
        }
        if (errors.size() == before && level.open) {
            if (level.spawn < 0.0f || level.spawn >= RouteLength(level))
                fail("/spawn", "must lie on the route");
        } else if (errors.size() == before) {
            const float length = RouteLength(level), finish = FinishDistance(level);
            if (level.spawn < 0.0f || level.spawn >= level.start)
                fail("/spawn", "must lie on the route before the start line");
            if (level.start >= finish) fail("/start", "must lie before the finish line");
            if (finish > length) fail("/finish", "lies beyond the route's end");
        }
    }
    if (errors.size() != before) return false;
    out = std::move(level);
    return true;
}

bool LoadLevelFile(const std::string& path, LevelData& out, std::vector<std::string>& errors) {
    std::string text;
    if (!eng::ReadTextFile(path, text)) {
        errors.push_back(path + ": /: cannot be read");
        return false;
    }
    return ParseLevel(text, path, out, errors);
}

float RouteLength(const LevelData& level) {
    float total = 0.0f;
    for (size_t i = 1; i < level.route.size(); ++i)
        total += glm::length(level.route[i] - level.route[i - 1]);
    return total;
}

namespace {

// The segment holding `distance` and how far into it, clamped to the route.
size_t Segment(const LevelData& level, float distance, float& into) {
    into = std::max(0.0f, distance);
    for (size_t i = 1; i < level.route.size(); ++i) {
        const float len = glm::length(level.route[i] - level.route[i - 1]);
        if (into <= len || i + 1 == level.route.size()) {
            into = std::min(into, len);
            return i;
        }
        into -= len;
    }
    into = 0.0f;
    return 0;
}

}  // namespace

glm::vec2 RoutePoint(const LevelData& level, float distance) {
    if (level.route.empty()) return glm::vec2(0.0f);
    float into = 0.0f;
    const size_t i = Segment(level, distance, into);
    if (i == 0) return level.route.front();
    return level.route[i - 1] + glm::normalize(level.route[i] - level.route[i - 1]) * into;
}

glm::vec2 RouteDirection(const LevelData& level, float distance) {
    float into = 0.0f;
    const size_t i = Segment(level, distance, into);
    if (i == 0) return glm::vec2(0.0f, 1.0f);
    return glm::normalize(level.route[i] - level.route[i - 1]);
}

float RouteElevation(const LevelData& level, float distance) {
    const auto& e = level.elevation;
    if (e.empty()) return 0.0f;
    if (distance <= e.front().x) return e.front().y;
    for (size_t i = 1; i < e.size(); ++i)
        if (distance <= e[i].x) {
            const float t = (distance - e[i - 1].x) / (e[i].x - e[i - 1].x);
            // Eased between the points, so a climb starts and ends without a kink.
            const float s = t * t * (3.0f - 2.0f * t);
            return e[i - 1].y + (e[i].y - e[i - 1].y) * s;
        }
    return e.back().y;
}

float FinishDistance(const LevelData& level) {
    return level.finish < 0.0f ? RouteLength(level) - 12.0f : level.finish;
}
