#include "game/garage/car_color_palet.h"

#include <cmath>
#include <glm/vec4.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/widgets.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

// The builder paints some parts in the plain colour and some in a shade of it
// (the bed floor darker): a part whose three channels stand in one ratio to the
// default paint is painted, and keeps its ratio under a new colour.
void CarColorPalet::FindPainted() {
    found_ = true;
    painted_.clear();
    if (ColorPalet.empty()) return;
    const glm::vec4 base = ColorPalet[static_cast<size_t>(UsableIndex(defaultColorIndex))];
    std::vector<eng::MeshRenderer*> renderers;
    eng::GameObject* root = carBody ? carBody.get() : &gameObject();
    root->GetComponentsInChildren(renderers, true);
    for (eng::MeshRenderer* r : renderers) {
        if (base.x <= 0.01f || base.y <= 0.01f || base.z <= 0.01f) break;
        const float k = r->color.x / base.x;
        if (k <= 0.0f || std::fabs(r->color.y / base.y - k) > 1e-3f ||
            std::fabs(r->color.z / base.z - k) > 1e-3f)
            continue;
        painted_.push_back({r->weak_from_this(), k});
    }
}

int CarColorPalet::UsableIndex(int stored) {
    const int count = static_cast<int>(ColorPalet.size());
    if (stored >= 0 && stored < count) return stored;
    // A store from a build with a longer palette, or a damaged one: the key
    // stays the player's, the truck shows its default colour.
    if (!warnedIndex_) {
        warnedIndex_ = true;
        eng::log::Warning("paint: colour " + std::to_string(stored) + " of '" + gameObject().name +
                          "' is not in its palette of " + std::to_string(count) + "; the default instead");
    }
    return defaultColorIndex >= 0 && defaultColorIndex < count ? defaultColorIndex : 0;
}

void CarColorPalet::Paint(int index) {
    if (ColorPalet.empty()) return;
    if (!found_) FindPainted();
    const glm::vec4 c = ColorPalet[static_cast<size_t>(UsableIndex(index))];
    for (const Painted& p : painted_)
        if (auto r = std::static_pointer_cast<eng::MeshRenderer>(p.renderer.lock()))
            r->color = glm::vec4(glm::vec3(c) * p.shade, r->color.w);
}

void CarColorPalet::OnEnable() {
    ExternalRefreshColor();
}

void CarColorPalet::OnDestroy() {
    painted_.clear();
}

void CarColorPalet::ExternalRefreshColor() {
    saveindex = GameState::GetInt(keys::Color(gameObject().name), defaultColorIndex);
    Paint(saveindex);
}

void CarColorPalet::GUICarColorButton__ChangeCarColor(int index) {
    if (index < 0 || index >= static_cast<int>(ColorPalet.size())) {
        eng::log::Warning("paint: '" + gameObject().name + "' has no colour " + std::to_string(index));
        return;
    }
    GameState::SetInt(keys::Color(gameObject().name), index);
    saveindex = index;
    Paint(index);
}

void CarColorPalet::Register(eng::Registry& registry) {
    registry.Register<CarColorPalet>("CarColorPalet")
        .Field("carBody", &CarColorPalet::carBody)
        .Field("ColorPalet", &CarColorPalet::ColorPalet)
        .Field("defaultColorIndex", &CarColorPalet::defaultColorIndex)
        .Field("saveindex", &CarColorPalet::saveindex)
        .Op("ExternalRefreshColor", &CarColorPalet::ExternalRefreshColor)
        .Op("GUICarColorButton__ChangeCarColor", &CarColorPalet::GUICarColorButton__ChangeCarColor);
}

// The shown truck is the one whose object is active: the showroom keeps the
// others inactive, so the lookup sees only it.
void GUICarColorButton::OnEnable() {
    subscription_ = ChangeCarColor.Connect([this](int index) {
        if (auto* paint = world().FindObjectOfType<CarColorPalet>(false))
            paint->GUICarColorButton__ChangeCarColor(index);
    });
}

void GUICarColorButton::OnDisable() {
    subscription_ = {};
}

// The swatch wears the shown truck's colour at its index, and goes where the
// truck's palette is shorter.
void GUICarColorButton::Update() {
    const auto* paint = world().FindObjectOfType<CarColorPalet>(false);
    auto* swatch = gameObject().GetComponent<eng::Sprite>();
    if (!paint || !swatch) return;
    const bool inPalette = colorIndex >= 0 && colorIndex < static_cast<int>(paint->ColorPalet.size());
    swatch->color = inPalette ? paint->ColorPalet[static_cast<size_t>(colorIndex)] : glm::vec4(0.0f);
    if (auto* button = gameObject().GetComponent<eng::Button>()) button->interactable = inPalette;
}

void GUICarColorButton::OnClick() {
    if (ChangeCarColor.size() > 0) ChangeCarColor.Raise(colorIndex);
}

void GUICarColorButton::Register(eng::Registry& registry) {
    registry.Register<GUICarColorButton>("GUICarColorButton")
        .Field("colorIndex", &GUICarColorButton::colorIndex)
        .Op("OnClick", &GUICarColorButton::OnClick);
}
