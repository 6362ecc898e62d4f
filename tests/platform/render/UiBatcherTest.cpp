// Interface quads: a new call only where texture, clip or blending changes, and quads that
// overlap nothing in between brought into an earlier call of their kind.
#include "platform/render/UiBatcher.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/NullRenderer.h"

namespace render {
namespace {

using engine::Color;
using engine::Vec2;

TEST(UiBatcherTest, NewCallOnlyWhereTextureOrClipChanges) {
    NullRenderer renderer;
    auto atlas = renderer.CreateTexture(64, 64, TextureFormat::alpha8);
    auto icons = renderer.CreateTexture(64, 64, TextureFormat::rgba8);
    auto quad = [&](const Texture* texture, bool clipped = false, UiRect clip = {}) {
        UiQuad q = UiQuad::FromRect({0, 0, 10, 10}, Color::White(), texture);
        q.clipped = clipped;
        q.clip = clip;
        return q;
    };
    struct Case {
        const char* name;
        std::vector<UiQuad> quads;
        std::vector<std::uint32_t> firstQuads;
    };
    const UiRect list{0, 100, 480, 300};
    const Case cases[] = {
        {"one texture", std::vector<UiQuad>(100, quad(atlas.get())), {0}},
        {"texture changes",
         {quad(atlas.get()), quad(atlas.get()), quad(icons.get()), quad(atlas.get())},
         {0, 2, 3}},
        {"untextured between",
         {quad(atlas.get()), quad(nullptr), quad(nullptr), quad(atlas.get())},
         {0, 1, 3}},
        {"into and out of a scroll view",
         {quad(atlas.get()), quad(atlas.get(), true, list), quad(atlas.get(), true, list), quad(atlas.get())},
         {0, 1, 3}},
        {"two scroll views",
         {quad(atlas.get(), true, list), quad(atlas.get(), true, {0, 400, 480, 100})},
         {0, 1}},
        {"nothing", {}, {}},
    };
    UiBatcher batcher;
    for (const Case& c : cases) {
        batcher.Build(c.quads);
        std::vector<std::uint32_t> firsts;
        std::uint32_t total = 0;
        for (const UiBatch& batch : batcher.batches()) {
            firsts.push_back(batch.firstQuad);
            total += batch.quadCount;
        }
        EXPECT_EQ(firsts, c.firstQuads) << c.name;
        EXPECT_EQ(total, c.quads.size()) << c.name;
        EXPECT_EQ(batcher.vertices().size(), 4 * c.quads.size()) << c.name;
    }
}

// A quad goes into an earlier call of its kind only past quads that do not overlap it, so the
// picture stays that of the order given.
TEST(UiBatcherTest, AQuadJoinsAnEarlierCallOnlyPastQuadsThatMissIt) {
    NullRenderer renderer;
    auto atlas = renderer.CreateTexture(64, 64, TextureFormat::alpha8);
    auto icons = renderer.CreateTexture(64, 64, TextureFormat::rgba8);
    auto at = [](float x, float y, const Texture* texture, float alpha = 1) {
        return UiQuad::FromRect({x, y, 10, 10}, Color(1, 1, 1, alpha), texture);
    };
    const Texture* a = atlas.get();
    const Texture* b = icons.get();
    // Each call as its kind (A, B the textures; S solid and opaque, s solid and see-through) and
    // the quads it holds by their place in the input.
    struct Case {
        const char* name;
        std::vector<UiQuad> quads;
        const char* calls;
    };
    const Case cases[] = {
        {"beside what is between", {at(0, 0, a), at(0, 0, b), at(50, 0, a)}, "A0,2 B1"},
        {"over what is between", {at(0, 0, a), at(0, 0, b), at(5, 5, a)}, "A0 B1 A2"},
        {"touching what is between", {at(0, 0, a), at(10, 0, b), at(20, 0, a), at(15, 9, a)}, "A0,2 B1 A3"},
        {"past two calls", {at(0, 0, a), at(20, 0, b), at(40, 0, nullptr), at(60, 0, a)}, "A0,3 B1 S2"},
        {"opaque and see-through solids",
         {at(0, 0, nullptr), at(0, 0, nullptr, 0.5f), at(30, 0, nullptr), at(30, 0, nullptr, 0.5f)},
         "S0,2 s1,3"},
        // An opaque solid that cannot reach a call without blending goes into a blended one.
        {"opaque over see-through",
         {at(0, 0, nullptr), at(0, 0, nullptr, 0.5f), at(5, 0, nullptr)},
         "S0 s1,2"},
        {"opaque past see-through", {at(0, 0, nullptr, 0.5f), at(0, 0, a), at(20, 0, nullptr)}, "s0,2 A1"},
        {"see-through over opaque",
         {at(0, 0, nullptr), at(5, 0, nullptr, 0.5f), at(40, 0, nullptr, 0.5f)},
         "S0 s1,2"},
    };
    UiBatcher batcher;
    for (const Case& c : cases) {
        batcher.Build(c.quads);
        std::string calls;
        for (const UiBatch& batch : batcher.batches()) {
            if (!calls.empty()) calls += ' ';
            calls += batch.texture == a ? 'A' : batch.texture == b ? 'B' : batch.blended ? 's' : 'S';
            EXPECT_EQ(batch.blended, batch.texture || calls.back() == 's') << c.name;
            for (std::uint32_t q = batch.firstQuad; q < batch.firstQuad + batch.quadCount; ++q) {
                // Which input quad these vertices are: by the top-left corner and the alpha.
                const UiVertex& v = batcher.vertices()[q * 4];
                for (std::size_t i = 0; i < c.quads.size(); ++i)
                    if (c.quads[i].corners[0].x == v.x && c.quads[i].corners[0].y == v.y &&
                        c.quads[i].colors[0].a == v.a && c.quads[i].texture == batch.texture) {
                        if (q != batch.firstQuad) calls += ',';
                        calls += std::to_string(i);
                        break;
                    }
            }
        }
        EXPECT_EQ(calls, c.calls) << c.name;
    }
}

TEST(UiBatcherTest, RenderTargetTexturesAreFlippedUpright) {
    NullRenderer renderer;
    auto target = renderer.CreateRenderTarget(60, 80);
    auto picture = renderer.CreateTexture(60, 80, TextureFormat::rgb8);
    UiBatcher batcher;
    const UiQuad quads[] = {UiQuad::FromRect({0, 0, 60, 80}, Color::White(), &target->Color()),
                            UiQuad::FromRect({0, 0, 60, 80}, Color::White(), picture.get())};
    batcher.Build(quads);
    auto v = batcher.vertices();
    EXPECT_EQ(v[0].v, 1.0f) << "top-left corner samples the target's last GL row, its top";
    EXPECT_EQ(v[2].v, 0.0f);
    EXPECT_EQ(v[4].v, 0.0f) << "a picture's first row is its top";
    EXPECT_EQ(v[6].v, 1.0f);
}

TEST(UiQuadTest, FromRectTurnsCounterClockwiseOnScreenAboutTheCentre) {
    UiQuad q =
        UiQuad::FromRect({100, 200, 40, 20}, Color(1, 0, 0, 0.5f), nullptr, 90, {0.5f, 0, 0.5f, 0.25f});
    // y grows downwards, so the top-left corner swings down to the bottom-left.
    const Vec2 want[4] = {{110, 230}, {110, 190}, {130, 190}, {130, 230}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q.corners[i].x, want[i].x, 1e-4f) << i;
        EXPECT_NEAR(q.corners[i].y, want[i].y, 1e-4f) << i;
    }
    EXPECT_EQ(q.uvs[0], Vec2(0.5f, 0));
    EXPECT_EQ(q.uvs[2], Vec2(1, 0.25f));
    EXPECT_EQ(q.colors[3], Color(1, 0, 0, 0.5f));
}

}  // namespace
}  // namespace render
