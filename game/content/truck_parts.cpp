#include "game/content/truck_parts.h"

#include <algorithm>

#include "game/content/linkages.h"

using nlohmann::json;

namespace truck_parts {
namespace {

constexpr float kGravity = 9.81f;
const glm::vec4 kGlass{0.16f, 0.22f, 0.28f, 1.0f};
const glm::vec4 kTyre{0.09f, 0.09f, 0.10f, 1.0f};
const glm::vec4 kMud{0.30f, 0.22f, 0.13f, 1.0f};
const glm::vec4 kHeadlight{1.0f, 0.96f, 0.75f, 1.0f};
const glm::vec4 kTaillight{0.85f, 0.08f, 0.06f, 1.0f};
const glm::vec4 kSkin{0.93f, 0.75f, 0.60f, 1.0f};
const glm::vec4 kShirt{0.20f, 0.30f, 0.55f, 1.0f};

json Part(const std::string& name, const std::string& shape, const glm::vec3& size, const glm::vec3& position,
          const glm::vec4& colour, const glm::vec3& rotation = glm::vec3(0.0f)) {
    json o = Object(name, position, rotation);
    o["components"].push_back(Mesh(shape, size, colour));
    return o;
}

glm::vec4 Shade(const glm::vec4& c, float f) {
    return glm::vec4(glm::vec3(c) * f, c.w);
}

// An open cab: door panels, four pillars and a roof, so the driver shows.
void Cab(json& body, const TruckData& t, float deck, const glm::vec4& paint) {
    const float w = t.bodyWidth * 0.92f, l = t.cabLength, h = t.cabHeight, z = t.cabOffset;
    const float doors = h * 0.45f;
    body.push_back(
        Part("CabLower", "box", glm::vec3(w, doors, l), glm::vec3(0, deck + doors * 0.5f, z), paint));
    body.push_back(Part("Roof", "box", glm::vec3(w, 0.07f, l * 0.9f),
                        glm::vec3(0, deck + h - 0.035f, z - l * 0.03f), paint));
    const float post = 0.07f, postH = h - doors - 0.07f, postY = deck + doors + postH * 0.5f;
    int i = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            body.push_back(
                Part("Pillar" + std::to_string(i++), "box", glm::vec3(post, postH, post),
                     glm::vec3(sx * (w * 0.5f - post * 0.5f), postY, z + sz * (l * 0.5f - post * 0.5f)),
                     t.trimColor));
    body.push_back(Part("Windshield", "box", glm::vec3(w * 0.9f, postH, 0.03f),
                        glm::vec3(0, postY, z + l * 0.5f - post), glm::vec4(glm::vec3(kGlass), 1.0f),
                        glm::vec3(-12.0f, 0, 0)));
}

// A buggy's tube cage instead of a cab.
void Cage(json& body, const TruckData& t, float deck) {
    const float w = t.bodyWidth * 0.8f, l = t.cabLength, h = t.cabHeight, z = t.cabOffset, tube = 0.06f;
    int i = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            body.push_back(Part("Tube" + std::to_string(i++), "cylinder", glm::vec3(tube, h, tube),
                                glm::vec3(sx * w * 0.5f, deck + h * 0.5f, z + sz * l * 0.5f), t.trimColor));
    for (float sx : {-1.0f, 1.0f})
        body.push_back(Part("RoofTube" + std::to_string(i++), "box", glm::vec3(tube, tube, l),
                            glm::vec3(sx * w * 0.5f, deck + h, z), t.trimColor));
    body.push_back(
        Part("RoofBar", "box", glm::vec3(w, tube, tube), glm::vec3(0, deck + h, z + l * 0.5f), t.trimColor));
    body.push_back(Part("Seat", "box", glm::vec3(w * 0.8f, 0.3f, 0.5f), glm::vec3(0, deck + 0.15f, z - 0.2f),
                        Shade(t.trimColor, 1.5f)));
}

// Behind the cab: an open bed, a cargo box or a flat deck, by style.
void Rear(json& body, const TruckData& t, float deck, const glm::vec4& paint) {
    const float back = -t.bodyLength * 0.5f;
    const float cabBack = t.cabOffset - t.cabLength * 0.5f;
    const float len = cabBack - back - 0.05f;
    if (len <= 0.2f) return;
    const float zc = back + len * 0.5f;
    const float w = t.bodyWidth;
    if (t.style == "pickup") {
        const float h = t.bedHeight, wall = 0.06f;
        for (float sx : {-1.0f, 1.0f})
            body.push_back(Part(sx < 0 ? "BedLeft" : "BedRight", "box", glm::vec3(wall, h, len),
                                glm::vec3(sx * (w * 0.5f - wall * 0.5f), deck + h * 0.5f, zc), paint));
        body.push_back(Part("Tailgate", "box", glm::vec3(w, h, wall),
                            glm::vec3(0, deck + h * 0.5f, back + wall * 0.5f), paint));
        body.push_back(Part("BedFloor", "box", glm::vec3(w - 2 * wall, 0.04f, len),
                            glm::vec3(0, deck + 0.02f, zc), Shade(paint, 0.6f)));
    } else if (t.style == "cargo") {
        body.push_back(Part("CargoBox", "box", glm::vec3(w, t.bedHeight, len),
                            glm::vec3(0, deck + t.bedHeight * 0.5f, zc),
                            glm::mix(paint, glm::vec4(0.85f, 0.85f, 0.8f, 1.0f), 0.55f)));
    } else if (t.style == "flatbed") {
        body.push_back(Part("Deck", "box", glm::vec3(w, t.bedHeight, len),
                            glm::vec3(0, deck + t.bedHeight * 0.5f, zc), Shade(t.trimColor, 2.5f)));
        int i = 0;
        for (float sx : {-1.0f, 1.0f})
            for (float f : {0.1f, 0.5f, 0.9f})
                body.push_back(
                    Part("Stake" + std::to_string(i++), "box", glm::vec3(0.06f, 0.5f, 0.06f),
                         glm::vec3(sx * (w * 0.5f - 0.03f), deck + t.bedHeight + 0.25f, back + len * f),
                         t.trimColor));
    } else if (t.style == "suv") {
        body.push_back(Part("SpareWheel", "wheel",
                            glm::vec3(t.wheelWidth, 2 * t.wheelRadius, 2 * t.wheelRadius),
                            glm::vec3(0, deck + t.cabHeight * 0.45f, back - t.wheelWidth * 0.5f), kTyre,
                            glm::vec3(0, 90, 0)));
    }
}

}  // namespace

json Vec(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}

json Colour(const glm::vec4& c) {
    return json::array({c.x, c.y, c.z, c.w});
}

json Object(const std::string& name, const glm::vec3& position, const glm::vec3& rotation, bool active) {
    json o = {{"name", name}, {"components", json::array()}, {"children", json::array()}};
    if (position != glm::vec3(0.0f)) o["position"] = Vec(position);
    if (rotation != glm::vec3(0.0f)) o["rotation"] = Vec(rotation);
    if (!active) o["active"] = false;
    return o;
}

json Mesh(const std::string& shape, const glm::vec3& size, const glm::vec4& colour) {
    return {{"type", "MeshRenderer"}, {"mesh", shape}, {"size", Vec(size)}, {"color", Colour(colour)}};
}

json Stretched(const std::string& name, char axis, const glm::vec3& rotation, float thickness,
               const glm::vec4& colour) {
    glm::vec3 size(thickness), at(0.0f);
    const int i = axis == 'x' ? 0 : axis == 'y' ? 1 : 2;
    size[i] = kLinkageModelLength;
    at[i] = kLinkageModelLength * 0.5f;
    json o = Object(name, glm::vec3(0.0f), rotation);
    o["children"].push_back(Part("Mesh", axis == 'y' ? "cylinder" : "box", size, at, colour));
    return o;
}

json Body(const TruckData& t) {
    const glm::vec4 paint = t.palette[static_cast<size_t>(t.defaultPaint)];
    const float floor = t.groundClearance, deck = floor + t.chassisHeight;
    const float front = t.bodyLength * 0.5f;
    json body = Object("Body");
    json& p = body["children"];
    // Frame rails between the wheels, and the body's sides above them, so the
    // wheels show under the wings.
    const float rails = std::max(0.4f, t.track - t.wheelWidth - 0.12f);
    const float wing = t.chassisHeight * 0.3f;
    p.push_back(Part("Chassis", "box", glm::vec3(rails, t.chassisHeight - wing, t.bodyLength * 0.96f),
                     glm::vec3(0, floor + (t.chassisHeight - wing) * 0.5f, 0), Shade(t.trimColor, 1.2f)));
    p.push_back(Part("Sills", "box", glm::vec3(t.bodyWidth, wing, t.bodyLength),
                     glm::vec3(0, deck - wing * 0.5f, 0), paint));
    if (t.style == "buggy")
        Cage(p, t, deck);
    else
        Cab(p, t, deck, paint);
    Rear(p, t, deck, paint);
    // Bonnet ahead of the cab for everything but the cab-over cargo trucks.
    const float cabFront = t.cabOffset + t.cabLength * 0.5f;
    if (front - cabFront > 0.3f && t.style != "buggy")
        p.push_back(Part("Bonnet", "box", glm::vec3(t.bodyWidth * 0.9f, 0.18f, front - cabFront),
                         glm::vec3(0, deck + 0.09f, (front + cabFront) * 0.5f), Shade(paint, 0.9f)));
    const float bumperY = floor + 0.1f;
    p.push_back(Part("BumperFront", "box", glm::vec3(t.bodyWidth * 1.04f, 0.2f, 0.2f),
                     glm::vec3(0, bumperY, front + 0.1f), t.trimColor));
    p.push_back(Part("BumperRear", "box", glm::vec3(t.bodyWidth * 1.04f, 0.2f, 0.2f),
                     glm::vec3(0, bumperY, -front - 0.1f), t.trimColor));
    for (float sx : {-1.0f, 1.0f}) {
        const std::string side = sx < 0 ? "L" : "R";
        p.push_back(Part("Headlight" + side, "sphere", glm::vec3(0.2f, 0.2f, 0.08f),
                         glm::vec3(sx * t.bodyWidth * 0.35f, deck - 0.12f, front + 0.01f), kHeadlight));
        p.push_back(Part("Taillight" + side, "box", glm::vec3(0.18f, 0.12f, 0.04f),
                         glm::vec3(sx * t.bodyWidth * 0.4f, deck - 0.12f, -front - 0.01f), kTaillight));
    }
    return body;
}

void AddWheelVisuals(json& wheel, const TruckData& t) {
    const float d = 2.0f * t.wheelRadius, w = t.wheelWidth;
    json& k = wheel["children"];
    k.push_back(Part("Tyre", "wheel", glm::vec3(w, d, d), glm::vec3(0.0f), kTyre));
    k.push_back(Part("Hub", "cylinder", glm::vec3(d * 0.5f, w * 1.04f, d * 0.5f), glm::vec3(0.0f), t.hubColor,
                     glm::vec3(0, 0, 90)));
    json chain = Object("ChainTyre", glm::vec3(0.0f), glm::vec3(0.0f), false);
    chain["components"].push_back(Mesh("wheel", glm::vec3(w * 1.06f, d * 1.03f, d * 1.03f), glm::vec4(1.0f)));
    chain["components"].back()["texture"] = "tyre_chains";  // steel links, the rest cut away
    k.push_back(std::move(chain));
    json mud = Object("MudTyre", glm::vec3(0.0f), glm::vec3(0.0f), false);
    mud["components"].push_back(Mesh("wheel", glm::vec3(w * 1.03f, d * 1.015f, d * 1.015f), kMud));
    k.push_back(std::move(mud));
}

json DriverFigure(const std::string& handsPath) {
    json figure = Object("Figure");
    // Full right lock at time 0, straight at 0.35, full left at 0.7.
    figure["components"].push_back({{"type", "PoseAnimation"},
                                    {"clip", "Steer"},
                                    {"bone", handsPath},
                                    {"from", Vec(glm::vec3(0, 0, -90))},
                                    {"to", Vec(glm::vec3(0, 0, -90 + 180.0f / 0.7f))}});
    json& k = figure["children"];
    k.push_back(Part("Torso", "box", glm::vec3(0.36f, 0.5f, 0.24f), glm::vec3(0, 0.3f, 0), kShirt));
    json neck = Object("Neck", glm::vec3(0, 0.58f, 0));
    neck["children"].push_back(
        Part("Head", "sphere", glm::vec3(0.22f, 0.25f, 0.23f), glm::vec3(0, 0.12f, 0), kSkin));
    k.push_back(std::move(neck));
    json hands = Object("Hands", glm::vec3(0, 0.4f, 0.38f));
    hands["children"].push_back(Part("SteeringWheel", "cylinder", glm::vec3(0.36f, 0.03f, 0.36f),
                                     glm::vec3(0.0f), kTyre, glm::vec3(70, 0, 0)));
    hands["children"].push_back(
        Part("ArmL", "box", glm::vec3(0.08f, 0.08f, 0.4f), glm::vec3(-0.15f, 0, -0.18f), kShirt));
    hands["children"].push_back(
        Part("ArmR", "box", glm::vec3(0.08f, 0.08f, 0.4f), glm::vec3(0.15f, 0, -0.18f), kShirt));
    k.push_back(std::move(hands));
    return figure;
}

float RestCompression(const TruckData& t) {
    return t.mass * kGravity / (static_cast<float>(t.wheelCount()) * t.spring);
}

glm::vec3 WheelMountPosition(const TruckData& t, size_t axle, bool left) {
    // At rest the wheel centre stands one radius above the ground (y = 0 of
    // the truck); the mount sits the spring's free length minus its sag above it.
    const float y = t.wheelRadius + t.suspensionDistance - RestCompression(t);
    return glm::vec3((left ? -0.5f : 0.5f) * t.track, y, t.AxleZ(axle));
}

}  // namespace truck_parts
