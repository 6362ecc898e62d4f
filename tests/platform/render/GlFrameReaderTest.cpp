// The frame reader's feed: each wanted frame reaches the reader two frames later, top row first,
// as the letterbox's picture only, with the stamp it was asked under, and the window shows it a
// frame late; unwanted frames cost no read and a reader that goes away gets nothing more.
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderTestSupport.h"

namespace render {
namespace {

struct Taken {
    std::int64_t stamp;
    test::Frame frame;
};

class RecordingReader final : public FrameReader {
public:
    bool wanted = true;
    std::int64_t nextStamp = 100;
    std::vector<Taken> taken;

    bool WantsFrame(std::int64_t& stamp) override {
        if (!wanted) return false;
        stamp = nextStamp++;
        return true;
    }
    void TakeFrame(std::int64_t stamp, const std::uint8_t* rgba, int width, int height,
                   std::ptrdiff_t stride) override {
        test::Frame frame{width, height, {}};
        for (int y = 0; y < height; ++y)
            frame.rgba.insert(frame.rgba.end(), rgba + stride * y, rgba + stride * y + width * 4);
        taken.push_back({stamp, std::move(frame)});
    }
};

using GlFrameReaderTest = test::GlTest;

TEST_F(GlFrameReaderTest, WantedFramesArriveTwoFramesLaterTopRowFirst) {
    RecordingReader reader;
    renderer->SetFrameReader(&reader);
    const engine::Color colours[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Letterbox box = Letterbox::Fit(window->DrawableSize());
    for (int i = 0; i < 3; ++i) {
        const engine::Color& colour = colours[i];
        renderer->BeginFrame(box);
        Camera clear;
        clear.clearColor = colour;
        renderer->DrawScene(clear, {});
        // A white strip along the top of the picture shows which way up the rows are.
        renderer->DrawUi(std::array{UiQuad::FromRect({0, 0, 480, 80}, engine::Color::White())}, {480, 800});
        renderer->EndFrame();
        // Wanted frames are drawn where they can be read later, and the window shows each a
        // frame late, once it is finished: the first one at once.
        const test::Frame shown = test::Capture(*renderer);
        const engine::Color& before = colours[std::max(i - 1, 0)];
        EXPECT_TRUE(
            test::ColorNear(shown.At(shown.width / 2, shown.height / 2), {before.r, before.g, before.b}))
            << "frame " << i;
        window->Swap();
    }
    ASSERT_EQ(reader.taken.size(), 1u);  // the second and third are still on their way

    // Not wanted: the frames on their way still arrive, a frame apart, then nothing.
    reader.wanted = false;
    renderer->BeginFrame(box);
    renderer->EndFrame();
    ASSERT_EQ(reader.taken.size(), 2u);
    renderer->BeginFrame(box);
    renderer->EndFrame();
    ASSERT_EQ(reader.taken.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const test::Frame& f = reader.taken[i].frame;
        EXPECT_EQ(reader.taken[i].stamp, 100 + i);
        EXPECT_EQ(f.width, box.view.width);
        EXPECT_EQ(f.height, box.view.height);
        const auto c = colours[i];
        EXPECT_TRUE(test::ColorNear(f.At(f.width / 2, 1), {1, 1, 1}));
        EXPECT_TRUE(test::ColorNear(f.At(f.width / 2, f.height - 2), {c.r, c.g, c.b}));
    }

    renderer->BeginFrame(box);
    renderer->EndFrame();
    EXPECT_EQ(reader.taken.size(), 3u);
    reader.wanted = true;
    renderer->BeginFrame(box);
    renderer->EndFrame();
    renderer->BeginFrame(box);
    renderer->EndFrame();
    renderer->SetFrameReader(nullptr);  // the two on their way are dropped
    RecordingReader other;
    renderer->SetFrameReader(&other);
    other.wanted = false;
    renderer->BeginFrame(box);
    renderer->EndFrame();
    EXPECT_EQ(reader.taken.size(), 3u);
    EXPECT_TRUE(other.taken.empty());
    renderer->SetFrameReader(nullptr);
}

}  // namespace
}  // namespace render
