#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"

// Small helpers for the screens' scene references, most of which a scene may
// leave empty: showing, hiding and captioning do nothing on a missing object.
namespace game {

// A static that points into a scene lets go as its object dies, unless a newer
// scene's object has taken it over already.
template <class T, class Self>
void ReleaseStatic(std::shared_ptr<T>& ref, const Self* self) {
    if (ref.get() == self) ref.reset();
}

// A component of the scene (active or not) looked up on first use and held
// weakly: one walk per scene, and a component that died reads as none. A
// scene without one is not walked again.
template <class T>
class FoundOnce {
  public:
    T* Get(const eng::World& world) {
        if (!looked_) {
            looked_ = true;
            if (T* found = world.FindObjectOfType<T>(true))
                held_ = std::static_pointer_cast<T>(found->shared_from_this());
        }
        const std::shared_ptr<T> held = held_.lock();
        return held && held->alive() ? held.get() : nullptr;
    }

  private:
    std::weak_ptr<T> held_;
    bool looked_ = false;
};

inline void Show(eng::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
inline void Show(const eng::ObjectRef& o, bool on) {
    Show(o.get(), on);
}

inline void ShowAll(const std::vector<eng::ObjectRef>& list, bool on) {
    for (const auto& o : list)
        Show(o, on);
}

// The text of the object's label.
inline void SetLabel(eng::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* label = o->GetComponent<eng::Label>()) label->text = text;
}
inline void SetLabel(const eng::ObjectRef& o, const std::string& text) {
    SetLabel(o.get(), text);
}
inline void SetLabel(const eng::Ref<eng::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace game
