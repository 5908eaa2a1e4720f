#include "game/menu/level_grid_builder.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/binding.h"
#include "engine/data/registry.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_field_traits.h"
#include "engine/ui/widgets.h"
#include "game/menu/myval.h"

namespace {

eng::ObjectRef Node(eng::World& world, const std::string& name, eng::GameObject* parent, glm::vec2 size,
                    glm::vec2 at = glm::vec2(0.0f)) {
    eng::ObjectRef o = world.CreateObject(name, parent);
    o->layer = parent ? parent->layer : 5;
    o->transform().localPosition = glm::vec3(at, 0.0f);
    auto rect = std::make_shared<eng::UIRect>();
    rect->size = size;
    o->AddComponent(rect);
    return o;
}

void Picture(eng::GameObject& o, const std::string& sprite, glm::vec4 color) {
    auto s = std::make_shared<eng::Sprite>();
    s->sprite = sprite;
    s->color = color;
    s->preserveAspect = true;
    o.AddComponent(s);
}

}  // namespace

void LevelGridBuilder::Awake() {
    for (int p = 0; p < pages; ++p) {
        eng::ObjectRef page =
            Node(world(), "Page" + std::to_string(p + 1), &gameObject(), glm::vec2(pageWidth, buttonSize.y),
                 glm::vec2(static_cast<float>(p) * pageWidth, 0.0f));
        for (int slot = 0; slot < perPage; ++slot)
            Button(*page, slot);
    }
    // Numbered once every page is full: a button's number counts its page's size.
    for (const auto& page : gameObject().children())
        for (const auto& button : page->children()) {
            auto level = std::make_shared<Myval>();
            level->LevelText = button->GetChild(0)->GetComponentRef<eng::Label>();
            button->AddComponent(level);
            level->Reset();
            level->CheckIfUnlocked();
        }
}

void LevelGridBuilder::Button(eng::GameObject& page, int slot) {
    const float x = (static_cast<float>(slot) - 0.5f * static_cast<float>(perPage - 1)) * spacing;
    eng::ObjectRef button =
        Node(world(), "Lev" + std::to_string(slot + 1), &page, buttonSize, glm::vec2(x, 0.0f));
    auto back = std::make_shared<eng::Sprite>();
    back->sprite = "button";
    back->color = buttonColor;
    button->AddComponent(back);
    auto tap = std::make_shared<eng::Button>();
    tap->onClick.push_back(eng::Binding{button, "Myval", "Play_lev", {}});
    button->AddComponent(tap);
    if (slot < 9) {  // number keys pick from the page in view
        auto key = std::make_shared<eng::KeyShortcut>();
        key->keys = {static_cast<eng::Key>(static_cast<int>(eng::Key::Num1) + slot)};
        button->AddComponent(key);
    }

    // Child 0: the caption.
    eng::ObjectRef text = Node(world(), "Text", button.get(), glm::vec2(buttonSize.x, 60.0f),
                               glm::vec2(0.0f, -0.28f * buttonSize.y));
    auto label = std::make_shared<eng::Label>();
    label->fontSize = 34;
    label->bold = true;
    label->shadow = true;
    text->AddComponent(label);

    // Child 1: the lock overlay; its child 1 is the video badge.
    eng::ObjectRef lock = Node(world(), "Lock", button.get(), buttonSize);
    auto shade = std::make_shared<eng::Panel>();
    shade->sprite = "button";
    shade->color = glm::vec4(0.05f, 0.06f, 0.08f, 0.72f);
    lock->AddComponent(shade);
    eng::ObjectRef padlock = Node(world(), "LockIcon", lock.get(), glm::vec2(80.0f), glm::vec2(0.0f, 20.0f));
    Picture(*padlock, "lock", glm::vec4(1.0f));
    eng::ObjectRef badge = Node(world(), "Video", lock.get(), glm::vec2(64.0f),
                                glm::vec2(0.32f * buttonSize.x, 0.32f * buttonSize.y));
    Picture(*badge, "video", glm::vec4(1.0f, 0.85f, 0.2f, 1.0f));
}

void LevelGridBuilder::Register(eng::Registry& registry) {
    registry.Register<LevelGridBuilder>("LevelGridBuilder")
        .Field("pages", &LevelGridBuilder::pages)
        .Field("perPage", &LevelGridBuilder::perPage)
        .Field("pageWidth", &LevelGridBuilder::pageWidth)
        .Field("buttonSize", &LevelGridBuilder::buttonSize)
        .Field("spacing", &LevelGridBuilder::spacing)
        .Field("buttonColor", &LevelGridBuilder::buttonColor);
}
