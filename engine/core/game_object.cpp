#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/world.h"

namespace eng {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), transform_(*this) {}

GameObject::~GameObject() {
    // The world's tag index holds plain pointers: an object leaves it when it is buried.
    ENG_ASSERT(tagSlot_ == kNotTagged, "a tagged object outlived its world's tag index");
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    if (tagSlot_ == kNotTagged) {
        tag_ = std::move(tag);
        return;
    }
    world_->Untag(*this);
    tag_ = std::move(tag);
    world_->Tag(*this);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    if (!inWorld_ || dead_) {
        activeSelf_ = active;
        return;
    }
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    // The index first: a wake or disable step that looks tags up sees the
    // subtree as it now is, like the walk it replaces did.
    if (was != now) world_->IndexTree(*this);
    if (!was && now) world_->Activate(*this);
    if (was && !now) world_->Deactivate(*this);
}

void GameObject::SetActiveInternal(bool active) {
    activeSelf_ = active;
}

GameObject* GameObject::GetChild(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this || dead_) return;
    for (const GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle

    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const bool was = inWorld_ && activeInHierarchy();

    ObjectRef self = shared_from_this();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), self));
    } else if (inWorld_) {
        auto& list = persistent_ ? world_->persistent_ : world_->roots_;
        list.erase(std::remove(list.begin(), list.end(), self), list.end());
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(self);
    } else if (inWorld_) {
        (persistent_ ? world_->persistent_ : world_->roots_).push_back(self);
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
    }
    if (!inWorld_) return;
    world_->MarkStructureChanged();
    world_->MarkOrderChanged();
    world_->IndexTree(*this);
    const bool now = activeInHierarchy();
    if (!was && now) world_->Activate(*this);
    if (was && !now) world_->Deactivate(*this);
}

void GameObject::SetSiblingIndex(size_t index) {
    auto& list = parent_ ? parent_->children_ : (persistent_ ? world_->persistent_ : world_->roots_);
    ObjectRef self = shared_from_this();
    auto it = std::find(list.begin(), list.end(), self);
    if (it == list.end()) return;
    list.erase(it);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), self);
    world_->MarkStructureChanged();
    world_->MarkOrderChanged();
}

size_t GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (persistent_ ? world_->persistent_ : world_->roots_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name == part && !c->dead_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    std::string p = parent_ ? parent_->Path() : std::string();
    return p + "/" + name;
}

void GameObject::AddComponent(std::shared_ptr<Component> component) {
    AttachComponent(std::move(component), true);
}

void GameObject::AttachComponent(std::shared_ptr<Component> component, bool wakeNow) {
    ENG_REFUSE_IF(!component, "AddComponent on " + Path() + ": no component given");
    // Attached twice, it would run every step twice and be destroyed twice.
    ENG_REFUSE_IF(component->object_, "AddComponent on " + Path() + ": the " + component->TypeName() +
                                          " is already attached to " + component->object_->Path() +
                                          "; refused (make a new component, or Destroy the old one first)");
    component->object_ = shared_from_this();
    components_.push_back(component);
    if (!inWorld_ || dead_) return;
    world_->MarkStructureChanged();
    if (wakeNow && activeInHierarchy()) world_->Wake(*component);
}

}  // namespace eng
