// The interface pass on a real GL context: batching, alpha, glyph atlases, clipping and order.
// The canvas is the window's own size, so canvas units are pixels here.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace render {
namespace {

using engine::Color;
using test::ColorNear;
using test::Frame;

// Each test builds quads in canvas units, passes them to Draw and checks single pixels of the
// frame that comes back. Draw first runs an empty scene pass that clears to black, so a pixel no
// quad touches reads as zero, then lays the quads over it in the order given. The pixels are
// captured before EndFrame, while the renderer's draw counts are read after Draw returns.
class GlUiTest : public test::GlTest {
protected:
    Frame Draw(std::span<const UiQuad> quads) {
        Camera background;
        background.clearColor = Color(0, 0, 0);
        renderer->BeginFrame(Width(), Height());
        renderer->DrawScene(background, {});
        renderer->DrawUi(quads, {96, 96});
        Frame frame = test::Capture(*renderer);
        renderer->EndFrame();
        return frame;
    }
};

TEST_F(GlUiTest, HundredQuadsOnOneAtlasAreOneDrawCall) {
    std::vector<std::uint8_t> opaque(16 * 16, 255);
    auto atlas = renderer->CreateTexture(16, 16, TextureFormat::alpha8, opaque.data());
    ASSERT_TRUE(atlas);
    std::vector<UiQuad> quads;
    for (int i = 0; i < 100; ++i) {
        // The tint changes at every quad, so a single call is possible only if colour travels with
        // the quad and does not split the batch.
        Color tint = i % 2 ? Color(1, 1, 0) : Color(0, 1, 1);
        quads.push_back(UiQuad::FromRect({(i % 10) * 9.6f, (i / 10) * 9.6f, 8, 8}, tint, atlas.get()));
    }
    Frame frame = Draw(quads);
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    EXPECT_EQ(renderer->Stats().uiQuads, 100);
    for (int i = 0; i < 100; ++i) {
        // Samples the middle of each 8-unit quad on its 9.6-unit pitch: quad 37 is column 7, row
        // 3, so pixel (71, 32), and being odd it is yellow.
        int x = static_cast<int>((i % 10) * 9.6f + 4), y = static_cast<int>((i / 10) * 9.6f + 4);
        EXPECT_TRUE(
            ColorNear(frame.At(x, y), i % 2 ? std::array<float, 3>{1, 1, 0} : std::array<float, 3>{0, 1, 1}))
            << "quad " << i;
    }
}

TEST_F(GlUiTest, AlphaBlendsAndGlyphAtlasesTintByTheQuadColour) {
    // A two-texel glyph atlas: left texel covered, right one empty.
    const std::uint8_t glyph[2] = {255, 0};
    auto atlas = renderer->CreateTexture(2, 1, TextureFormat::alpha8, glyph, {TextureFilter::nearest});
    ASSERT_TRUE(atlas);
    UiQuad gradient = UiQuad::FromRect({0, 48, 96, 48}, Color::White());
    // Corners 0 and 3 are the two on the left.
    gradient.colors[0] = gradient.colors[3] = Color(0, 0, 1);  // left edge blue, right edge white
    const UiQuad quads[] = {
        UiQuad::FromRect({0, 0, 96, 48}, Color(1, 1, 1, 0.5f)),
        UiQuad::FromRect({0, 0, 96, 24}, Color(1, 0, 0), atlas.get()),
        gradient,
    };
    Frame frame = Draw(quads);
    EXPECT_TRUE(ColorNear(frame.At(20, 10), {1, 0, 0})) << "covered glyph texel in the text colour";
    EXPECT_TRUE(ColorNear(frame.At(70, 10), {0.5f, 0.5f, 0.5f})) << "empty texel shows what is below";
    EXPECT_TRUE(ColorNear(frame.At(48, 36), {0.5f, 0.5f, 0.5f})) << "half-transparent white over black";
    // The centre of pixel 1 lies 1.5/96 along the gradient, which already adds about 4 of 255 to
    // red and green, hence the wider tolerance.
    EXPECT_TRUE(ColorNear(frame.At(1, 70), {0, 0, 1}, 4));
    EXPECT_TRUE(ColorNear(frame.At(94, 70), {1, 1, 1}, 4));
    EXPECT_TRUE(ColorNear(frame.At(48, 70), {0.5f, 0.5f, 1}, 4));
}

TEST_F(GlUiTest, ClippedQuadsStayInsideTheirScrollView) {
    UiQuad row = UiQuad::FromRect({0, 0, 96, 96}, Color(0, 1, 0));
    row.clipped = true;
    // Left, top, width and height: the visible part spans x 24 to 72 and y 12 to 36, so (70, 34)
    // is just inside its far corner.
    row.clip = {24, 12, 48, 24};
    Frame frame = Draw({&row, 1});
    EXPECT_TRUE(ColorNear(frame.At(30, 20), {0, 1, 0}));
    EXPECT_TRUE(ColorNear(frame.At(70, 34), {0, 1, 0}));
    for (auto [x, y] : {std::pair{20, 20}, {76, 20}, {48, 8}, {48, 40}, {48, 90}})
        EXPECT_TRUE(ColorNear(frame.At(x, y), {0, 0, 0})) << x << ", " << y;
}

TEST_F(GlUiTest, LaterQuadsCoverEarlierOnesWhateverTheirTexture) {
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    auto a = renderer->CreateTexture(1, 1, TextureFormat::rgba8, whitePixel);
    // Same pixels as the first texture but a separate object, so the quads form three runs: a, b,
    // a.
    auto b = renderer->CreateTexture(1, 1, TextureFormat::rgba8, whitePixel);
    const UiQuad quads[] = {
        UiQuad::FromRect({0, 0, 60, 60}, Color(1, 0, 0), a.get()),
        UiQuad::FromRect({30, 30, 60, 60}, Color(0, 0, 1), b.get()),
        UiQuad::FromRect({50, 50, 10, 10}, Color(0, 1, 0), a.get()),
    };
    Frame frame = Draw(quads);
    EXPECT_EQ(renderer->Stats().drawCalls, 3) << "one call per run of a texture";
    EXPECT_TRUE(ColorNear(frame.At(10, 10), {1, 0, 0}));
    EXPECT_TRUE(ColorNear(frame.At(40, 40), {0, 0, 1}));
    // This point lies in all three quads. Joining the green quad to the earlier run of its texture
    // would leave it under the blue one.
    EXPECT_TRUE(ColorNear(frame.At(55, 55), {0, 1, 0}));
}

TEST_F(GlUiTest, TextureUpdatesShowInTheRectangleGiven) {
    std::vector<std::uint8_t> black(8 * 8 * 3, 0);
    auto texture = renderer->CreateTexture(8, 8, TextureFormat::rgb8, black.data(), {TextureFilter::nearest});
    ASSERT_TRUE(texture);
    std::vector<std::uint8_t> yellow(4 * 2 * 3);
    for (std::size_t i = 0; i < yellow.size(); i += 3)
        yellow[i] = yellow[i + 1] = 255;
    // A texel covers 12 canvas units here, so the update fills x 48 to 96 and y 0 to 24; the black
    // samples lie just below it and to its left.
    ASSERT_TRUE(texture->Update(4, 0, 4, 2, yellow.data()));  // top-right corner, two rows
    Frame frame = Draw(std::array{UiQuad::FromRect({0, 0, 96, 96}, Color::White(), texture.get())});
    EXPECT_TRUE(ColorNear(frame.At(80, 6), {1, 1, 0}));
    EXPECT_TRUE(ColorNear(frame.At(80, 30), {0, 0, 0}));
    EXPECT_TRUE(ColorNear(frame.At(20, 6), {0, 0, 0}));
}

}  // namespace
}  // namespace render
