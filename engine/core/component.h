#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/connection.h"
#include "engine/core/sequence.h"

namespace eng {

class GameObject;
class Transform;
class World;
class Collider;    // defined by the physics layer
struct Collision;  // defined by the physics layer

// Base of every behaviour attached to an object. The world calls the steps
// below in the order documented in docs/frame.md; a component overrides only
// the ones it needs.
class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    // Dead once destroyed: its steps stop, lookups skip it, but it stays
    // readable through references that outlive it.
    bool alive() const { return !dead_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // The registered type name ("SceneLoader"), or the C++ name when unregistered.
    std::string TypeName() const;

    // Runs the registered operation `op` of this component after `delay`
    // seconds of scaled time, to the nearest fixed step (0.8 s = 48 steps).
    // Not cancelled by later calls; dropped when the component is destroyed.
    void Invoke(std::string_view op, float delay);
    // Runs a sequence until its first wait, then resumes it in the sequence
    // phase of the frame. Stops when this component is destroyed.
    void StartSequence(Sequence sequence);

    // Event connections that end with this component, so that a listener that
    // is switched off or dead is never called. Connect in OnEnable and hand the
    // connection to ListenWhileEnabled (dropped as the component is disabled);
    // connect in Awake or Start and hand it to ListenUntilDestroyed (dropped as
    // it is destroyed, or disabled for good by its object's destruction).
    void ListenWhileEnabled(ScopedConnection connection) { whileEnabled_.Add(std::move(connection)); }
    void ListenUntilDestroyed(ScopedConnection connection) { untilDestroyed_.Add(std::move(connection)); }

    // --- steps -----------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnOverlay() {}

  private:
    friend class GameObject;
    friend class World;

    // The disable and destroy steps as the world delivers them: the
    // connections that end there are dropped first, so not even the step
    // itself can be reached through them.
    void RunDisable();
    void RunDestroy();

    std::shared_ptr<GameObject> object_;  // keeps the object readable while the component is
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not
    bool dead_ = false;
    bool destroyQueued_ = false;
    Connections whileEnabled_;
    Connections untilDestroyed_;
};

template <class T>
using Ref = std::shared_ptr<T>;

}  // namespace eng
