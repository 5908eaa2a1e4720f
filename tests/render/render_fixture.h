/*
 * Each test gets its own world, joined to a registry and a scene catalog before its body runs; the
 * body then loads a scene and works on that world.
 */
#pragma once

// A world wired like the game's, with the render types registered and scenes
// written inline or read from assets/scenes.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/scene_catalog.h"
#include "engine/render/renderer.h"

namespace eng::test {

class RenderWorld : public ::testing::Test {
  protected:
    RenderWorld() {
        RegisterRenderTypes(registry);
        world.SetReflection(&registry);
        world.SetSceneSource(&catalog);
        world.SetService<Registry>(&registry);
        log::SetPrinting(false);
    }
    ~RenderWorld() override {
        world.Shutdown();
        log::SetPrinting(true);
    }

    void LoadText(const std::string& name, std::string text) {
        catalog.AddGenerated(name, [text = std::move(text)](const std::string&) { return text; });
        // A failed assert returns from this helper only: the test is marked failed, but its body
        // runs on.
        ASSERT_TRUE(world.LoadSceneNow(name)) << name;
    }
    void LoadAsset(const std::string& name) {
        catalog.AddFile(name, std::string(OFFROAD_SOURCE_DIR) + "/assets/scenes/" + name + ".json");
        ASSERT_TRUE(world.LoadSceneNow(name)) << name;
    }

    // Declared in this order so that the world is destroyed first, before the catalog and registry
    // it holds pointers to.
    Registry registry;
    SceneCatalog catalog{registry};
    World world;
};

}  // namespace eng::test
