#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/transform.h"

namespace eng {

class Component;
class World;

using ObjectRef = std::shared_ptr<GameObject>;

// A node of a scene. Parents own their children; the world owns the roots.
// A destroyed object is marked dead and detached, but stays readable (name,
// transform, flags) through any reference that outlives it.
class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    int layer = 0;  // 0..31

    const std::string& tag() const { return tag_; }
    // Moves the object to `tag` in the world's tag index at once, so the next
    // FindWithTag sees the change.
    void SetTag(std::string tag);

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool alive() const { return !dead_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Runs enable (and wake the first time) or disable on the components that
    // change state, depth-first in scene order.
    void SetActive(bool active);

    // --- hierarchy -----------------------------------------------------------
    GameObject* parent() const { return parent_; }
    const std::vector<ObjectRef>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const;
    // Moves the object under `parent` (nullptr = a root of its scene) at the end
    // of the child list. With worldPositionStays the world pose is kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    void SetSiblingIndex(size_t index);
    size_t GetSiblingIndex() const;
    // A descendant by relative path "A/B/C", active or not.
    GameObject* FindChild(std::string_view path) const;
    // "/Root/Child/..." for messages and scripts.
    std::string Path() const;

    // --- components ----------------------------------------------------------
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // Adds a component; on an active object it wakes and enables at once.
    template <class T>
    std::shared_ptr<T> AddComponent();
    void AddComponent(std::shared_ptr<Component> component);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::shared_ptr<T> GetComponentRef() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  private:
    friend class World;
    friend class Component;

    void AttachComponent(std::shared_ptr<Component> component, bool wakeNow);
    void SetActiveInternal(bool active);

    World* world_;
    std::string tag_ = "Untagged";
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<ObjectRef> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool dead_ = false;
    bool destroyQueued_ = false;
    bool persistent_ = false;  // survives scene changes
    bool inWorld_ = false;     // attached to the live scene (false while a load builds it)
    // Place in the world's list of objects with this tag; kNotTagged while not
    // in it (not in the world, dead, or not active in the hierarchy).
    static constexpr size_t kNotTagged = static_cast<size_t>(-1);
    size_t tagSlot_ = kNotTagged;
    uint64_t sceneOrder_ = 0;  // rank in scene order when the world last numbered its objects
};

}  // namespace eng

#include "engine/core/component.h"

namespace eng {

template <class T>
std::shared_ptr<T> GameObject::AddComponent() {
    auto c = std::make_shared<T>();
    AddComponent(c);
    return c;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->dead_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::shared_ptr<T> GameObject::GetComponentRef() const {
    for (const auto& c : components_)
        if (!c->dead_)
            if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (!c->dead_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_)
        child->GetComponentsInChildren(out, includeInactive);
}

}  // namespace eng
