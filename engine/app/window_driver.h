#pragma once

#include <memory>
#include <string>

#include "engine/app/driver.h"

namespace eng {

class Settings;
class Renderer;

// An SDL2 window with a GL 3.3 core context, or an OpenGL ES 3.0 one
// ("window.gl": "es3"); the world is drawn by a renderer on the GL backend.
// Frames follow vsync, or a cap ("window.fpsCap", 60) when it is off.
class WindowDriver : public Driver {
  public:
    // SDL's video, events and controllers, started before the start's other
    // threads exist: starting video may fork a helper (a D-Bus session bus
    // launched for the display), and a child forked while another thread
    // holds a lock (the allocator's) can hang before it runs the helper.
    // False when there is no display; Open then says why. Paired with EndVideo.
    static bool BeginVideo();
    static void EndVideo();
    // Null, with the reason in `error`, when no window can be made (no display).
    static std::unique_ptr<WindowDriver> Open(const Settings& settings, std::string& error);
    ~WindowDriver() override;

    void PumpEvents(App& app) override;
    double NextFrameLength() override;
    void Render(App& app) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    bool windowed() const override { return true; }
    // Deletes the context and makes a new one with the same attributes; the
    // renderer reloads everything, as after a phone's lost context.
    bool LoseContext(App& app, std::string& error) override;
    // Game time then advances by `seconds` a frame, however long frames take
    // to draw: two windowed runs of one script show the same pictures.
    void SetFixedFrameLength(double seconds);
    Renderer& renderer();

  private:
    struct Impl;
    explicit WindowDriver(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The headless driver with a null renderer: the same objects and components,
// nothing drawn, no GL.
class HeadlessRenderDriver : public HeadlessDriver {
  public:
    HeadlessRenderDriver(double dt, int width, int height);
    ~HeadlessRenderDriver() override;
    void Render(App& app) override;
    Renderer& renderer() { return *renderer_; }

  private:
    std::unique_ptr<Renderer> renderer_;
    int width_, height_;
};

// The renderer a driver draws with, null for a driver without one.
Renderer* RendererOf(Driver& driver);

}  // namespace eng
