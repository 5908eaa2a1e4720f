#pragma once

#include <string>

namespace eng {

class App;

// Where frames come from and go to: a window with GL, or nothing at all.
class Driver {
  public:
    virtual ~Driver() = default;
    // Platform events of this frame (input, pause, focus, quit) go to the app.
    virtual void PumpEvents(App& app) = 0;
    // Length of the frame about to run, in seconds.
    virtual double NextFrameLength() = 0;
    virtual void Render(App& app) = 0;
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    virtual bool windowed() const = 0;
    // Drops the GL context and makes a new one, as a phone does behind the
    // game's back; every GPU resource comes back from the CPU side.
    virtual bool LoseContext(App&, std::string& error) {
        error = "contextloss needs a windowed run: there is no GL context to lose";
        return false;
    }
};

class HeadlessDriver : public Driver {
  public:
    explicit HeadlessDriver(double dt) : dt_(dt) {}
    void PumpEvents(App&) override {}
    double NextFrameLength() override { return dt_; }
    void Render(App&) override {}
    bool SaveScreenshot(const std::string&, std::string& error) override {
        error = "screenshots need a windowed run";
        return false;
    }
    bool windowed() const override { return false; }

  private:
    double dt_;
};

}  // namespace eng
