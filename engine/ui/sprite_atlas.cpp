#include "engine/ui/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/parallel.h"
#include "engine/ui/font.h"

namespace eng {
namespace {

using glm::vec2;
using glm::vec3;
using Sdf = std::function<float(vec2)>;  // distance in pixels from the cell centre, y up; < 0 inside

constexpr float kPi = 3.14159265358979f;

float Circle(vec2 p, float r) {
    return glm::length(p) - r;
}
float Box(vec2 p, vec2 half) {
    const vec2 d = glm::abs(p) - half;
    return glm::length(glm::max(d, vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}
float RoundBox(vec2 p, vec2 half, float r) {
    return Box(p, half - vec2(r)) - r;
}
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
float Polygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
float Union(float a, float b) {
    return std::min(a, b);
}
float Cut(float a, float b) {
    return std::max(a, -b);
}
std::vector<vec2> Star(float outer, float inner, float turn = 0.0f) {
    std::vector<vec2> v;
    for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2 + turn + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 ? inner : outer;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}
vec2 Rotate(vec2 p, float a) {
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

// One cell of the atlas being painted: layers composite over each other.
class Cell {
  public:
    Cell(int w, int h) : w_(w), h_(h), rgba_(static_cast<size_t>(w * h) * 4, 0.0f) {}

    // `shade(p)` gives the colour at a point (gradients); alpha from the field.
    void Fill(const Sdf& sdf, const std::function<vec3(vec2)>& shade, float opacity = 1.0f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const vec2 p(x + 0.5f - w_ * 0.5f, h_ * 0.5f - (y + 0.5f));
                const float a = std::clamp(0.5f - sdf(p), 0.0f, 1.0f) * opacity;
                if (a <= 0.0f) continue;
                Over(x, y, shade(p), a);
            }
    }
    void Fill(const Sdf& sdf, vec3 color, float opacity = 1.0f) {
        Fill(
            sdf, [color](vec2) { return color; }, opacity);
    }
    // A glyph's coverage, centred on the cell.
    void Glyph(const Font::Bitmap& g, vec3 color, vec2 offset) {
        const int ox = static_cast<int>(std::round(w_ * 0.5f - g.width * 0.5f + offset.x));
        const int oy = static_cast<int>(std::round(h_ * 0.5f - g.height * 0.5f - offset.y));
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const int cx = ox + x, cy = oy + y;
                if (cx < 0 || cy < 0 || cx >= w_ || cy >= h_) continue;
                const float a = g.pixels[static_cast<size_t>(y * g.width + x)] / 255.0f;
                if (a > 0.0f) Over(cx, cy, color, a);
            }
    }
    void CopyTo(std::vector<uint8_t>& out, int stride, int atX, int atY) const {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float* s = &rgba_[static_cast<size_t>((y * w_ + x) * 4)];
                uint8_t* d = &out[static_cast<size_t>(((atY + y) * stride + atX + x) * 4)];
                // Stored straight (not premultiplied); the canvas multiplies by alpha.
                const float a = s[3];
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<uint8_t>(
                        std::lround(std::clamp(a > 0 ? s[c] / a : 0.0f, 0.0f, 1.0f) * 255));
                d[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
            }
    }
    int w() const { return w_; }
    int h() const { return h_; }

  private:
    void Over(int x, int y, vec3 c, float a) {
        float* d = &rgba_[static_cast<size_t>((y * w_ + x) * 4)];  // premultiplied while painting
        for (int k = 0; k < 3; ++k)
            d[k] = c[k] * a + d[k] * (1 - a);
        d[3] = a + d[3] * (1 - a);
    }
    int w_, h_;
    std::vector<float> rgba_;
};

vec3 Grey(float v) {
    return vec3(v);
}
// Light from above: a gentle top-to-bottom gradient over a height.
std::function<vec3(vec2)> Lit(float top, float bottom, float half) {
    return [=](vec2 p) {
        const float t = std::clamp(0.5f - p.y / (2 * half), 0.0f, 1.0f);
        return Grey(top + (bottom - top) * t);
    };
}

struct Entry {
    std::string name;
    int w, h, border;
    std::function<void(Cell&)> paint;
};

std::vector<Entry> Catalogue(const Font* bold) {
    std::vector<Entry> e;
    // --- frames: nine-sliced, white, tinted by the widget -----------------------
    e.push_back(
        {"button", 128, 128, 40, [](Cell& c) {
             c.Fill([](vec2 p) { return RoundBox(p, {62, 62}, 34); }, Grey(0.55f));
             c.Fill([](vec2 p) { return RoundBox(p - vec2(0, 2), {58, 58}, 30); }, Lit(1.0f, 0.82f, 60));
         }});
    e.push_back({"panel", 96, 96, 30, [](Cell& c) {
                     c.Fill([](vec2 p) { return RoundBox(p, {46, 46}, 26); }, Grey(1));
                 }});
    e.push_back({"frame", 96, 96, 30, [](Cell& c) {
                     c.Fill([](vec2 p) { return std::fabs(RoundBox(p, {43, 43}, 24)) - 3.0f; }, Grey(1));
                 }});
    e.push_back({"pill", 64, 64, 31, [](Cell& c) {
                     c.Fill([](vec2 p) { return RoundBox(p, {31, 31}, 31); }, Grey(1));
                 }});
    e.push_back(
        {"circle", 128, 128, 0, [](Cell& c) { c.Fill([](vec2 p) { return Circle(p, 62); }, Grey(1)); }});
    e.push_back({"ring", 128, 128, 0,
                 [](Cell& c) { c.Fill([](vec2 p) { return std::fabs(Circle(p, 56)) - 6; }, Grey(1)); }});
    e.push_back(
        {"shadow", 64, 64, 31, [](Cell& c) {
             c.Fill([](vec2 p) { return RoundBox(p, {31, 31}, 31); }, [](vec2) { return Grey(0); }, 1.0f);
         }});

    // --- pedals: a ribbed plate; the pressed one sits lower and darker -----------
    auto pedal = [](float dark, float sink) {
        return [=](Cell& c) {
            const vec2 half(c.w() * 0.5f - 4, c.h() * 0.5f - 4);
            c.Fill([=](vec2 p) { return RoundBox(p + vec2(0, sink), half, 18); }, Grey(0.35f * dark));
            c.Fill([=](vec2 p) { return RoundBox(p + vec2(0, sink - 3), half - vec2(5), 14); },
                   Lit(0.95f * dark, 0.75f * dark, half.y));
            for (int i = -2; i <= 2; ++i) {
                const float y = static_cast<float>(i) * half.y * 0.32f - sink;
                c.Fill(
                    [=](vec2 p) {
                        return Segment(p, {-half.x * 0.6f, y}, {half.x * 0.6f, y}, 4.5f);
                    },
                    Grey(0.45f * dark));
            }
        };
    };
    e.push_back({"gas", 96, 176, 0, pedal(1.0f, 0)});
    e.push_back({"gas_pressed", 96, 176, 0, pedal(0.78f, 4)});
    e.push_back({"brake", 160, 128, 0, pedal(1.0f, 0)});
    e.push_back({"brake_pressed", 160, 128, 0, pedal(0.78f, 4)});

    // --- arrows -----------------------------------------------------------------
    auto arrow = [](float angle) {
        return [=](Cell& c) {
            const std::vector<vec2> tri = {{38, 0}, {-26, 44}, {-26, -44}};
            c.Fill([=](vec2 p) { return Polygon(Rotate(p, -angle), tri) - 8; }, Lit(1.0f, 0.85f, 52));
        };
    };
    e.push_back({"arrow_right", 128, 128, 0, arrow(0)});
    e.push_back({"arrow_up", 128, 128, 0, arrow(kPi / 2)});
    e.push_back({"arrow_left", 128, 128, 0, arrow(kPi)});
    e.push_back({"arrow_down", 128, 128, 0, arrow(-kPi / 2)});
    e.push_back(
        {"chevron_left", 128, 128, 0, [](Cell& c) {
             c.Fill(
                 [](vec2 p) {
                     return Union(Segment(p, {16, 40}, {-20, 0}, 9), Segment(p, {-20, 0}, {16, -40}, 9));
                 },
                 Grey(1));
         }});
    e.push_back(
        {"chevron_right", 128, 128, 0, [](Cell& c) {
             c.Fill(
                 [](vec2 p) {
                     return Union(Segment(p, {-16, 40}, {20, 0}, 9), Segment(p, {20, 0}, {-16, -40}, 9));
                 },
                 Grey(1));
         }});

    // --- badges and rewards ---------------------------------------------------
    e.push_back(
        {"lock", 128, 128, 0, [](Cell& c) {
             c.Fill(
                 [](vec2 p) {
                     return Cut(std::fabs(Circle(p - vec2(0, 14), 26)) - 8, Box(p - vec2(0, -10), {60, 24}));
                 },
                 Grey(0.8f));
             c.Fill([](vec2 p) { return Segment(p, {-26, 14}, {-26, 0}, 8); }, Grey(0.8f));
             c.Fill([](vec2 p) { return Segment(p, {26, 14}, {26, 0}, 8); }, Grey(0.8f));
             c.Fill(
                 [](vec2 p) {
                     const float body = RoundBox(p - vec2(0, -26), {44, 34}, 10);
                     const float hole = Union(Circle(p - vec2(0, -20), 9), Box(p - vec2(0, -34), {4, 12}));
                     return Cut(body, hole);
                 },
                 Lit(1.0f, 0.8f, 34));
         }});
    e.push_back({"video", 128, 128, 0, [](Cell& c) {
                     c.Fill([](vec2 p) { return RoundBox(p, {60, 44}, 16); }, vec3(0.90f, 0.22f, 0.20f));
                     c.Fill([](vec2 p) { return Polygon(p, {{24, 0}, {-14, 24}, {-14, -24}}) - 3; }, Grey(1));
                 }});
    e.push_back({"coin", 128, 128, 0, [](Cell& c) {
                     c.Fill([](vec2 p) { return Circle(p, 60); }, vec3(0.80f, 0.52f, 0.08f));
                     c.Fill([](vec2 p) { return Circle(p - vec2(0, 2), 54); },
                            [](vec2 p) {
                                const float t = std::clamp(0.5f - p.y / 110, 0.0f, 1.0f);
                                return glm::mix(vec3(1.0f, 0.88f, 0.35f), vec3(0.96f, 0.68f, 0.12f), t);
                            });
                     c.Fill([](vec2 p) { return std::fabs(Circle(p - vec2(0, 2), 42)) - 3; },
                            vec3(0.85f, 0.58f, 0.10f));
                     const auto star = Star(26, 11);
                     c.Fill([star](vec2 p) { return Polygon(p - vec2(0, 2), star) - 1; },
                            vec3(0.86f, 0.56f, 0.08f));
                 }});
    e.push_back({"star", 128, 128, 0, [](Cell& c) {
                     const auto outer = Star(62, 27), inner = Star(50, 21);
                     c.Fill([outer](vec2 p) { return Polygon(p - vec2(0, -4), outer) - 2; },
                            vec3(0.86f, 0.55f, 0.06f));
                     c.Fill([inner](vec2 p) { return Polygon(p - vec2(0, -4), inner); },
                            [](vec2 p) {
                                const float t = std::clamp(0.5f - p.y / 110, 0.0f, 1.0f);
                                return glm::mix(vec3(1.0f, 0.90f, 0.40f), vec3(1.0f, 0.70f, 0.15f), t);
                            });
                 }});
    e.push_back({"star_empty", 128, 128, 0, [](Cell& c) {
                     const auto outer = Star(60, 26);
                     c.Fill([outer](vec2 p) { return std::fabs(Polygon(p - vec2(0, -4), outer)) - 4; },
                            Grey(1));
                 }});
    auto gear = [bold](uint32_t letter, vec3 ring) {
        return [=](Cell& c) {
            c.Fill([](vec2 p) { return Circle(p, 62); }, Grey(0.12f));
            c.Fill([](vec2 p) { return std::fabs(Circle(p, 54)) - 5; }, ring);
            if (bold && bold->loaded()) c.Glyph(bold->Rasterize(letter, 84), Grey(1), {0, 0});
        };
    };
    e.push_back({"gear_d", 128, 128, 0, gear('D', vec3(0.30f, 0.85f, 0.40f))});
    e.push_back({"gear_r", 128, 128, 0, gear('R', vec3(0.95f, 0.35f, 0.30f))});

    // --- the steering wheel: rim, three spokes, hub ------------------------------
    e.push_back({"steering_wheel", 256, 256, 0, [](Cell& c) {
                     auto wheel = [](vec2 p) {
                         float d = std::fabs(Circle(p, 108)) - 16;
                         d = Union(d, Segment(p, {-100, 8}, {100, 8}, 13));
                         d = Union(d, Segment(p, {0, 0}, {0, -100}, 13));
                         return Union(d, Circle(p, 34));
                     };
                     c.Fill([wheel](vec2 p) { return wheel(p) - 3; }, Grey(0.10f));
                     c.Fill(wheel, Lit(0.42f, 0.22f, 120));
                     c.Fill([](vec2 p) { return std::fabs(Circle(p, 108)) - 5; }, Grey(0.55f), 0.6f);
                     c.Fill([](vec2 p) { return Circle(p, 22); }, Grey(0.75f));
                     c.Fill(
                         [](vec2 p) {
                             return RoundBox(p - vec2(0, 112), {10, 10}, 3);
                         },
                         vec3(0.95f, 0.60f, 0.12f));
                 }});

    // --- icons (white, tinted) ------------------------------------------------
    auto icon = [](std::function<float(vec2)> sdf) { return [sdf](Cell& c) { c.Fill(sdf, Grey(1)); }; };
    e.push_back({"icon_home", 128, 128, 0, icon([](vec2 p) {
                     const float roof = Polygon(p, {{0, 50}, {-52, 4}, {52, 4}});
                     const float body = Box(p - vec2(0, -22), {36, 30});
                     return Cut(Union(roof, body), Box(p - vec2(0, -34), {11, 20}));
                 })});
    e.push_back({"icon_restart", 128, 128, 0, icon([](vec2 p) {
                     const float a = std::atan2(p.y, p.x);
                     float ring = std::fabs(Circle(p, 38)) - 8;
                     if (a > 0.35f && a < 1.35f)
                         ring = std::max(ring, 4.0f);  // the gap the arrow points into
                     const float head = Polygon(p, {{44, 58}, {44, 20}, {8, 40}});
                     return Union(ring, head);
                 })});
    e.push_back(
        {"icon_pause", 128, 128, 0, icon([](vec2 p) {
             return Union(RoundBox(p - vec2(-20, 0), {11, 42}, 4), RoundBox(p - vec2(20, 0), {11, 42}, 4));
         })});
    e.push_back({"icon_play", 128, 128, 0, icon([](vec2 p) {
                     return Polygon(p, {{42, 0}, {-28, 44}, {-28, -44}}) - 5;
                 })});
    e.push_back({"icon_settings", 128, 128, 0, icon([](vec2 p) {
                     const float a = std::atan2(p.y, p.x);
                     const float teeth = 44 + 9 * std::clamp(std::cos(a * 8) * 2.5f, -1.0f, 1.0f);
                     return Cut(glm::length(p) - teeth, Circle(p, 17));
                 })});
    e.push_back({"icon_close", 128, 128, 0, icon([](vec2 p) {
                     return Union(Segment(p, {-36, -36}, {36, 36}, 10), Segment(p, {-36, 36}, {36, -36}, 10));
                 })});
    e.push_back({"icon_check", 128, 128, 0, icon([](vec2 p) {
                     return Union(Segment(p, {-40, 2}, {-12, -28}, 10), Segment(p, {-12, -28}, {42, 32}, 10));
                 })});
    e.push_back({"icon_music", 128, 128, 0, icon([](vec2 p) {
                     float d = Circle(p - vec2(-24, -34), 16);
                     d = Union(d, Circle(p - vec2(28, -24), 16));
                     d = Union(d, Box(p - vec2(-10, 6), {5, 40}));
                     d = Union(d, Box(p - vec2(42, 16), {5, 40}));
                     return Union(d, Polygon(p, {{-15, 46}, {47, 58}, {47, 38}, {-15, 26}}));
                 })});
    e.push_back({"icon_sound", 128, 128, 0, icon([](vec2 p) {
                     float d = Polygon(p, {{-44, 16}, {-22, 16}, {4, 40}, {4, -40}, {-22, -16}, {-44, -16}});
                     const float a = std::atan2(p.y, p.x);
                     if (std::fabs(a) < 0.8f && p.x > 0) {
                         d = Union(d, std::fabs(Circle(p - vec2(6, 0), 24)) - 5);
                         d = Union(d, std::fabs(Circle(p - vec2(6, 0), 44)) - 5);
                     }
                     return d;
                 })});
    e.push_back({"icon_camera", 128, 128, 0, icon([](vec2 p) {
                     const float body = Union(RoundBox(p - vec2(0, -6), {52, 34}, 10),
                                              RoundBox(p - vec2(-14, 30), {18, 10}, 4));
                     return Union(Cut(body, Circle(p - vec2(0, -6), 24)), Circle(p - vec2(0, -6), 14));
                 })});
    e.push_back({"icon_cart", 128, 128, 0, icon([](vec2 p) {
                     float d = Polygon(p, {{-36, 26}, {50, 26}, {38, -14}, {-26, -14}});
                     d = Union(d, Segment(p, {-36, 26}, {-48, 46}, 6));
                     d = Union(d, Circle(p - vec2(-18, -36), 10));
                     return Union(d, Circle(p - vec2(30, -36), 10));
                 })});
    e.push_back({"icon_plus", 128, 128, 0, icon([](vec2 p) {
                     return Union(Segment(p, {-38, 0}, {38, 0}, 10), Segment(p, {0, -38}, {0, 38}, 10));
                 })});
    e.push_back({"icon_minus", 128, 128, 0, icon([](vec2 p) { return Segment(p, {-38, 0}, {38, 0}, 10); })});
    e.push_back({"icon_wrench", 128, 128, 0, icon([](vec2 p) {
                     const vec2 q = Rotate(p, -kPi / 4);
                     const float head = Cut(Circle(q - vec2(0, 30), 26), Box(q - vec2(0, 48), {9, 22}));
                     return Union(head, Segment(q, {0, 10}, {0, -48}, 10));
                 })});
    e.push_back({"icon_winch", 128, 128, 0, icon([](vec2 p) {
                     float d = std::fabs(Circle(p - vec2(0, 18), 30)) - 8;
                     d = Union(d, Segment(p, {0, -12}, {0, -44}, 7));
                     return Union(d, std::fabs(Circle(p - vec2(14, -44), 14)) - 6);
                 })});
    // Set the truck upright: a wheel on the ground with an arrow rising from it.
    e.push_back({"icon_upright", 128, 128, 0, icon([](vec2 p) {
                     float d = std::fabs(Circle(p - vec2(0, -26), 26)) - 7;
                     d = Union(d, Circle(p - vec2(0, -26), 8));
                     d = Union(d, Box(p - vec2(0, -58), {50, 4}));
                     d = Union(d, Segment(p, {0, 8}, {0, 36}, 7));
                     return Union(d, Polygon(p, {{0, 60}, {-22, 32}, {22, 32}}));
                 })});
    e.push_back({"icon_cloud", 128, 128, 0, icon([](vec2 p) {
                     float d = Circle(p - vec2(-26, -8), 24);
                     d = Union(d, Circle(p - vec2(8, 10), 32));
                     d = Union(d, Circle(p - vec2(36, -10), 20));
                     return Union(d, RoundBox(p - vec2(4, -20), {46, 14}, 8));
                 })});
    return e;
}

}  // namespace

void SpriteAtlas::Build(const Font* bold) {
    width_ = 1024;
    sprites_.clear();
    const std::vector<Entry> entries = Catalogue(bold);
    // Shelf packing in catalogue order, two clear pixels round each sprite so
    // neighbours never bleed in when sampled with filtering.
    constexpr int kPad = 2;
    struct Placed {
        const Entry* e;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = kPad, y = kPad, shelf = 0;
    for (const Entry& en : entries) {
        if (x + en.w + kPad > width_) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        placed.push_back({&en, x, y});
        x += en.w + kPad;
        shelf = std::max(shelf, en.h);
    }
    height_ = 1;
    while (height_ < y + shelf + kPad)
        height_ *= 2;
    pixels_.assign(static_cast<size_t>(width_ * height_) * 4, 0);
    // A white block at the origin corner for untextured quads drawn with the atlas.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            std::fill_n(&pixels_[static_cast<size_t>((j * width_ + i) * 4)], 4, 255);
    // The cells are painted apart (each reads only its own entry and the
    // font), then copied in catalogue order.
    std::vector<Cell> cells;
    cells.reserve(placed.size());
    for (const Placed& p : placed)
        cells.emplace_back(p.e->w, p.e->h);
    ParallelFor(placed.size(), [&](size_t i) { placed[i].e->paint(cells[i]); });
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        cells[i].CopyTo(pixels_, width_, p.x, p.y);
        sprites_[p.e->name] = Sprite{p.x, p.y, p.e->w, p.e->h, p.e->border};
    }
}

const SpriteAtlas::Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, s] : sprites_)
        out.push_back(name);
    return out;
}

glm::vec4 SpriteAtlas::Uv(int x, int y, int w, int h) const {
    const float W = static_cast<float>(width_), H = static_cast<float>(height_);
    return {x / W, y / H, (x + w) / W, (y + h) / H};
}

}  // namespace eng
