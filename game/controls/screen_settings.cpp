/*
 * Registers four small screen components: one works out and logs a reduced render size, two
 * measure frame rate, and one keeps its object across scene loads. FpsRead averages over an
 * interval and writes the result to a label object, while FPSDisplay smooths per frame in Update
 * and draws its own text in OnOverlay.
 */
#include "game/controls/screen_settings.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/screen.h"
#include "engine/ui/ui_system.h"
#include "game/common/scene_objects.h"

void ResulationSetting::Start() {
    const eng::Screen* screen = world().service<eng::Screen>();
    if (!screen) return;
    // The cast drops the fraction, so a 1366 x 768 screen gives 1092 x 614.
    width = static_cast<int>(static_cast<float>(screen->width) * 0.8f);
    height = static_cast<int>(static_cast<float>(screen->height) * 0.8f);
    eng::log::Info("render size " + std::to_string(width) + " x " + std::to_string(height));
}

void FpsRead::Start() {
    timeleft = updateInterval;
}

void FpsRead::Update() {
    const double dt = world().time().deltaTime();
    if (!(dt > 0.0)) return;
    timeleft -= static_cast<float>(dt);
    // dt is game time, so dividing timeScale by it gives the real rate: at half speed a 60 fps
    // frame has dt 1/120 and adds 0.5 * 120 = 60.
    accum += static_cast<float>(world().time().timeScale / dt);
    ++frames;
    if (timeleft <= 0.0f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02ld",
                      std::lround(frames > 0 ? accum / static_cast<float>(frames) : 0.0f));
        game::SetLabel(fpsLabel, buf);
        accum = 0.0f;
        frames = 0;
        timeleft = updateInterval;
    }
}

void FPSDisplay::Update() {
    // Moves a tenth of the way to the newest frame time: from 20 ms, one 30 ms frame reads 21 ms.
    deltaTime += (static_cast<float>(world().time().unscaledDeltaTime()) - deltaTime) * 0.1f;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", deltaTime * 1000.0f,
                  deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f);
    text = buf;
}

void FPSDisplay::OnOverlay() {
    eng::UiSystem* ui = world().service<eng::UiSystem>();
    if (!ui || !ui->overlay().drawing()) return;
    const glm::vec2 screen = ui->overlay().screenSize();
    const int h = static_cast<int>(screen.y);
    // Whole-number division gives a text height of about 1/25 of the screen: 1080 and 1081 both
    // give 43.
    const float size = static_cast<float>((h - h % 2) / 25);
    const eng::Rect2D& safe = ui->overlay().safeArea();
    ui->overlay().Label({safe.x, safe.y, safe.w, size}, text, size);
}

void UIChecker::Start() {
    world().DontDestroyOnLoad(gameObject());
    once = false;
}

void RegisterScreenSettings(eng::Registry& registry) {
    registry.Register<ResulationSetting>("ResulationSetting")
        .Field("width", &ResulationSetting::width)
        .Field("height", &ResulationSetting::height);
    registry.Register<FpsRead>("FpsRead")
        .Field("fpsLabel", &FpsRead::fpsLabel)
        .Field("updateInterval", &FpsRead::updateInterval)
        .Field("accum", &FpsRead::accum)
        .Field("frames", &FpsRead::frames)
        .Field("timeleft", &FpsRead::timeleft);
    registry.Register<FPSDisplay>("FPSDisplay")
        .Field("deltaTime", &FPSDisplay::deltaTime)
        .Field("text", &FPSDisplay::text);
    registry.Register<UIChecker>("UIChecker").Static("once", &UIChecker::once);
}
