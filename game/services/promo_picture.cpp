#include "game/services/promo_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/ui/widgets.h"

namespace {

// Coverage of a shape with a one-pixel soft edge, from its signed distance in pixels.
float Cover(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half) {
    const glm::vec2 d = glm::abs(p - centre) - half;
    return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

float Circle(glm::vec2 p, glm::vec2 centre, float r) {
    return glm::length(p - centre) - r;
}

// The picture at pixel p of a w x h card, y down.
glm::vec3 Shade(glm::vec2 p, float w, float h) {
    const float v = p.y / h;
    glm::vec3 c =
        glm::mix(glm::vec3(0.98f, 0.62f, 0.30f), glm::vec3(0.30f, 0.38f, 0.72f), std::pow(1.0f - v, 1.4f));
    const glm::vec2 sun(w * 0.72f, h * 0.36f);
    c = glm::mix(c, glm::vec3(1.0f, 0.93f, 0.70f), Cover(Circle(p, sun, h * 0.11f)));
    // Two rows of dunes, the near one darker.
    const float far = h * (0.60f + 0.05f * std::sin(p.x / w * 9.0f + 1.3f));
    c = glm::mix(c, glm::vec3(0.80f, 0.45f, 0.28f), Cover(far - p.y));
    const float near = h * (0.70f + 0.06f * std::sin(p.x / w * 5.0f + 0.4f));
    c = glm::mix(c, glm::vec3(0.55f, 0.28f, 0.18f), Cover(near - p.y));
    // The truck on the near crest: body, cab, window, two wheels.
    const float ground = h * (0.70f + 0.06f * std::sin(0.34f * 5.0f + 0.4f));
    const glm::vec2 at(w * 0.34f, ground - h * 0.085f);
    const glm::vec3 paint(0.95f, 0.78f, 0.15f), tyre(0.08f, 0.07f, 0.07f);
    c = glm::mix(c, paint, Cover(Box(p, at, glm::vec2(w * 0.11f, h * 0.04f)) - 3.0f));
    c = glm::mix(
        c, paint,
        Cover(Box(p, at + glm::vec2(w * 0.03f, -h * 0.07f), glm::vec2(w * 0.05f, h * 0.04f)) - 3.0f));
    c = glm::mix(c, glm::vec3(0.35f, 0.55f, 0.75f),
                 Cover(Box(p, at + glm::vec2(w * 0.045f, -h * 0.075f), glm::vec2(w * 0.025f, h * 0.022f))));
    for (const float dx : {-0.07f, 0.075f}) {
        const glm::vec2 hub = at + glm::vec2(w * dx, h * 0.05f);
        c = glm::mix(c, tyre, Cover(Circle(p, hub, h * 0.055f)));
        c = glm::mix(c, glm::vec3(0.7f), Cover(Circle(p, hub, h * 0.02f)));
    }
    return c;
}

}  // namespace

void PromoPicture::Awake() {
    auto* texture = gameObject().GetComponent<eng::UITexture>();
    if (!texture || width <= 0 || height <= 0 || width > 2048 || height > 2048) return;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const glm::vec3 c =
                Shade(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), w, h);
            uint8_t* out =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            for (int i = 0; i < 3; ++i)
                out[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
            out[3] = 255;
        }
    texture->SetPixels(width, height, std::move(rgba));
}

void PromoPicture::Register(eng::Registry& registry) {
    registry.Register<PromoPicture>("PromoPicture")
        .Field("width", &PromoPicture::width)
        .Field("height", &PromoPicture::height);
}
