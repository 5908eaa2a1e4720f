// What the UI hands the canvas: panel alpha fading whole subtrees, a pressed
// button darkening what it shows, text as one quad per visible glyph.

#include <glm/trigonometric.hpp>
#include <set>

#include "engine/ui/font.h"
#include "tests/ui/ui_fixture.h"

namespace eng::test {
namespace {

class RecordingCanvas : public Canvas2D {
  public:
    struct Quad {
        Rect2D rect;
        TextureHandle texture;
        glm::vec4 color;
        float turn = 0.0f;  // radians, counter-clockwise on screen
    };
    TextureHandle CreateTexture(int w, int h, const uint8_t*) override {
        if (w <= 0 || h <= 0) return 0;
        live.insert(++next_);
        return next_;
    }
    void UpdateTexture(TextureHandle, int, int, const uint8_t*) override { ++updates; }
    void UpdateTextureRows(TextureHandle, int, int h, const uint8_t*, int first, int rows) override {
        ++updates;
        EXPECT_GE(first, 0);
        EXPECT_LE(first + rows, h);
        rowsSent += rows;
    }
    void DestroyTexture(TextureHandle) override {}
    void DrawQuad(const Rect2D& r, TextureHandle t, const glm::vec4&, const glm::vec4& c) override {
        quads.push_back({r, t, c});
    }
    void DrawQuadTurned(const Rect2D& r, float radians, TextureHandle t, const glm::vec4&,
                        const glm::vec4& c) override {
        quads.push_back({r, t, c, radians});
    }
    void PushClip(const Rect2D& r) override { clips.push_back(r); }
    void PopClip() override {}
    glm::vec2 size() const override { return {1920, 1080}; }
    size_t queuedQuads() const override { return quads.size(); }
    uint64_t textureEpoch() const override { return epoch; }
    // What a lost GL context does: every texture made so far is gone.
    void LoseTextures() {
        live.clear();
        ++epoch;
    }

    std::vector<Quad> quads;
    std::vector<Rect2D> clips;
    int updates = 0;
    int rowsSent = 0;
    std::set<TextureHandle> live;
    uint64_t epoch = 0;

  private:
    TextureHandle next_ = 0;
};

class UiDraw : public UiTest {
  protected:
    UiDraw() {
        const std::string regular = FindFontFile("DejaVuSans.ttf");
        fonts = ui.resources().LoadFonts(regular, FindFontFile("DejaVuSans-Bold.ttf"));
    }
    // Pictures free their textures on the canvas as they go: before it goes.
    ~UiDraw() override { world.Shutdown(); }
    void Draw() {
        canvas2d.quads.clear();
        canvas2d.clips.clear();
        ui.Draw(world, canvas2d, screen);
    }
    RecordingCanvas canvas2d;
    bool fonts = false;
};

TEST_F(UiDraw, APanelsAlphaFadesEverythingUnderIt) {
    ObjectRef group = Rect("Group", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});
    auto panel = group->AddComponent<Panel>();
    panel->color = {0, 0, 0, 0.5f};
    panel->alpha = 0.4f;
    ObjectRef icon = Rect("Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, group.get());
    auto sprite = icon->AddComponent<Sprite>();
    sprite->sprite = "coin";
    sprite->color = {1, 1, 1, 0.5f};
    Draw();
    ASSERT_EQ(canvas2d.quads.size(), 2u);
    EXPECT_FLOAT_EQ(canvas2d.quads[0].color.w, 0.5f * 0.4f);
    EXPECT_FLOAT_EQ(canvas2d.quads[1].color.w, 0.5f * 0.4f);
    // The coin sits centred on a 1920 × 1080 screen, y down, 100 pixels square.
    EXPECT_FLOAT_EQ(canvas2d.quads[1].rect.x, 910.0f);
    EXPECT_FLOAT_EQ(canvas2d.quads[1].rect.y, 490.0f);
    EXPECT_FLOAT_EQ(canvas2d.quads[1].rect.w, 100.0f);

    panel->alpha = 0.0f;
    Draw();
    EXPECT_TRUE(canvas2d.quads.empty());  // nothing invisible is sent
    group->SetActive(false);
    panel->alpha = 1.0f;
    Draw();
    EXPECT_TRUE(canvas2d.quads.empty());
}

// The wheel turns with the finger: its picture must turn on screen about its
// own centre, not slide, and the frames around it stay straight.
TEST_F(UiDraw, ATurnedPictureDrawsTurnedAboutItsCentre) {
    ObjectRef wheel = Rect("Wheel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    wheel->AddComponent<Sprite>()->sprite = "steering_wheel";
    Draw();
    ASSERT_EQ(canvas2d.quads.size(), 1u);
    EXPECT_FLOAT_EQ(canvas2d.quads[0].turn, 0.0f);

    struct Case {
        float degrees;  // the object's z rotation, counter-clockwise
    };
    for (Case c : {Case{30.0f}, Case{-90.0f}, Case{170.0f}}) {
        wheel->transform().SetLocalEulerAngles({0, 0, c.degrees});
        Draw();
        ASSERT_EQ(canvas2d.quads.size(), 1u) << c.degrees;
        const RecordingCanvas::Quad& q = canvas2d.quads[0];
        EXPECT_NEAR(q.turn, glm::radians(c.degrees), 1e-4f) << c.degrees;
        // The same square, centred where the straight one was.
        EXPECT_NEAR(q.rect.x + q.rect.w * 0.5f, 960.0f, 1e-3f);
        EXPECT_NEAR(q.rect.y + q.rect.h * 0.5f, 540.0f, 1e-3f);
        EXPECT_NEAR(q.rect.w, 200.0f, 1e-3f);
    }

    ObjectRef plate = Rect("Plate", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 120});
    plate->AddComponent<Sprite>()->sprite = "button";
    plate->transform().SetLocalEulerAngles({0, 0, 20.0f});
    wheel->SetActive(false);
    Draw();
    ASSERT_EQ(canvas2d.quads.size(), 9u);
    for (const auto& q : canvas2d.quads)
        EXPECT_EQ(q.turn, 0.0f);
}

TEST_F(UiDraw, APressedButtonDarkensItsPictureAndAFrameIsNineSlices) {
    ObjectRef o = Rect("Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 120});
    auto s = o->AddComponent<Sprite>();
    s->sprite = "button";
    auto b = MakeButton(o);
    Draw();
    ASSERT_EQ(canvas2d.quads.size(), 9u);
    EXPECT_FLOAT_EQ(canvas2d.quads[4].color.x, 1.0f);
    b->Press();
    Draw();
    EXPECT_LT(canvas2d.quads[4].color.x, 1.0f);
    // Corners keep their shape: the top-left slice is square.
    EXPECT_FLOAT_EQ(canvas2d.quads[0].rect.w, canvas2d.quads[0].rect.h);
}

TEST_F(UiDraw, AFrameFillsAWideButtonEvenWhenAskedToKeepItsAspect) {
    // A square frame fitted into a wide button left a small square under its caption.
    ObjectRef o = Rect("Next", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 110});
    auto s = o->AddComponent<Sprite>();
    s->sprite = "button";
    s->preserveAspect = true;
    Draw();
    ASSERT_EQ(canvas2d.quads.size(), 9u);
    EXPECT_FLOAT_EQ(canvas2d.quads[0].rect.x, 960.0f - 180.0f);
    EXPECT_FLOAT_EQ(canvas2d.quads[8].rect.x + canvas2d.quads[8].rect.w, 960.0f + 180.0f);
    // A picture still keeps its shape.
    s->sprite = "coin";
    Draw();
    ASSERT_EQ(canvas2d.quads.size(), 1u);
    EXPECT_FLOAT_EQ(canvas2d.quads[0].rect.w, 110.0f);
}

TEST_F(UiDraw, AMaskClipsWhatSlidesUnderItAndSkipsWhatLiesOutside) {
    ObjectRef view = Rect("View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    view->AddComponent<RectMask>();
    for (float x : {0.0f, 250.0f, 900.0f}) {  // in view, partly out, wholly out
        ObjectRef tile = Rect("Tile", {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {180, 180}, view.get());
        tile->AddComponent<Sprite>()->sprite = "coin";
    }
    Draw();
    EXPECT_EQ(canvas2d.quads.size(), 2u);
    ASSERT_EQ(canvas2d.clips.size(), 2u);
    // The view on a 1920 × 1080 screen, y down.
    EXPECT_FLOAT_EQ(canvas2d.clips[0].x, 760.0f);
    EXPECT_FLOAT_EQ(canvas2d.clips[0].y, 440.0f);
    EXPECT_FLOAT_EQ(canvas2d.clips[0].w, 400.0f);
    EXPECT_FLOAT_EQ(canvas2d.clips[0].h, 200.0f);
}

TEST_F(UiDraw, OutlinedTextsAndIconsDrawARimOfEightCopiesUnderThem) {
    if (!fonts) GTEST_SKIP() << "DejaVu Sans is not installed";
    ObjectRef o = Rect("Timer", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100});
    auto l = o->AddComponent<Label>();
    l->text = "0:45";
    Draw();
    ASSERT_EQ(canvas2d.quads.size(), 4u);
    const Rect2D plain = canvas2d.quads[0].rect;
    l->outline = 3.0f;
    l->outlineColor = {0, 0, 0, 0.8f};
    Draw();
    ASSERT_EQ(canvas2d.quads.size(), 4u * 9u);
    for (size_t i = 0; i < 4u * 8u; ++i)
        EXPECT_FLOAT_EQ(canvas2d.quads[i].color.w, 0.8f) << i;
    EXPECT_FLOAT_EQ(canvas2d.quads[0].rect.x, plain.x - 3.0f);  // the first copy, 3 px left
    EXPECT_FLOAT_EQ(canvas2d.quads[32].rect.x, plain.x);        // the text itself, on top
    EXPECT_FLOAT_EQ(canvas2d.quads[32].color.x, 1.0f);

    // An icon's rim, the same way.
    o->SetActive(false);
    ObjectRef icon = Rect("Pause", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    auto sprite = icon->AddComponent<Sprite>();
    sprite->sprite = "icon_pause";
    sprite->outline = 3.0f;
    Draw();
    ASSERT_EQ(canvas2d.quads.size(), 9u);
    EXPECT_FLOAT_EQ(canvas2d.quads[0].rect.x, 960.0f - 60.0f - 3.0f);
    EXPECT_FLOAT_EQ(canvas2d.quads[0].color.x, 0.0f);
    EXPECT_FLOAT_EQ(canvas2d.quads[8].rect.x, 960.0f - 60.0f);
    EXPECT_FLOAT_EQ(canvas2d.quads[8].color.x, 1.0f);
}

TEST_F(UiDraw, TextIsOneQuadPerVisibleGlyphFromOneAtlasPage) {
    if (!fonts) GTEST_SKIP() << "DejaVu Sans is not installed";
    ObjectRef o = Rect("Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100});
    auto l = o->AddComponent<Label>();
    l->text = "Level 07";
    Draw();
    EXPECT_EQ(canvas2d.quads.size(), 7u);  // the space draws nothing
    for (const auto& q : canvas2d.quads)
        EXPECT_EQ(q.texture, canvas2d.quads[0].texture);
    EXPECT_GE(canvas2d.updates, 1);  // the new glyphs went up
    EXPECT_GT(canvas2d.rowsSent, 0);
    EXPECT_LT(canvas2d.rowsSent, 200);  // their rows, not the whole 1024-row page
    const int updates = canvas2d.updates;
    Draw();
    EXPECT_EQ(canvas2d.updates, updates);  // nothing new: no upload
    // A glyph drawn later sends only its shelf's rows.
    l->text = "Level 07 WQ";
    const int rows = canvas2d.rowsSent;
    Draw();
    EXPECT_GT(canvas2d.rowsSent, rows);
    EXPECT_LT(canvas2d.rowsSent - rows, 200);
}

// After a lost GL context the atlas, the glyph page and a picture are made
// again by their owners: every quad names a texture that exists now, and a
// glyph rasterised before the loss still draws from the new page.
TEST_F(UiDraw, AfterALostContextEveryQuadDrawsFromATextureMadeAgain) {
    if (!fonts) GTEST_SKIP() << "DejaVu Sans is not installed";
    ObjectRef caption = Rect("Caption", {0.5f, 0.8f}, {0.5f, 0.8f}, {0, 0}, {800, 100});
    caption->AddComponent<Label>()->text = "Level 07";
    ObjectRef coin = Rect("Coin", {0.2f, 0.5f}, {0.2f, 0.5f}, {0, 0}, {100, 100});
    coin->AddComponent<Sprite>()->sprite = "coin";
    ObjectRef picture = Rect("Picture", {0.8f, 0.5f}, {0.8f, 0.5f}, {0, 0}, {64, 64});
    picture->AddComponent<UITexture>()->SetPixels(2, 2, std::vector<uint8_t>(16, 200));
    auto drawnFromLive = [&] {
        size_t dead = 0;
        for (const auto& q : canvas2d.quads)
            if (q.texture != 0 && !canvas2d.live.count(q.texture)) ++dead;
        return dead;
    };
    Draw();
    const size_t quads = canvas2d.quads.size();
    ASSERT_EQ(quads, 7u + 1u + 1u);
    EXPECT_EQ(drawnFromLive(), 0u);

    canvas2d.LoseTextures();
    Draw();
    EXPECT_EQ(canvas2d.quads.size(), quads);
    EXPECT_EQ(drawnFromLive(), 0u) << "a quad names a texture of the lost context";
    // Glyphs new since the loss go onto the page made again, not a dead one.
    caption->GetComponent<Label>()->text = "Level 07 WQ";
    Draw();
    EXPECT_EQ(drawnFromLive(), 0u);
}

}  // namespace
}  // namespace eng::test
