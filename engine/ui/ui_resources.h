#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/memory_caches.h"
#include "engine/render/canvas2d.h"
#include "engine/ui/font.h"
#include "engine/ui/sprite_atlas.h"

namespace eng {

// The fonts, the sprite atlas and the glyph pages of one run. Fonts and the
// atlas are plain memory (headless runs measure with them); textures are made
// on the canvas the first time something is drawn.
class UiResources {
  public:
    UiResources();
    ~UiResources();
    UiResources(const UiResources&) = delete;
    UiResources& operator=(const UiResources&) = delete;

    // False for a font that cannot be read; text then measures with fixed
    // advances and draws nothing.
    bool LoadFonts(const std::string& regular, const std::string& bold);
    const Font& font(bool bold) const { return bold ? bold_ : regular_; }

    // Painted on a worker thread from the moment the fonts are loaded, so a
    // windowed start paints it while the window and GL come up; waited for
    // here when it is not done yet.
    const SpriteAtlas& atlas();
    TextureHandle AtlasTexture(Canvas2D& canvas);
    // The GL context is about to be made again: the atlas, whose pixels were
    // let go once on the GPU, is painted on a worker meanwhile.
    void PaintAtlasAhead();

    struct Glyph {
        TextureHandle texture = 0;
        glm::vec4 uv{0.0f};
        int width = 0, height = 0, x0 = 0, y0 = 0;  // pixels, offset from the pen (y down)
    };
    // A glyph at a whole pixel size, rasterised into a page the first time.
    const Glyph& GetGlyph(Canvas2D& canvas, bool bold, int px, uint32_t codepoint);
    // Lines of a text as drawn, remembered: labels are laid out every frame
    // but change rarely.
    const TextLayout& LayOut(bool bold, std::string_view text, int px, float maxWidth);
    // Sends glyph pages changed this frame to the canvas.
    void Flush(Canvas2D& canvas);
    // The canvas changed (a new GL context): every texture must be made again.
    void ForgetTextures();

  private:
    struct Page {
        TextureHandle texture = 0;
        // Coverage only, here and on the GPU: the texture reads as white with
        // this for alpha, a quarter of the memory of RGBA.
        std::vector<uint8_t> alpha;
        int x = 1, y = 1, shelf = 0;
        int dirtyFrom = 0, dirtyTo = 0;  // rows changed since the last upload; empty when equal
    };
    static constexpr int kPageSize = 1024;

    void WaitForAtlas();
    CacheFreed DropGlyphPages();
    CacheFreed DropLayouts();
    // After a lost GL context, the atlas and the glyph pages are made again
    // from the pixels kept here.
    void CatchUp(Canvas2D& canvas);

    Font regular_, bold_;
    SpriteAtlas atlas_;
    std::future<SpriteAtlas> painting_;  // reads bold_: fonts change only after it is done
    TextureHandle atlasTexture_ = 0;
    Canvas2D* atlasCanvas_ = nullptr;
    uint64_t epoch_ = 0;  // the canvas's texture epoch the handles here belong to
    std::vector<Page> pages_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<std::string, TextLayout> layouts_;
    Canvas2D* pageCanvas_ = nullptr;  // where the glyph pages' textures live
    // Both are made again, glyph by glyph and text by text, as drawing asks.
    CacheRegistration dropPages_ = RegisterCache("glyph pages", [this] { return DropGlyphPages(); });
    CacheRegistration dropLayouts_ = RegisterCache("text layouts", [this] { return DropLayouts(); });
};

// Where the UI's font files live: $OFFROAD_FONTS, then the data folders of
// the XDG base directories ("fonts/truetype/dejavu/" below each). Empty when
// not found.
std::string FindFontFile(const std::string& fileName);

}  // namespace eng
