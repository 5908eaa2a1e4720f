#include "engine/app/window_driver.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/sdl_input.h"
#include "engine/app/sdl_keys.h"
#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "engine/render/render_tier.h"
#include "engine/render/renderer.h"
#include "engine/render/textures.h"
#include "engine/ui/ui_system.h"

namespace eng {

// What a window needs of SDL, started and stopped together.
constexpr Uint32 kVideoSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

struct WindowDriver::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Renderer> renderer;  // before the context goes: it frees GL objects
    std::unique_ptr<SdlInput> input;     // touches, mouse, controllers, sensors
    Uint64 lastCounter = 0;
    Uint64 frameStart = 0;    // when the last frame was handed to the screen
    double minFrame = 0.0;    // s; without vsync, frames are spaced at least this far
    double fixedFrame = 0.0;  // s of game time a frame, when set
    bool minimized = false;
    bool vsync = false;
    std::string api;  // "core" or "es3": what a context made again asks for

    // The one way back from a lost context, whoever lost it: a context made
    // with the window's attributes (none when the platform already made one),
    // the swap interval set again, every GPU resource reloaded.
    bool RestoreGpu(std::chrono::steady_clock::time_point since, std::string& error);

    ~Impl() {
        input.reset();
        // With no context (a lost one never made again) there is nothing its
        // names could be freed in, and GL calls without one abort.
        if (!context) (void)renderer.release();
        renderer.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(kVideoSystems);
    }
};

namespace {

// "es3": the OpenGL ES 3.0 context a phone gives, through EGL, so the
// desktop draws through exactly the API and shader dialect the phone has.
void SetContextAttributes(const std::string& api) {
    if (api == "es3") {
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

bool WindowDriver::BeginVideo() {
    return SDL_InitSubSystem(kVideoSystems) == 0;
}

void WindowDriver::EndVideo() {
    SDL_QuitSubSystem(kVideoSystems);
}

std::unique_ptr<WindowDriver> WindowDriver::Open(const Settings& settings, std::string& error) {
    if (SDL_InitSubSystem(kVideoSystems) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Pure CPU work, painted while the window and the GL driver come up (the
    // longest wait of a start); the backend uploads them once they are done.
    auto painting = std::async(std::launch::async, [] { MakeProceduralTextures(); });
    auto impl = std::make_unique<Impl>();
    impl->input = std::make_unique<SdlInput>();
    impl->api = settings.GetString("window.gl", "core");
    if (impl->api != "core" && impl->api != "es3") {
        log::Warning("window.gl: \"" + impl->api + "\" is neither \"core\" nor \"es3\"; core it is");
        impl->api = "core";
    }
    SetContextAttributes(impl->api);
    const std::string title = settings.GetString("window.title", "Offroad");
    const int width = settings.GetInt("window.width", 1280);
    const int height = settings.GetInt("window.height", 720);
    impl->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        error = SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = SDL_GetError();
        return nullptr;
    }
    // With vsync the display paces the frames; without it (or where the
    // driver refuses it) a cap keeps the game from spinning a core and a
    // phone's battery on frames nobody sees.
    const bool vsync = settings.GetBool("window.vsync", true) && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) {
        SDL_GL_SetSwapInterval(0);
        const int cap = settings.GetInt("window.fpsCap", 60);
        impl->minFrame = cap > 0 ? 1.0 / cap : 0.0;
    }
    impl->vsync = vsync;
    painting.wait();
    auto backend = MakeGlBackend(error);
    if (!backend) return nullptr;
    impl->renderer = std::make_unique<Renderer>(std::move(backend));
    // A settings file may start at a tier (screenshots, measurements); the
    // settings window switches it from then on.
    const std::string tier = settings.GetString("render.tier", "");
    if (tier == "low" || tier == "high") SetRenderTier(tier == "low" ? RenderTier::Low : RenderTier::High);
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(impl->window, &drawableWidth, &drawableHeight);
    impl->renderer->Resize(drawableWidth, drawableHeight);
    log::Info(std::string("window: ") + std::to_string(width) + "x" + std::to_string(height) + ", GL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + (vsync ? ", vsync" : ", no vsync"));
    impl->lastCounter = SDL_GetPerformanceCounter();
    impl->frameStart = impl->lastCounter;
    return std::unique_ptr<WindowDriver>(new WindowDriver(std::move(impl)));
}

bool WindowDriver::Impl::RestoreGpu(std::chrono::steady_clock::time_point since, std::string& error) {
    if (!context) {
        SetContextAttributes(api);
        context = SDL_GL_CreateContext(window);
        if (!context) {
            error = std::string("no new GL context: ") + SDL_GetError();
            log::Error("render: " + error);
            return false;
        }
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        error = std::string("the new GL context cannot be made current: ") + SDL_GetError();
        log::Error("render: " + error);
        return false;
    }
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    if (!renderer->ReloadGpu(since, error)) {
        log::Error("render: " + error);
        return false;
    }
    return true;
}

WindowDriver::WindowDriver(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

bool WindowDriver::LoseContext(App& app, std::string& error) {
    const auto since = std::chrono::steady_clock::now();
    app.ui().resources().PaintAtlasAhead();  // while the context and programs are made
    // As a phone does it: the context goes with every object in it, unfreed.
    SDL_GL_MakeCurrent(impl_->window, nullptr);
    SDL_GL_DeleteContext(impl_->context);
    impl_->context = nullptr;
    return impl_->RestoreGpu(since, error);
}

WindowDriver::~WindowDriver() = default;

void WindowDriver::PumpEvents(App& app) {
    impl_->input->SetScreen(impl_->window, app.input());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (impl_->input->Handle(e, app.input())) continue;
        switch (e.type) {
            case SDL_QUIT:
                app.Quit();
                break;
            // Android: the app goes to the background and comes back.
            case SDL_APP_WILLENTERBACKGROUND:
                app.Pause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                app.Pause(false);
                break;
            case SDL_APP_LOWMEMORY:
                app.LowMemory();
                break;
            // Android: back from the background with a context SDL had to
            // make again (it is current now); ours died with everything in it.
            case SDL_RENDER_DEVICE_RESET:
                if (SDL_GLContext current = SDL_GL_GetCurrentContext();
                    current && current != impl_->context) {
                    impl_->context = current;
                    app.ui().resources().PaintAtlasAhead();
                    std::string error;
                    impl_->RestoreGpu(std::chrono::steady_clock::now(), error);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        app.Pause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:  // brought back straight to maximised
                        app.Pause(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        app.Focus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        app.input().ReleaseAll();  // keys and fingers released elsewhere never report here
                        app.Focus(false);
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (auto key = KeyFromSdl(e.key.keysym.sym))
                    app.keyboard().Report(*key, e.type == SDL_KEYDOWN);
                break;
        }
    }
}

double WindowDriver::NextFrameLength() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt =
        static_cast<double>(now - impl_->lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    impl_->lastCounter = now;
    if (impl_->fixedFrame > 0.0) return impl_->fixedFrame;
    // A stall (a debugger, a dragged window) must not arrive as one giant step.
    return dt > 0.25 ? 0.25 : dt;
}

void WindowDriver::SetFixedFrameLength(double seconds) {
    impl_->fixedFrame = seconds;
}

Renderer& WindowDriver::renderer() {
    return *impl_->renderer;
}

void WindowDriver::Render(App& app) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    impl_->renderer->Render(app.world(), w, h);
    SDL_GL_SwapWindow(impl_->window);
    if (impl_->minFrame > 0.0) {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const Uint64 due = impl_->frameStart + static_cast<Uint64>(impl_->minFrame * frequency);
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < due) SDL_Delay(static_cast<Uint32>(static_cast<double>(due - now) / frequency * 1000.0));
        // Counted from when this frame was due, so late wake-ups do not add up.
        impl_->frameStart = now < due ? due : now;
    } else {
        impl_->frameStart = SDL_GetPerformanceCounter();
    }
}

bool WindowDriver::SaveScreenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // What the front buffer holds after a swap is undefined; draw the frame
    // again into the back buffer and read that.
    impl_->renderer->Redraw();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace eng
