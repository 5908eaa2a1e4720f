#include "engine/render/textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/noise.h"
#include "engine/core/parallel.h"
#include "engine/render/shapes.h"

namespace eng {
namespace {

constexpr int kSize = 128;

// Fractal noise over [0,1)² in texture space, 0..1.
float Fbm(float u, float v, int baseCells, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    int cells = baseCells;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * ValueNoise(static_cast<uint32_t>(seed + o), u * static_cast<float>(cells),
                                v * static_cast<float>(cells), cells);
        norm += amp;
        amp *= 0.5f;
        cells *= 2;
    }
    return sum / norm;
}

struct Rgba {
    float r, g, b, a = 1.0f;
};

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Scale(const Rgba& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Image Paint(const std::function<Rgba(float u, float v)>& shade) {
    Image img;
    img.width = img.height = kSize;
    img.rgba.resize(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Rgba c =
                shade((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return img;
}

// Tread blocks across the running face of the wheel mesh; 1 = rubber
// surface, 0.35 = groove, and 1 outside the tread.
float Tread(float u, float v) {
    const float across = (v - 0.5f) / (0.5f - kWheelTreadV);  // -1..1 over the tread
    if (std::abs(across) > 1.0f) return 1.0f;
    const float blocks = 20.0f;
    const float phase = u * blocks + std::abs(across) * 0.6f;  // chevrons
    const float f = phase - std::floor(phase);
    const bool groove = f < 0.28f || std::abs(across) < 0.08f;
    return groove ? 0.35f : 1.0f;
}

enum class WheelPart { Hub, Sidewall, Tread };
WheelPart PartAt(float v) {
    const float edge = std::min(v, 1.0f - v);
    return edge < kWheelTyreV ? WheelPart::Hub : edge < kWheelTreadV ? WheelPart::Sidewall : WheelPart::Tread;
}

// The clean tyre: white over hub and rim (their vertex colours show), dark
// rubber elsewhere.
Rgba Rubber(float u, float v) {
    const WheelPart part = PartAt(v);
    if (part == WheelPart::Hub) return {1, 1, 1};
    const float wear = 0.92f + 0.08f * Fbm(u, v, 8, 2, 61);
    const float k = (part == WheelPart::Tread ? 0.20f * Tread(u, v) : 0.17f) * wear;
    return {k, k, k * 1.05f};
}

Rgba Mud(float u, float v, int seed) {
    const float n = Fbm(u, v, 4, 4, seed);
    Rgba c = Mix({0.30f, 0.21f, 0.13f}, {0.46f, 0.34f, 0.22f}, n);
    if (Fbm(u, v, 16, 2, seed + 9) > 0.72f) c = Mix(c, {0.55f, 0.47f, 0.38f}, 0.5f);  // wet glints
    return c;
}

Image Make(std::string_view name) {
    if (name == "white") return Paint([](float, float) { return Rgba{1, 1, 1}; });
    if (name == "checker")
        return Paint([](float u, float v) {
            const bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 != 0;
            return odd ? Rgba{0.85f, 0.85f, 0.85f} : Rgba{1, 1, 1};
        });
    if (name == "sand")
        return Paint([](float u, float v) {
            const float ripple = 0.5f + 0.5f * std::sin((v * 10.0f + Fbm(u, v, 4, 2, 3) * 2.0f) * 6.2831853f);
            const float grain = LatticeValue(7u, static_cast<int>(u * kSize), static_cast<int>(v * kSize));
            const Rgba base =
                Mix({0.84f, 0.72f, 0.50f}, {0.93f, 0.84f, 0.63f}, ripple * 0.6f + Fbm(u, v, 4, 3, 1) * 0.4f);
            return Scale(base, 0.94f + grain * 0.08f);
        });
    if (name == "mud") return Paint([](float u, float v) { return Mud(u, v, 11); });
    if (name == "water")
        return Paint([](float u, float v) {
            const float w = Fbm(u, v, 4, 4, 21);
            const float streak =
                std::pow(1.0f - std::abs(std::sin((v * 6.0f + w * 1.5f) * 6.2831853f)), 6.0f);
            Rgba c = Mix({0.16f, 0.42f, 0.58f}, {0.26f, 0.58f, 0.72f}, w);
            c = Mix(c, {0.80f, 0.92f, 0.96f}, streak * 0.5f);
            c.a = 0.82f;
            return c;
        });
    if (name == "ice")
        return Paint([](float u, float v) {
            const float n = Fbm(u, v, 4, 4, 31);
            const float crack =
                std::min(std::abs(Fbm(u, v, 3, 3, 37) - 0.5f), std::abs(Fbm(u, v, 5, 2, 39) - 0.5f));
            Rgba c = Mix({0.74f, 0.86f, 0.94f}, {0.92f, 0.96f, 1.0f}, n);
            if (crack < 0.008f) c = Mix(c, {0.62f, 0.77f, 0.88f}, 0.6f);
            return c;
        });
    if (name == "gravel")
        return Paint([](float u, float v) {
            // Pebbles: the nearest of a jittered grid of points.
            const int cells = 16;
            float best = 9, second = 9;
            int bestId = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    const int cx = static_cast<int>(u * cells) + i, cy = static_cast<int>(v * cells) + j;
                    const int wx = (cx + cells) % cells, wy = (cy + cells) % cells;
                    const float px = (static_cast<float>(cx) + LatticeValue(41u, wx, wy)) / cells;
                    const float py = (static_cast<float>(cy) + LatticeValue(43u, wx, wy)) / cells;
                    const float d = std::hypot(px - u, py - v) * cells;
                    if (d < best) {
                        second = best;
                        best = d;
                        bestId = wx * 131 + wy;
                    } else if (d < second) {
                        second = d;
                    }
                }
            const float tone = LatticeValue(47u, bestId, 0);
            Rgba c = Mix({0.48f, 0.46f, 0.43f}, {0.70f, 0.67f, 0.62f}, tone);
            if (second - best < 0.12f) c = {0.33f, 0.31f, 0.28f};  // the dirt between stones
            return c;
        });
    if (name == "grass")
        return Paint([](float u, float v) {
            const float n = Fbm(u, v, 4, 4, 51);
            const float blade =
                LatticeValue(53u, static_cast<int>(u * kSize), static_cast<int>(v * kSize / 3));
            Rgba c = Mix({0.30f, 0.50f, 0.20f}, {0.46f, 0.66f, 0.28f}, n);
            return Scale(c, 0.9f + blade * 0.18f);
        });
    // Road surfaces of the regions: each tiles every 4 m, u across the road.
    if (name == "dirt")
        return Paint([](float u, float v) {
            const float n = Fbm(u, v, 4, 4, 91);
            const float grit = LatticeValue(93u, static_cast<int>(u * kSize), static_cast<int>(v * kSize));
            Rgba c = Mix({0.45f, 0.36f, 0.25f}, {0.60f, 0.50f, 0.36f}, n);
            if (Fbm(u, v, 12, 2, 95) > 0.7f) c = Mix(c, {0.52f, 0.50f, 0.44f}, 0.5f);  // pebbles
            return Scale(c, 0.92f + grit * 0.12f);
        });
    if (name == "mud_ruts")
        return Paint([](float u, float v) {
            // Two wheel tracks a tile, wet and dark, wandering a little along the road.
            const float wander = (Fbm(0.0f, v, 4, 2, 97) - 0.5f) * 0.08f;
            const float a = std::abs(u - 0.28f - wander), b = std::abs(u - 0.72f - wander);
            const float rut = std::clamp(1.0f - std::min(a, b) / 0.09f, 0.0f, 1.0f);
            Rgba c = Mud(u, v, 99);
            c = Mix(c, {0.20f, 0.14f, 0.09f}, rut * 0.7f);
            if (rut > 0.6f && Fbm(u, v, 16, 2, 101) > 0.6f)
                c = Mix(c, {0.50f, 0.46f, 0.40f}, 0.4f);  // standing water
            return c;
        });
    if (name == "snow_packed")
        return Paint([](float u, float v) {
            const float n = Fbm(u, v, 4, 4, 103);
            const float wander = (Fbm(0.0f, v, 4, 2, 105) - 0.5f) * 0.08f;
            const float a = std::abs(u - 0.28f - wander), b = std::abs(u - 0.72f - wander);
            const float track = std::clamp(1.0f - std::min(a, b) / 0.08f, 0.0f, 1.0f);
            Rgba c = Mix({0.84f, 0.88f, 0.93f}, {0.97f, 0.98f, 1.0f}, n);
            return Mix(c, {0.70f, 0.76f, 0.84f}, track * 0.5f);  // packed, glazed tracks
        });
    if (name == "rock")
        return Paint([](float u, float v) {
            const float n = Fbm(u, v, 3, 5, 107);
            const float crack = std::abs(Fbm(u, v, 6, 3, 109) - 0.5f);
            Rgba c = Mix({0.40f, 0.39f, 0.37f}, {0.62f, 0.60f, 0.57f}, n);
            if (crack < 0.02f) c = Scale(c, 0.6f);
            return c;
        });
    if (name == "clouds")
        return Paint([](float u, float v) {
            // Puffs of white with grey bellies on clear sky (alpha 0), tiling
            // so a layer can drift across a sheet without a seam.
            const float n = Fbm(u, v, 4, 5, 111);
            const float cover = std::clamp((n - 0.47f) * 5.0f, 0.0f, 1.0f);
            const float belly = Fbm(u, v, 8, 3, 113);
            const float k = 0.86f + 0.14f * std::clamp((n - 0.5f) * 4.0f, 0.0f, 1.0f) - belly * 0.10f;
            return Rgba{k, k, k * 1.02f, cover};
        });
    if (name == "tyre_tread")
        return Paint([](float u, float v) {
            const float t = Tread(u, v);
            return Rgba{t, t, t};
        });
    if (name == "tyre_clean") return Paint(Rubber);
    if (name == "tyre_muddy")
        return Paint([](float u, float v) {
            // Mud packs the grooves, cakes the sidewalls and splashes the hub.
            const WheelPart part = PartAt(v);
            const float groove = Tread(u, v) < 1.0f ? 0.3f : 0.0f;
            const float cover = Fbm(u, v, 6, 3, 71) + groove + (part == WheelPart::Hub ? -0.2f : 0.1f);
            const Rgba mud = Mud(u, v, 73);
            return Mix(Rubber(u, v), mud, cover > 0.5f ? 0.92f : 0.15f);
        });
    if (name == "tyre_chains")
        return Paint([](float u, float v) {
            // Steel cross links on nothing: drawn on a shell around the tyre,
            // the clear texels cut away.
            if (PartAt(v) != WheelPart::Tread) return Rgba{0, 0, 0, 0};
            const float across = (v - 0.5f) / (0.5f - kWheelTreadV);
            const float f = u * 10.0f - std::floor(u * 10.0f);
            const float cross = std::abs(f - 0.5f - across * 0.15f);
            const bool edge = std::abs(std::abs(across) - 0.9f) < 0.08f;
            if (cross > 0.06f && !edge) return Rgba{0, 0, 0, 0};
            const float shine = 0.75f + 0.25f * std::sin(u * 400.0f);
            return Rgba{0.72f * shine, 0.74f * shine, 0.78f * shine, 1.0f};
        });
    if (name.size() == 10 && name.substr(0, 9) == "body_mud_" && name[9] >= '0' && name[9] <= '3') {
        const int level = name[9] - '0';
        return Paint([level](float u, float v) {
            // Mud climbs from the bottom of the panel (v = 1) as the level rises.
            const float reach = 0.32f * static_cast<float>(level);
            const float n = Fbm(u, v, 4, 4, 81);
            const float splash = Fbm(u, v, 16, 2, 83);
            const float height = 1.0f - v;
            float a = level == 0 ? 0.0f : std::clamp((reach - height + (n - 0.5f) * 0.4f) * 6.0f, 0.0f, 1.0f);
            if (level > 0 && splash > 1.0f - 0.08f * static_cast<float>(level)) a = std::max(a, 0.85f);
            Rgba c = Mud(u, v, 85);
            c.a = a * 0.95f;
            return c;
        });
    }
    return {};
}

}  // namespace

const std::vector<std::string>& ProceduralTextureNames() {
    static const std::vector<std::string> names = {
        "white",      "checker",    "sand",       "mud",        "water",       "ice",        "gravel",
        "grass",      "tyre_tread", "tyre_clean", "tyre_muddy", "tyre_chains", "body_mud_0", "body_mud_1",
        "body_mud_2", "body_mud_3", "dirt",       "mud_ruts",   "snow_packed", "rock",       "clouds"};
    return names;
}

TextureId TextureIdOf(std::string_view name) {
    if (name.empty()) return 0;
    const auto& names = ProceduralTextureNames();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? kUnknownTexture : static_cast<TextureId>(it - names.begin() + 1);
}

namespace {

struct Made {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Image>, std::less<>> images;
};

Made& made() {
    static Made m;
    return m;
}

bool Known(std::string_view name) {
    const auto& names = ProceduralTextureNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const Image* ProceduralTexture(std::string_view name) {
    Made& m = made();
    std::lock_guard lock(m.mutex);
    if (auto it = m.images.find(name); it != m.images.end()) return it->second.get();
    if (!Known(name)) return nullptr;
    auto img = std::make_unique<Image>(Make(name));
    const Image* out = img.get();
    m.images.emplace(std::string(name), std::move(img));
    return out;
}

void MakeProceduralTextures() {
    std::vector<std::string> missing;
    {
        Made& m = made();
        std::lock_guard lock(m.mutex);
        for (const std::string& name : ProceduralTextureNames())
            if (!m.images.count(name)) missing.push_back(name);
    }
    // Each texture is a pure function of its name, so the order they are
    // painted in changes nothing.
    std::vector<Image> images(missing.size());
    ParallelFor(missing.size(), [&](size_t i) { images[i] = Make(missing[i]); });
    Made& m = made();
    std::lock_guard lock(m.mutex);
    for (size_t i = 0; i < missing.size(); ++i)
        m.images.try_emplace(missing[i], std::make_unique<Image>(std::move(images[i])));
}

}  // namespace eng
