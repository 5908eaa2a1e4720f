#pragma once

#include <memory>
#include <string>

#include "engine/app/driver.h"

namespace eng {

class Settings;

// An SDL2 window with a GL 3.3 core context. Until the renderer draws the
// scene it clears to the sky colour and presents.
class WindowDriver : public Driver {
  public:
    // Null, with the reason in `error`, when no window can be made (no display).
    static std::unique_ptr<WindowDriver> Open(const Settings& settings, std::string& error);
    ~WindowDriver() override;

    void PumpEvents(App& app) override;
    double NextFrameLength() override;
    void Render(App& app) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    bool windowed() const override { return true; }

  private:
    struct Impl;
    explicit WindowDriver(std::unique_ptr<Impl> impl);
    void Draw();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
