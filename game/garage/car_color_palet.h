#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// A truck's body paint: one of its palette's colours, kept per truck under
// the truck's name + "_Color". Sits on the truck's root object.
class CarColorPalet : public eng::Component {
  public:
    eng::ObjectRef carBody;             // the body: its painted parts take the colour
    std::vector<glm::vec4> ColorPalet;  // 0..1 per channel
    int defaultColorIndex = 0;
    int saveindex = 0;  // the index read last

    void OnEnable() override;
    void OnDestroy() override;
    void ExternalRefreshColor();
    void GUICarColorButton__ChangeCarColor(int index);
    // The index the truck is painted with: the stored one, or the default when
    // the stored one is not in the palette.
    int UsableIndex(int stored);

    static void Register(eng::Registry& registry);

  private:
    struct Painted {
        std::weak_ptr<eng::Component> renderer;
        float shade = 1.0f;  // the part's colour is the paint times this
    };
    void FindPainted();
    void Paint(int index);
    std::vector<Painted> painted_;
    bool found_ = false;
    bool warnedIndex_ = false;
};

// A colour swatch of the paint screen. While enabled, the truck on show
// (the first enabled paint component) listens, so a tap paints the truck the
// player is looking at and no truck hidden behind it.
class GUICarColorButton : public eng::Component {
  public:
    static inline eng::Event<GUICarColorButton, int> ChangeCarColor;
    int colorIndex = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnClick();

    static void Register(eng::Registry& registry);

  private:
    eng::ScopedConnection subscription_;
};
