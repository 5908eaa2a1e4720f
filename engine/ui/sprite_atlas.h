#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Font;

// The UI's pictures, drawn in code once at start into one RGBA image:
// buttons, panels, pedals, arrows, lock, video badge, coin, star, gears D and
// R, a steering wheel and icons. Shapes are signed-distance fields rendered
// with a one-pixel soft edge, so they stay smooth at any size near their own.
// Most are white with shading and take the widget's colour as a tint.
//
// Names: frames (nine-sliced) "button", "panel", "frame", "pill", "shadow";
// "circle", "ring"; pedals "gas", "gas_pressed", "brake", "brake_pressed";
// "arrow_left/right/up/down", "chevron_left/right"; "lock", "video", "coin",
// "star", "star_empty", "gear_d", "gear_r", "steering_wheel"; icons
// "icon_home", "icon_restart", "icon_pause", "icon_play", "icon_settings",
// "icon_close", "icon_check", "icon_music", "icon_sound", "icon_camera",
// "icon_cart", "icon_plus", "icon_minus", "icon_wrench", "icon_winch".
class SpriteAtlas {
  public:
    struct Sprite {
        int x = 0, y = 0, w = 0, h = 0;  // pixels in the atlas, y down
        int border = 0;                  // nine-slice border in atlas pixels (0: stretched whole)
    };

    // `bold` draws the gear letters; without it they are left out.
    void Build(const Font* bold);
    bool built() const { return width_ > 0; }
    // The sprites stay known; the pixels go once they are on the GPU, and
    // Build paints them again the next time they are needed.
    void ReleasePixels() { std::vector<uint8_t>().swap(pixels_); }
    // Takes the pixels of the same atlas painted again; the sprites (which
    // callers hold pointers into) stay where they are.
    void AdoptPixels(SpriteAtlas&& painted) { pixels_ = std::move(painted.pixels_); }

    const Sprite* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    // {u0, v0, u1, v1} of a sub-rectangle of a sprite, in atlas pixels.
    glm::vec4 Uv(int x, int y, int w, int h) const;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace eng
