#include "game/challenges/winch/winch_select.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/mouse.h"
#include "engine/input/screen.h"
#include "engine/input/touch.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/challenges/winch/linerenderscript.h"
#include "game/challenges/winch/winch_system.h"
#include "game/content/surfaces.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

bool winchSelect::IsAnchor(const eng::GameObject& object) {
    // Trunks and posts carry the winch ground's tag; older content used "winchtag".
    return (object.tag() == surface_tag::kWinch || object.tag() == "winchtag") &&
           object.GetComponent<Linerenderscript>() != nullptr;
}

std::optional<glm::vec2> winchSelect::PointerDown() const {
    if (const auto* touches = world().service<eng::Touches>())
        for (const eng::Touch& t : touches->touches())
            if (t.phase == eng::TouchPhase::Began) return t.position;
    if (const auto* mouse = world().service<eng::Mouse>(); mouse && mouse->WentDown(eng::MouseButton::Left))
        return mouse->position();
    return std::nullopt;
}

eng::GameObject* winchSelect::AnchorAt(glm::vec2 pixel) const {
    const auto* camera = world().FindObjectOfType<eng::Camera>();
    auto* physics = world().service<eng::PhysicsWorld>();
    const auto* screen = world().service<eng::Screen>();
    if (!camera || !physics || !screen) return nullptr;
    glm::vec3 origin, direction;
    // Touches count from the bottom-left, the camera's pixels from the top-left.
    camera->ScreenPointToRay(glm::vec2(pixel.x, screen->size().y - pixel.y), screen->size(), origin,
                             direction);
    // Bank posts are triggers, so the ray sees triggers too; only a solid
    // collider stops it short, and a start line's volume never hides a post.
    direction = glm::normalize(direction);
    float left = kReach;
    for (int i = 0; i < 8 && left > 0.0f; ++i) {
        eng::RaycastHit hit;
        if (!physics->Raycast(origin, direction, left, hit, eng::kAllLayers, true)) return nullptr;
        eng::GameObject* object = hit.gameObject();
        if (object && IsAnchor(*object)) return object;
        if (!hit.collider || !hit.collider->isTrigger) return nullptr;
        constexpr float kPast = 0.01f;  // m beyond the trigger's face, so the next cast starts inside it
        origin = hit.point + direction * kPast;
        left -= hit.distance + kPast;
    }
    return nullptr;
}

void winchSelect::Tap(glm::vec2 pixel) {
    eng::GameObject* anchor = AnchorAt(pixel);
    if (!anchor) return;
    if (world().activeSceneName() != scenes::NewTuning) {
        const int car = GameState::GetInt(keys::currentcarid, 0);
        if (GameState::GetInt(keys::CarWinch(car), 0) != 1) {
            if (winchSystem* winch = winchSystem::Find(world())) winch->nowinchbrother();
            return;
        }
    }
    auto* script = anchor->GetComponent<Linerenderscript>();
    if (script->linerenderer) script->linerenderer->SetEnabled(true);
    script->SetEnabled(true);
    script->resettarget();
}

void winchSelect::Update() {
    if (const std::optional<glm::vec2> pixel = PointerDown()) Tap(*pixel);
}

void winchSelect::Register(eng::Registry& registry) {
    registry.Register<winchSelect>("winchSelect");
}
