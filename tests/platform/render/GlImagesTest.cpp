// Images of the interface drawn by the UiRenderer on a real GL context against the same images
// drawn as whole textured pieces: the parts it draws without the texture (a panel's plain
// middle, most of a disc) and the calls it merges leave the picture as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RenderTestSupport.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"

namespace render {
namespace {

using engine::Color;

// A white picture covered where `inside` holds, with 4 x 4 samples a pixel for soft edges.
template <class Inside>
ui::SpritePtr Painted(int w, int h, Color tint, Inside inside) {
    auto s = std::make_shared<ui::Sprite>();
    s->width = w;
    s->height = h;
    s->rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(float(x) + (float(sx) + 0.5f) / 4, float(y) + (float(sy) + 0.5f) / 4);
            std::uint8_t* p = &s->rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(tint.r * 255 + 0.5f);
            p[1] = std::uint8_t(tint.g * 255 + 0.5f);
            p[2] = std::uint8_t(tint.b * 255 + 0.5f);
            p[3] = std::uint8_t(hits * 255 / 16);
        }
    return s;
}

ui::SpritePtr RoundedPanel() {
    auto s = std::const_pointer_cast<ui::Sprite>(Painted(48, 48, Color::White(), [](float x, float y) {
        float cx = std::clamp(x, 16.0f, 32.0f), cy = std::clamp(y, 16.0f, 32.0f);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 256;
    }));
    s->border = {16, 16, 16, 16};
    return s;
}

ui::SpritePtr Disc(Color tint) {
    return Painted(64, 64, tint,
                   [](float x, float y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) <= 1024; });
}

// A ring: its middle is clear.
ui::SpritePtr Ring() {
    return Painted(40, 40, Color::White(), [](float x, float y) {
        float d = (x - 20) * (x - 20) + (y - 20) * (y - 20);
        return d <= 400 && d >= 196;
    });
}

struct Placed {
    ui::SpritePtr sprite;
    ui::Rect rect;  // on the canvas, y up
    Color color;
    bool sliced = false;
};

class GlImagesTest : public test::GlTest {
protected:
    // The canvas at half size: canvas units are half a pixel, and pieces fall between pixels.
    void SetUp() override { Open(240, 400); }

    test::Frame Capture(std::span<const UiQuad> quads) {
        Camera background;
        background.clearColor = Color(0.2f, 0.4f, 0.3f);
        renderer->BeginFrame(Width(), Height());
        renderer->DrawScene(background, {});
        renderer->DrawUi(quads, {ui::Canvas::kReferenceWidth, ui::Canvas::kReferenceHeight});
        test::Frame frame = test::Capture(*renderer);
        renderer->EndFrame();
        return frame;
    }

    // The image as whole pieces of a texture of its own: one quad, or nine for a sliced one.
    void Reference(const Placed& p, std::vector<std::unique_ptr<Texture>>& textures,
                   std::vector<UiQuad>& out) {
        textures.push_back(renderer->CreateTexture(p.sprite->width, p.sprite->height, TextureFormat::rgba8,
                                                   p.sprite->rgba.data()));
        const Texture* texture = textures.back().get();
        const float top = ui::Canvas::kReferenceHeight - p.rect.y - p.rect.height;
        if (!p.sliced) {
            out.push_back(UiQuad::FromRect({p.rect.x, top, p.rect.width, p.rect.height}, p.color, texture));
            return;
        }
        const float sw = float(p.sprite->width), sh = float(p.sprite->height);
        const engine::Vec4 b = p.sprite->border;  // left, bottom, right, top
        const float xs[4] = {p.rect.x, p.rect.x + b.x, p.rect.x + p.rect.width - b.z,
                             p.rect.x + p.rect.width};
        const float ys[4] = {top, top + b.w, top + p.rect.height - b.y, top + p.rect.height};
        const float us[4] = {0, b.x / sw, 1 - b.z / sw, 1};
        const float vs[4] = {0, b.w / sh, 1 - b.y / sh, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                out.push_back(UiQuad::FromRect({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, p.color,
                                               texture, 0,
                                               {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}));
    }
};

TEST_F(GlImagesTest, PlainPartsDrawnWithoutTheTextureLeaveThePictureAsItWas) {
    engine::World world;
    const ui::SpritePtr panel = RoundedPanel();
    const Placed placed[] = {
        {panel, {20, 600, 440, 170}, Color(0.1f, 0.1f, 0.2f, 0.8f), true},  // a see-through plate
        {panel, {40, 640, 150, 61}, Color(0.9f, 0.4f, 0.1f), true},         // an opaque button on it
        {panel, {251, 627, 183, 97}, Color(1, 1, 1, 0.5f), true},
        {panel, {30, 300, 37, 33}, Color(0.3f, 0.8f, 0.3f), true},  // hardly stretched
        {Disc(Color(0.2f, 0.5f, 1)), {100, 100, 120, 120}, Color::White()},
        {Disc(Color::White()), {260, 90, 57, 83}, Color(1, 0.2f, 0.2f, 0.7f)},
        {Ring(), {300, 300, 150, 150}, Color(1, 1, 0.5f)},
    };
    engine::GameObject* root = engine::CreateObject("Canvas");
    root->AddComponent<ui::Canvas>();
    for (const Placed& p : placed) {
        engine::GameObject* go = engine::CreateObject("Image", root);
        auto* rt = go->AddComponent<ui::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->pivot = {0, 0};
        rt->sizeDelta = {p.rect.width, p.rect.height};
        rt->SetAnchoredPosition({p.rect.x, p.rect.y});
        auto* image = go->AddComponent<ui::Image>();
        image->sprite = p.sprite;
        image->color = p.color;
        image->type = p.sliced ? ui::ImageType::sliced : ui::ImageType::simple;
    }

    ui::UiRenderer ui(renderer.get(), nullptr);
    std::vector<UiQuad> drawn;
    ui.Collect(drawn);
    const std::size_t solid =
        std::count_if(drawn.begin(), drawn.end(), [](const UiQuad& q) { return !q.texture; });
    EXPECT_GE(solid, 6u) << "the panels' middles and the discs' are drawn without the texture";
    const test::Frame got = Capture(drawn);
    const int calls = renderer->Stats().drawCalls;

    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<UiQuad> whole;
    for (const Placed& p : placed)
        Reference(p, textures, whole);
    const test::Frame want = Capture(whole);
    EXPECT_LE(calls, 4) << "the pieces of one kind join one call where nothing between overlaps them";

    ASSERT_EQ(got.rgba.size(), want.rgba.size());
    int differ = 0, worst = 0;
    for (std::size_t i = 0; i < got.rgba.size(); ++i) {
        const int d = std::abs(int(got.rgba[i]) - int(want.rgba[i]));
        worst = std::max(worst, d);
        differ += d > 0;
    }
    EXPECT_LE(worst, 1) << differ << " channels differ; by a level of rounding at most";
}

}  // namespace
}  // namespace render
