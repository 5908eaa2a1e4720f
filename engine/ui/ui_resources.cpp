/*
 * Keeps what the UI draws with: two font faces, the sprite atlas, pages of rasterized glyphs and a
 * cache of text layouts. The atlas is painted on a worker thread and collected by the first call
 * that needs it. Glyphs are packed into pages in memory when first asked for, and Flush sends the
 * changed rows to the canvas, so it has to run after the last GetGlyph and before the text is
 * rendered. CatchUp compares texture epochs and recreates the page textures from the copies in
 * memory.
 */
#include "engine/ui/ui_resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace eng {

UiResources::UiResources() = default;
// The worker reads bold_ through this, so it must end before the members are destroyed.
UiResources::~UiResources() {
    WaitForAtlas();
}

// Blocks until the worker is done. get() leaves painting_ invalid, so further calls return at once
// until a new painting starts.
void UiResources::WaitForAtlas() {
    if (!painting_.valid()) return;
    // Painted again after a lost context: only the pixels are new, and a
    // sprite found before stays valid.
    if (atlas_.built())
        atlas_.AdoptPixels(painting_.get());
    else
        atlas_ = painting_.get();
}

bool UiResources::LoadFonts(const std::string& regular, const std::string& bold) {
    // A painting still running reads bold_, which is about to be reloaded.
    WaitForAtlas();
    const bool ok = regular_.Load(regular);
    // A missing bold face falls back to the regular one rather than to nothing.
    if (!bold_.Load(bold)) bold_.Load(regular);
    glyphs_.clear();
    layouts_.clear();
    // An unbuilt atlas makes WaitForAtlas take the new one whole, sprites included, so sprite
    // pointers found earlier do not survive a font load.
    atlas_ = SpriteAtlas{};
    atlasTexture_ = 0;
    painting_ = std::async(std::launch::async, [this] {
        SpriteAtlas a;
        a.Build(&bold_);
        return a;
    });
    return ok;
}

// Does nothing while a painting is pending or pixels are still held, so at most one worker runs.
void UiResources::PaintAtlasAhead() {
    if (painting_.valid() || !atlas_.pixels().empty()) return;
    painting_ = std::async(std::launch::async, [this] {
        SpriteAtlas a;
        a.Build(&bold_);
        return a;
    });
}

const SpriteAtlas& UiResources::atlas() {
    WaitForAtlas();
    if (!atlas_.built()) atlas_.Build(&bold_);
    return atlas_;
}

void UiResources::CatchUp(Canvas2D& canvas) {
    if (canvas.textureEpoch() == epoch_) return;
    epoch_ = canvas.textureEpoch();
    atlasTexture_ = 0;
    // Glyphs store their page's texture handle, so each old handle is mapped to its replacement.
    // Their uv stay right because the page contents have not moved.
    std::unordered_map<TextureHandle, TextureHandle> moved;
    for (Page& p : pages_) {
        const TextureHandle fresh = canvas.CreateCoverageTexture(kPageSize, kPageSize, p.alpha.data());
        moved[p.texture] = fresh;
        p.texture = fresh;
        p.dirtyFrom = p.dirtyTo = 0;  // the whole page went up
    }
    for (auto& [key, g] : glyphs_)
        if (auto it = moved.find(g.texture); it != moved.end()) g.texture = it->second;
}

TextureHandle UiResources::AtlasTexture(Canvas2D& canvas) {
    CatchUp(canvas);
    if (!atlasTexture_ || atlasCanvas_ != &canvas) {
        // Collects a painting made ahead, which leaves the slower repaint below for when none was
        // started.
        atlas();
        if (atlas_.pixels().empty()) {  // let go after an earlier upload
            SpriteAtlas painted;
            painted.Build(&bold_);
            atlas_.AdoptPixels(std::move(painted));
        }
        atlasTexture_ = canvas.CreateTexture(atlas_.width(), atlas_.height(), atlas_.pixels().data());
        atlasCanvas_ = &canvas;
        // 4 MB the GPU holds now; a lost context paints them again.
        atlas_.ReleasePixels();
    }
    return atlasTexture_;
}

const UiResources::Glyph& UiResources::GetGlyph(Canvas2D& canvas, bool bold, int px, uint32_t codepoint) {
    // Bit 0 is the face, bits 1 to 19 the pixel size, and the codepoint starts at bit 20: 'A' (65)
    // at 16 px in bold gives 65 * 1048576 + 32 + 1 = 68157473.
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 20) |
                         (static_cast<uint64_t>(px & 0x7FFFF) << 1) | (bold ? 1u : 0u);
    CatchUp(canvas);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    const Font::Bitmap bmp = font(bold).Rasterize(codepoint, static_cast<float>(px));
    // A glyph with no pixels, or too big for a page, skips the packing but is still cached below,
    // so it is not rasterized again.
    if (bmp.width > 0 && bmp.width < kPageSize - 2 && bmp.height < kPageSize - 2) {
        // Room means a place on the current shelf or on a new one beneath it. Only the last page
        // is tried.
        const auto fits = [&](const Page& p) {
            if (p.x + bmp.width + 1 <= kPageSize && p.y + bmp.height + 1 <= kPageSize) return true;
            return p.y + p.shelf + 1 + bmp.height + 1 <= kPageSize;
        };
        if (pages_.empty() || !fits(pages_.back())) {
            Page p;
            p.alpha.assign(static_cast<size_t>(kPageSize) * kPageSize, 0);
            p.texture = canvas.CreateCoverageTexture(kPageSize, kPageSize, p.alpha.data());
            pageCanvas_ = &canvas;
            pages_.push_back(std::move(p));
        }
        Page& page = pages_.back();
        // The fits check has already made sure of the height, so a glyph too wide for the rest of
        // the shelf can open the next one. With a 1024 page, x = 1000 and width 30 need 1031 and
        // wrap.
        if (page.x + bmp.width + 1 > kPageSize) {
            page.x = 1;
            page.y += page.shelf + 1;
            page.shelf = 0;
        }
        for (int y = 0; y < bmp.height; ++y)
            for (int x = 0; x < bmp.width; ++x)
                page.alpha[static_cast<size_t>((page.y + y) * kPageSize + page.x + x)] =
                    bmp.pixels[static_cast<size_t>(y * bmp.width + x)];
        const float s = 1.0f / kPageSize;
        g.texture = page.texture;
        g.uv = {page.x * s, page.y * s, (page.x + bmp.width) * s, (page.y + bmp.height) * s};
        g.width = bmp.width;
        g.height = bmp.height;
        g.x0 = bmp.x0;
        g.y0 = bmp.y0;
        // Equal bounds mean a clean page. Otherwise the range grows to cover both: rows 1 to 20
        // and then 22 to 40 become 1 to 40.
        if (page.dirtyFrom == page.dirtyTo) {
            page.dirtyFrom = page.y;
            page.dirtyTo = page.y + bmp.height;
        } else {
            page.dirtyFrom = std::min(page.dirtyFrom, page.y);
            page.dirtyTo = std::max(page.dirtyTo, page.y + bmp.height);
        }
        page.x += bmp.width + 1;
        page.shelf = std::max(page.shelf, bmp.height);
    }
    return glyphs_.emplace(key, g).first->second;
}

// The returned reference lasts only until the cache is cleared, which a later call can do when it
// adds a text.
const TextLayout& UiResources::LayOut(bool bold, std::string_view text, int px, float maxWidth) {
    // Runs for every text drawn each frame: one string, no number formatting.
    const int width = static_cast<int>(maxWidth);
    std::string key;
    key.reserve(text.size() + 2 + sizeof px + sizeof width);
    key.append(text);
    // What follows the text has a fixed length, so two different requests cannot build the same
    // key. The width counts in whole pixels: 200.2 and 200.9 share a layout.
    key += '\0';
    key += bold ? 'b' : 'r';
    key.append(reinterpret_cast<const char*>(&px), sizeof px);
    key.append(reinterpret_cast<const char*>(&width), sizeof width);
    auto it = layouts_.find(key);
    if (it != layouts_.end()) return it->second;
    // Texts that change every frame (timers, speeds) must not grow it for ever.
    if (layouts_.size() > 2048) layouts_.clear();
    return layouts_.emplace(std::move(key), LayOutText(font(bold), text, static_cast<float>(px), maxWidth))
        .first->second;
}

void UiResources::Flush(Canvas2D& canvas) {
    CatchUp(canvas);
    // Only the rows new glyphs went into: a 1024 x 1024 page is 1 MB to send whole.
    for (Page& p : pages_)
        if (p.dirtyTo > p.dirtyFrom) {
            // One byte per pixel, end row excluded: a range of 22 to 40 starts at byte 22 * 1024
            // and sends 18 rows.
            canvas.UpdateTextureRows(p.texture, kPageSize, kPageSize,
                                     p.alpha.data() + static_cast<size_t>(p.dirtyFrom) * kPageSize,
                                     p.dirtyFrom, p.dirtyTo - p.dirtyFrom);
            p.dirtyFrom = p.dirtyTo = 0;
        }
}

// Glyphs go with the pages, since their handles and uv point into them; references from GetGlyph
// end here too. The bytes reported are those of the copies in memory.
CacheFreed UiResources::DropGlyphPages() {
    CacheFreed freed{pages_.size(), 0};
    for (const Page& p : pages_) {
        freed.bytes += p.alpha.capacity();
        if (pageCanvas_ && p.texture) pageCanvas_->DestroyTexture(p.texture);
    }
    pages_.clear();
    glyphs_.clear();
    return freed;
}

// The byte count is an estimate from keys, layouts and line texts, without the container's own
// overhead.
CacheFreed UiResources::DropLayouts() {
    CacheFreed freed{layouts_.size(), 0};
    for (const auto& [key, layout] : layouts_) {
        freed.bytes += key.capacity() + sizeof layout;
        for (const TextLine& line : layout.lines)
            freed.bytes += sizeof line + line.text.capacity();
    }
    layouts_.clear();
    return freed;
}

// Drops the handles without calling the canvas, unlike DropGlyphPages, which destroys its
// textures. Sprites and layouts stay, as they hold no handles.
void UiResources::ForgetTextures() {
    pages_.clear();
    glyphs_.clear();
    pageCanvas_ = nullptr;
    atlasTexture_ = 0;
    atlasCanvas_ = nullptr;
    epoch_ = 0;
}

// Returns the first match, or an empty string when no directory has the file. The override
// directory is searched first and as given; the user's data directory and then the system ones get
// the font subfolder appended.
std::string FindFontFile(const std::string& fileName) {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("OFFROAD_FONTS"); env && *env) dirs.push_back(env);
    std::string data;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home)
        data = home;
    else if (const char* h = std::getenv("HOME"); h && *h)
        data = std::string(h) + "/.local/share";
    const char* sys = std::getenv("XDG_DATA_DIRS");
    // The XDG base-directory default when the variable is unset.
    data += std::string(":") + (sys && *sys ? sys : "/usr/local/share:/usr/share");
    std::stringstream ss(data);
    for (std::string d; std::getline(ss, d, ':');)
        if (!d.empty()) dirs.push_back(d + "/fonts/truetype/dejavu");
    // With an error code, a directory that cannot be read counts as a miss instead of throwing.
    std::error_code ec;
    for (const std::string& d : dirs) {
        const std::string path = d + "/" + fileName;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return "";
}

}  // namespace eng
