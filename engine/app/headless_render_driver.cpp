/*
 * Draws headless frames through a real Renderer on a null backend, and finds the renderer behind
 * either kind of driver.
 */
#include "engine/app/window_driver.h"

#include "engine/app/app.h"
#include "engine/render/renderer.h"

namespace eng {

HeadlessRenderDriver::HeadlessRenderDriver(double dt, int width, int height)
    : HeadlessDriver(dt),
      renderer_(std::make_unique<Renderer>(MakeNullBackend(width, height))),
      width_(width),
      height_(height) {}

HeadlessRenderDriver::~HeadlessRenderDriver() = default;

void HeadlessRenderDriver::Render(App& app) {
    renderer_->Render(app.world(), width_, height_);
}

// Tells the drivers apart by their dynamic type; a plain HeadlessDriver has no renderer and gives
// null, so callers check first.
Renderer* RendererOf(Driver& driver) {
    if (auto* w = dynamic_cast<WindowDriver*>(&driver)) return &w->renderer();
    if (auto* h = dynamic_cast<HeadlessRenderDriver*>(&driver)) return &h->renderer();
    return nullptr;
}

}  // namespace eng
