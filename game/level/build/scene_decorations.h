#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class MeshRenderer;
class Registry;
}  // namespace eng

// Small pieces that keep a level's scenery moving. Each works on its own
// object only.

// Drifts its renderer's texture (a cloud layer) with game time.
class ScrollUV_Clouds : public eng::Component {
  public:
    float horizontalScrollSpeed = 0.25f;  // uv per second
    float verticalScrollSpeed = 0.25f;    // uv per second
    bool scroll = true;
    std::shared_ptr<eng::MeshRenderer> _myRenderer;

    void Start() override;
    void FixedUpdate() override;
    // For scene triggers: stops or resumes the drift.
    void DoActivateTrigger() { scroll = !scroll; }
};

// Spins its object about the vertical axis at 100 degrees a second.
class Rotate : public eng::Component {
  public:
    glm::vec3 angle{0.0f};  // degrees

    void Start() override;
    void Update() override;
};

// A picture that starts invisible and can hide its object (animation events).
class SelfDestroy : public eng::Component {
  public:
    void OnEnable() override;
    void deactivate() { gameObject().SetActive(false); }
};

// Lets an animation event stop the animation on its object, so what it moved
// stays where the animation left it.
class AnimFalse : public eng::Component {
  public:
    void False_();
};

// Slides its renderer's texture to the left each frame (a river, a conveyor).
class Offset_ : public eng::Component {
  public:
    float Speed = 0.01f;  // uv per frame

    void Update() override;
};

// A marker whose group of objects stays hidden until something shows it.
class PIN : public eng::Component {
  public:
    eng::ObjectRef PINGroup;

    void Start() override;
    // For the pin's own button: a tap shows the group, another hides it.
    void Toggle();
};

void RegisterSceneDecorations(eng::Registry& registry);
