// The window driver of a build without OpenGL (OFFROAD_WINDOWED=OFF): no
// window can be opened, so the app runs headless with its null renderer.

#include "engine/app/window_driver.h"

#include <cstdlib>
#include "engine/render/renderer.h"

namespace eng {

struct WindowDriver::Impl {};

bool WindowDriver::BeginVideo() {
    return false;
}
void WindowDriver::EndVideo() {}

std::unique_ptr<WindowDriver> WindowDriver::Open(const Settings&, std::string& error) {
    error = "built without a window (OFFROAD_WINDOWED=OFF)";
    return nullptr;
}

WindowDriver::WindowDriver(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WindowDriver::~WindowDriver() = default;
void WindowDriver::PumpEvents(App&) {}
void WindowDriver::SetFixedFrameLength(double) {}
double WindowDriver::NextFrameLength() {
    return 0.0;
}
void WindowDriver::Render(App&) {}
bool WindowDriver::SaveScreenshot(const std::string&, std::string& error) {
    error = "built without a window";
    return false;
}
bool WindowDriver::LoseContext(App&, std::string& error) {
    error = "built without a window";
    return false;
}
// Never reached: Open makes no driver to ask.
Renderer& WindowDriver::renderer() {
    std::abort();
}

}  // namespace eng
