// The OpenGL backend in real contexts: desktop GL 3.3 core and GLES 3.0 (the
// phones'). Needs a display: render_screenshot.cmake runs it under a virtual
// X server with OFFROAD_GL_TESTS set.

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/render/frame_stats.h"
#include "engine/render/render_tier.h"
#include "engine/render/renderer.h"
#include "tests/render/render_fixture.h"

namespace eng {
namespace {

struct ContextCase {
    const char* name;
    int profile;
    int major, minor;
};

void PrintTo(const ContextCase& c, std::ostream* os) {
    *os << c.name;
}

class GlContext : public test::RenderWorld, public ::testing::WithParamInterface<ContextCase> {
  protected:
    // One video init for the whole suite: re-opening the X connection between
    // cases fails now and then on a loaded machine ("x11 not available").
    static void TearDownTestSuite() {
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void SetUp() override {
        if (!std::getenv("OFFROAD_GL_TESTS"))
            GTEST_SKIP() << "needs a display; run by render_screenshot.cmake";
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        const ContextCase c = GetParam();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, c.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, c.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, c.minor);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("gl", 0, 0, 320, 180, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
    }
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

TEST_P(GlContext, ShadersBuildAndTheDemoSceneDrawsWithoutErrors) {
    const bool es = GetParam().profile == SDL_GL_CONTEXT_PROFILE_ES;
    EXPECT_EQ(epoxy_is_desktop_gl(), !es);
    LoadAsset("RenderTest");
    std::string error;
    auto backend = MakeGlBackend(error);
    ASSERT_NE(backend, nullptr) << error;
    {
        Renderer renderer(std::move(backend));
        const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255};
        const TextureHandle tex = renderer.canvas().CreateTexture(2, 2, white);
        renderer.canvas().PushClip({0, 0, 100, 100});
        renderer.canvas().DrawQuad({10, 10, 50, 20}, tex, {0, 0, 1, 1}, {1, 1, 1, 0.5f});
        renderer.canvas().PopClip();
        for (int i = 0; i < 3; ++i)
            world.Frame(1.0 / 60.0, {nullptr, [&] { renderer.Render(world, 320, 180); }});
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_GT(renderer.stats().drawCalls, 20);
        EXPECT_GT(renderer.stats().triangles, 1000);
        // The last frame had no canvas: what headless runs count is what GL drew.
        const RenderStats counted = CountSceneDraws(renderer.lastFrame());
        EXPECT_EQ(counted.drawCalls, renderer.stats().drawCalls);
        EXPECT_EQ(counted.triangles, renderer.stats().triangles);
        renderer.Redraw();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Switched live to the low tier and back: a smaller shadow map, a
        // smaller target stretched to the screen, then the full size again.
        for (const RenderTier tier : {RenderTier::Low, RenderTier::High}) {
            SetRenderTier(tier);
            for (int i = 0; i < 2; ++i)
                world.Frame(1.0 / 60.0, {nullptr, [&] { renderer.Render(world, 320, 180); }});
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            EXPECT_EQ(CountSceneDraws(renderer.lastFrame()).drawCalls, renderer.stats().drawCalls);
        }
    }  // GL objects go while the context is current
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlContext,
                         ::testing::Values(ContextCase{"Core33", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
                                           ContextCase{"Es30", SDL_GL_CONTEXT_PROFILE_ES, 3, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace eng
