// Shared by the renderer tests: a hidden window on the offscreen driver when there is no display,
// and pixel reading. The tests read the renderer's lines through LogCapture.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/LogCapture.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Window.h"

namespace render::test {

inline void UseOffscreenDriverWithoutDisplay() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

// Mesa leaves a few kilobytes of its own per context behind. Once SDL unloads the GL library
// and the driver with the last window, the leak checker of the sanitizer build can no longer
// see the driver's globals that still point at them and reports a leak at exit. Pinning every
// library loaded by the time the first window is open (the driver among them) keeps them
// visible.
inline void KeepLoadedLibrariesMapped() {
    static const bool once = [] {
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void*) {
                if (info->dlpi_name && info->dlpi_name[0])
                    dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
        return true;
    }();
    (void)once;
}

inline std::unique_ptr<Window> OpenHiddenWindow(int width, int height, GlFlavor flavor = GlFlavor::core33) {
    UseOffscreenDriverWithoutDisplay();
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.flavor = flavor;
    auto window = Window::Create(options);
    if (window) KeepLoadedLibrariesMapped();
    return window;
}

// GL tests skip where no context can be made at all, unless KD_REQUIRE_GL is set (CI sets it
// so a broken driver set-up shows as a failure, not a quiet skip).
#define KD_SKIP_WITHOUT_GL(window, what)                                                                 \
    do {                                                                                                 \
        if (!(window)) {                                                                                 \
            if (std::getenv("KD_REQUIRE_GL")) FAIL() << "no " what " context, and KD_REQUIRE_GL is set"; \
            GTEST_SKIP() << "no " what " context can be made here (see the 'render:' line above)";       \
        }                                                                                                \
    } while (0)

using Rgba = std::array<int, 4>;

// One frame's pixels, rows top first.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Rgba At(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline Frame Capture(Renderer& renderer, const RenderTarget* target = nullptr) {
    Frame frame;
    frame.width = target ? target->width() : renderer.frameSize().width;
    frame.height = target ? target->height() : renderer.frameSize().height;
    EXPECT_TRUE(
        renderer.ReadPixels(target, {0, 0, frame.width, frame.height}, PixelFormat::rgba8, frame.rgba));
    return frame;
}

inline int Byte(float v) {
    return static_cast<int>(v * 255.0f + 0.5f);
}

// Channel by channel within `tolerance` (the alpha channel is not compared).
inline ::testing::AssertionResult ColorNear(const Rgba& got, std::array<float, 3> want, int tolerance = 2) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(got[i] - Byte(want[i])) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << ") want (" << Byte(want[0])
                   << ", " << Byte(want[1]) << ", " << Byte(want[2]) << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace render::test

namespace render::test {

// A hidden window and a GL renderer on it; skips the test where GL cannot be had.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override { Open(96, 96); }
    void Open(int width, int height) {
        renderer.reset();
        window = OpenHiddenWindow(width, height);
        KD_SKIP_WITHOUT_GL(window, "GL 3.3 core");
        renderer = GlRenderer::Create(*window);
        ASSERT_TRUE(renderer) << "the window opened but the renderer could not be built";
    }
    int Width() const { return window->DrawableSize().width; }
    int Height() const { return window->DrawableSize().height; }

    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;  // declared after the window, so it goes first
};

}  // namespace render::test
