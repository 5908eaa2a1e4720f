#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "game/content/truck_data.h"

// Pieces of the procedural truck model: scene-file objects and the visual
// parts (low-poly shapes coloured from the truck's palette).
namespace truck_parts {

nlohmann::json Vec(const glm::vec3& v);
nlohmann::json Colour(const glm::vec4& c);
// An object with a name, a local position and rotation (Euler degrees), no
// components, no children; `active` false for parts shown only on demand.
nlohmann::json Object(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                      const glm::vec3& rotation = glm::vec3(0.0f), bool active = true);
// A MeshRenderer component.
nlohmann::json Mesh(const std::string& shape, const glm::vec3& size, const glm::vec4& colour);
// A visual part that a linkage stretches along local `axis` ('x', 'y' or 'z'):
// modelled 0.497 m long from its origin, turned by `rotation`.
nlohmann::json Stretched(const std::string& name, char axis, const glm::vec3& rotation, float thickness,
                         const glm::vec4& colour);

// Chassis, cab, bed or cargo box, bumpers and lights, in the truck's paint.
nlohmann::json Body(const TruckData& truck);
// Tyre, hub, and the hidden chained-tyre and mud meshes of one visual wheel.
void AddWheelVisuals(nlohmann::json& wheel, const TruckData& truck);
// The seated driver: torso, neck with head, hands on the wheel (`handsPath`
// is the object the "Steer" pose turns).
nlohmann::json DriverFigure(const std::string& handsPath);

// Sag of each spring under the truck's weight, shared evenly, in metres.
float RestCompression(const TruckData& truck);
// Local position of a wheel object (the top of its suspension) for axle
// `axle` and side (`left`), and the height the body rests at.
glm::vec3 WheelMountPosition(const TruckData& truck, size_t axle, bool left);

}  // namespace truck_parts
