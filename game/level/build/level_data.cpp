#include "game/level/build/level_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/data/json_reader.h"
#include "game/content/surfaces.h"

namespace {

using json = nlohmann::json;

using eng::JsonSection;

bool OneOf(const std::string& v, std::initializer_list<const char*> allowed) {
    return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return v == a; });
}

// Ranges wide enough for any level a person would build, narrow enough that
// a slip (a margin of 1e30) cannot make the builder allocate the world.
constexpr float kWorld = 1.0e5f;  // metres of route, or along it

// [a, b] pairs; with `required` the key must be there.
void Points(JsonSection& s, const std::string& key, std::vector<glm::vec2>& out, float aLo, float aHi,
            float bLo, float bHi, bool required) {
    if (!required && !s.Has(key)) {
        s.Find(key);
        return;
    }
    const json& v = s.List(key, 0, SIZE_MAX, "[a, b] pairs");
    for (size_t i = 0; i < v.size(); ++i) {
        const json& p = v[i];
        const std::string at = eng::JsonPath(s.At(key), i);
        if (!p.is_array() || p.size() != 2) eng::FailAt(at, "expected [a, b], got " + eng::DescribeJson(p));
        out.emplace_back(eng::JsonNumber(p[0], eng::JsonPath(at, size_t{0}), aLo, aHi),
                         eng::JsonNumber(p[1], eng::JsonPath(at, size_t{1}), bLo, bHi));
    }
}

template <class T, class ReadOne>
void Items(JsonSection& s, const std::string& key, std::vector<T>& out, ReadOne readOne) {
    if (!s.Has(key)) {
        s.Find(key);
        return;
    }
    const json& v = s.List(key);
    for (size_t i = 0; i < v.size(); ++i) {
        JsonSection item(v[i], eng::JsonPath(s.At(key), i));
        T t;
        readOne(item, t);
        item.Done();
        out.push_back(std::move(t));
    }
}

void Read(const json& j, LevelData& level) {
    JsonSection r(j, "");
    level.name = r.String("name");
    level.region = r.String("region", level.region);
    if (const json* t = r.Find("terrain")) {
        JsonSection tr(*t, "/terrain");
        level.seed = static_cast<uint32_t>(tr.Int("seed", 0, INT_MAX, static_cast<int>(level.seed)));
        level.hills = tr.Number("hills", 0.0f, 200.0f, level.hills);
        level.wavelength = tr.Number("wavelength", -kWorld, kWorld, level.wavelength);
        level.margin = tr.Number("margin", -kWorld, 1000.0f, level.margin);
        level.cell = tr.Number("cell", -kWorld, kWorld, level.cell);
        tr.Done();
        if (level.wavelength <= 1.0f) tr.Fail("wavelength", "must be more than 1");
        if (level.cell < 0.5f || level.cell > 10.0f) tr.Fail("cell", "must be 0.5 .. 10");
        if (level.margin < 5.0f) tr.Fail("margin", "must be at least 5");
    }
    level.open = r.Bool("open", level.open);
    level.loop = r.Bool("loop", level.loop);
    Points(r, "route", level.route, -kWorld, kWorld, -kWorld, kWorld, true);
    Points(r, "elevation", level.elevation, -kWorld, 10 * kWorld, -1000.0f, 1000.0f, false);
    level.roadWidth = r.Number("roadWidth", -kWorld, 1000.0f, level.roadWidth);
    level.spawn = r.Number("spawn", -10 * kWorld, 10 * kWorld, level.spawn);
    level.start = r.Number("start", -10 * kWorld, 10 * kWorld, level.start);
    level.finish = r.Number("finish", -10 * kWorld, 10 * kWorld, level.finish);
    level.countdown = r.Int("countdown", INT_MIN, 24 * 3600, level.countdown);
    ReadRaceCourse(r, level.race);
    ReadWinchBanks(r, level.winch);
    ReadTrailers(r, level.trailers);
    ReadTows(r, level.tows);
    Items(r, "patches", level.patches, [](JsonSection& p, LevelPatch& patch) {
        patch.tag = p.String("tag");
        patch.at = p.Number("at", -10 * kWorld, 10 * kWorld);
        patch.offset = p.Number("offset", -kWorld, kWorld, patch.offset);
        patch.width = p.Number("width", -kWorld, 1000.0f, patch.width);
        patch.length = p.Number("length", -kWorld, 1000.0f, patch.length);
        if (!FindSurface(patch.tag)) p.Fail("tag", "unknown surface \"" + patch.tag + "\"");
        if (patch.width <= 0.0f || patch.length <= 0.0f) p.Fail("", "width and length must be positive");
    });
    Items(r, "props", level.props, [](JsonSection& p, LevelProp& prop) {
        prop.kind = p.String("kind");
        prop.at = p.Number("at", -10 * kWorld, 10 * kWorld);
        prop.offset = p.Number("offset", -kWorld, kWorld, prop.offset);
        prop.size = p.Number("size", -kWorld, 100.0f, prop.size);
        prop.length = p.Number("length", -kWorld, 1000.0f, prop.length);
        prop.yaw = p.Number("yaw", -3600.0f, 3600.0f, prop.yaw);
        if (!OneOf(prop.kind, {"rock", "log", "ramp", "tree", "bridge"}))
            p.Fail("kind", "unknown prop \"" + prop.kind + "\"");
        if (prop.size <= 0.0f || prop.length <= 0.0f) p.Fail("", "size and length must be positive");
        // A deck the starter truck fits on, short enough to stay straight.
        if (prop.kind == "bridge" && (prop.size < 4.0f || prop.length < 4.0f || prop.length > 40.0f))
            p.Fail("", "a bridge needs a size (deck width) of at least 4 and a length of 4 .. 40");
    });
    if (const json* l = r.Find("look")) {
        JsonSection lr(*l, "/look");
        LevelLook& look = level.look;
        look.groundTexture = lr.String("groundTexture", look.groundTexture);
        look.roadTexture = lr.String("roadTexture", look.roadTexture);
        look.ground = lr.Colour("ground", look.ground);
        look.road = lr.Colour("road", look.road);
        look.sky = lr.Colour("sky", look.sky);
        look.horizon = lr.Colour("horizon", look.horizon);
        look.fog = lr.Colour("fog", look.fog);
        look.fogEnd = lr.Number("fogEnd", 1.0f, 10 * kWorld, look.fogEnd);
        lr.Done();
    }
    r.Done();

    // Checks of the whole, once every part read cleanly.
    if (level.route.size() < (level.loop ? 3u : 2u))
        eng::FailAt("/route",
                    level.loop ? "a loop needs at least three points" : "needs at least two points");
    for (size_t i = 1; i < level.route.size(); ++i)
        if (glm::length(level.route[i] - level.route[i - 1]) < 0.5f)
            eng::FailAt(eng::JsonPath("/route", i), "too close to the point before");
    for (size_t i = 1; i < level.elevation.size(); ++i)
        if (level.elevation[i].x <= level.elevation[i - 1].x)
            eng::FailAt(eng::JsonPath("/elevation", i), "distances must grow");
    if (level.roadWidth < 4.0f) r.Fail("roadWidth", "must be at least 4");
    if (level.countdown < 0) r.Fail("countdown", "must not be negative");
    if (level.open) {
        for (const char* key : {"start", "finish", "countdown"})
            if (j.contains(key)) r.Fail(key, "an open map has no start, finish or countdown");
        if (level.margin < 40.0f) eng::FailAt("/terrain/margin", "an open map needs at least 40 for its rim");
    }
    if (level.loop) {
        if (glm::length(level.route.back() - level.route.front()) < 0.5f)
            r.Fail("route", "a loop closes by itself: leave out the repeated first point");
        level.route.push_back(level.route.front());
    }
    if (level.open) {
        if (level.spawn < 0.0f || level.spawn >= RouteLength(level)) r.Fail("spawn", "must lie on the route");
    } else {
        const float length = RouteLength(level), finish = FinishDistance(level);
        if (level.spawn < 0.0f || level.spawn >= level.start)
            r.Fail("spawn", "must lie on the route before the start line");
        if (level.start >= finish) r.Fail("start", "must lie before the finish line");
        if (finish > length) r.Fail("finish", "lies beyond the route's end");
    }
}

}  // namespace

bool ParseLevel(const std::string& text, const std::string& file, LevelData& out,
                std::vector<std::string>& errors) {
    json j;
    std::string error;
    LevelData level;
    if (!eng::ParseJson(text, file, j, error) ||
        !eng::ReadStrict(j, file, error, [&](const json& root) { Read(root, level); })) {
        errors.push_back(error);
        return false;
    }
    out = std::move(level);
    return true;
}

bool LoadLevelFile(const std::string& path, LevelData& out, std::vector<std::string>& errors) {
    std::string text, error;
    if (!eng::ReadDataFile(path, text, error)) {
        errors.push_back(error);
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
