/*
 * Draws a full-screen ad card from the state of the ad on screen and turns a lifted finger into a
 * request to close it. Drawing and touch handling both take the button's rectangle from
 * AdCloseButton, so what the player sees and what reacts agree as long as both get the same safe
 * area. The card only reads the ad's state; closing goes through AdNetwork.
 */
#include "engine/sdk/ad_card.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/touch.h"
#include "engine/ui/overlay.h"

namespace eng::sdk {

Rect2D AdCloseButton(const Rect2D& safe) {
    // A tenth of the shorter side, but at least 48 pixels. A 1080 by 1920 area at the origin gives
    // side 108, x 945 and y 27, which leaves a margin of 27 pixels.
    const float side = std::max(48.0f, std::min(safe.w, safe.h) * 0.1f);
    return {safe.x + safe.w - side * 1.25f, safe.y + side * 0.25f, side, side};
}

void DrawAdCard(Overlay& overlay, const AdNetwork::Showing& ad) {
    if (!overlay.drawing()) return;
    const glm::vec2 s = overlay.screenSize();
    const Rect2D& safe = overlay.safeArea();
    const float unit = std::min(safe.w, safe.h);
    overlay.Box({0, 0, s.x, s.y}, {0.04f, 0.05f, 0.08f, 1.0f});
    const glm::vec2 mid(safe.x + safe.w * 0.5f, safe.y + safe.h * 0.5f);
    const Rect2D card{mid.x - unit * 0.6f, mid.y - unit * 0.3f, unit * 1.2f, unit * 0.6f};
    overlay.Box(card, {0.93f, 0.93f, 0.9f, 1.0f});
    overlay.Box({card.x, card.y, card.w, unit * 0.08f}, {0.95f, 0.62f, 0.1f, 1.0f});
    overlay.Label({card.x, card.y, card.w, unit * 0.08f}, "Advertisement", unit * 0.05f,
                  {0.1f, 0.1f, 0.1f, 1.0f}, HAlign::Center, VAlign::Middle);
    const char* what = ad.kind == AdKind::Rewarded  ? "Rewarded video"
                       : ad.kind == AdKind::AppOpen ? "Welcome back"
                                                    : "Sponsored";
    overlay.Label({card.x, card.y + unit * 0.16f, card.w, unit * 0.12f}, what, unit * 0.08f,
                  {0.15f, 0.15f, 0.2f, 1.0f}, HAlign::Center, VAlign::Middle);
    // Rounded up, so 0.2 s left still reads 1, and the thanks appear only once the ad is closable.
    const int left = static_cast<int>(std::ceil(std::max(0.0, ad.length - ad.played)));
    const std::string countdown =
        left > 0 ? (ad.kind == AdKind::Rewarded ? "Reward in " : "Close in ") + std::to_string(left) + " s"
                 : "Thanks for watching";
    overlay.Label({card.x, card.y + unit * 0.34f, card.w, unit * 0.1f}, countdown, unit * 0.055f,
                  {0.3f, 0.3f, 0.35f, 1.0f}, HAlign::Center, VAlign::Middle);
    // A length of zero counts as fully played, which also avoids dividing by it.
    const float progress =
        ad.length > 0 ? static_cast<float>(std::clamp(ad.played / ad.length, 0.0, 1.0)) : 1.0f;
    const Rect2D bar{card.x + unit * 0.1f, card.y + card.h - unit * 0.08f, card.w - unit * 0.2f,
                     unit * 0.025f};
    overlay.Box(bar, {0.75f, 0.75f, 0.72f, 1.0f});
    overlay.Box({bar.x, bar.y, bar.w * progress, bar.h}, {0.95f, 0.62f, 0.1f, 1.0f});
    if (ad.closable()) {
        const Rect2D close = AdCloseButton(safe);
        overlay.Box(close, {0.2f, 0.2f, 0.22f, 0.9f});
        overlay.Label(close, "X", close.h * 0.6f, {1, 1, 1, 1}, HAlign::Center, VAlign::Middle);
    }
}

void HandleAdTouches(AdNetwork& ads, const Touches& touches, glm::vec2 screen, const Rect2D& safe) {
    const auto& ad = ads.showing();
    if (!ad || !ad->closable()) return;
    const Rect2D close = AdCloseButton(safe);
    for (const Touch& t : touches.touches()) {
        if (t.phase != TouchPhase::Ended) continue;
        // Touches have y up, the button y down: on a screen 1920 high, a touch at y 1850 becomes
        // 70.
        const float x = t.position.x, y = screen.y - t.position.y;
        if (x >= close.x && x <= close.x + close.w && y >= close.y && y <= close.y + close.h) {
            ads.Close();
            // Close runs game callbacks that may show another ad, so the remaining touches must
            // not reach it.
            return;
        }
    }
}

}  // namespace eng::sdk
