#pragma once

// A world with the UI types registered, a UiSystem and touches, a screen of
// a chosen size, and a component that counts the button bindings it gets.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/touch.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace eng::test {

class Counter : public Component {
  public:
    int presses = 0, releases = 0, clicks = 0;
    void OnPress() { ++presses; }
    void OnRelease() { ++releases; }
    void OnClick() { ++clicks; }
};

class UiTest : public ::testing::Test {
  protected:
    UiTest() {
        RegisterUiTypes(registry);
        registry.Register<Counter>("Counter")
            .Op("OnPress", &Counter::OnPress)
            .Op("OnRelease", &Counter::OnRelease)
            .Op("OnClick", &Counter::OnClick);
        world.SetReflection(&registry);
        world.SetService<Registry>(&registry);
        ui.Register(world);
        log::SetPrinting(false);
        root = world.CreateObject("Canvas");
        canvas = root->AddComponent<UiCanvas>();
    }
    ~UiTest() override {
        world.Shutdown();
        log::SetPrinting(true);
    }

    // A child of `parent` (the canvas when null) with a rectangle.
    ObjectRef Rect(const std::string& name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size,
                   GameObject* parent = nullptr) {
        ObjectRef o = world.CreateObject(name, parent ? parent : root.get());
        auto r = o->AddComponent<UIRect>();
        r->anchorMin = r->anchorMax = anchor;
        r->pivot = pivot;
        r->size = size;
        o->transform().localPosition = {pos.x, pos.y, 0.0f};
        return o;
    }
    // A button whose three binding lists count into its own Counter.
    std::shared_ptr<Button> MakeButton(const ObjectRef& o) {
        o->AddComponent<Counter>();
        auto b = o->AddComponent<Button>();
        b->onPress = {Binding{o, "Counter", "OnPress", {}}};
        b->onRelease = {Binding{o, "Counter", "OnRelease", {}}};
        b->onClick = {Binding{o, "Counter", "OnClick", {}}};
        return b;
    }
    // One frame of touch handling, after the reports made since the last.
    void Frame() {
        touches.BeginFrame();
        ui.HandleTouches(world, touches, screen);
        world.Frame(1.0 / 60.0);
    }

    Registry registry;
    World world;
    UiSystem ui;
    Touches touches;
    glm::vec2 screen{1920, 1080};
    ObjectRef root;
    std::shared_ptr<UiCanvas> canvas;
};

}  // namespace eng::test
