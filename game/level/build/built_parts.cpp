#include "game/level/build/built_parts.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/physics/shape_colliders.h"
#include "engine/physics/wheel_collider.h"
#include "game/content/static_props.h"

namespace built_parts {

eng::GameObject& Part(eng::World& world, eng::GameObject* parent, const std::string& name,
                      const glm::vec3& at) {
    eng::ObjectRef o = world.CreateObject(name, parent);
    o->transform().localPosition = at;
    return *o;
}

eng::BoxCollider& Box(eng::GameObject& o, const glm::vec3& size, const glm::vec3& centre, bool trigger) {
    auto c = std::make_shared<eng::BoxCollider>();
    c->size = size;
    c->center = centre;
    c->isTrigger = trigger;
    o.AddComponent(c);
    return *c;
}

void Wheel(eng::World& world, eng::GameObject& body, const std::string& name, const std::string& spinName,
           const glm::vec3& at, const WheelSpec& spec) {
    eng::GameObject& w = Part(world, &body, name, at);
    eng::GameObject& spin = Part(world, &body, spinName, at);
    eng::GameObject& tyre = Part(world, &spin, "Tyre", glm::vec3(0.0f));
    tyre.transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 90.0f));
    AddLook(tyre, "cylinder", glm::vec3(spec.radius * 2.0f, spec.width, spec.radius * 2.0f), spec.colour);
    auto wheel = std::make_shared<eng::WheelCollider>();
    wheel->radius = spec.radius;
    wheel->suspensionDistance = spec.suspensionDistance;
    wheel->spring = spec.spring;
    wheel->damper = spec.damper;
    wheel->visualWheel = spin.shared_from_this();
    w.AddComponent(wheel);
}

}  // namespace built_parts
