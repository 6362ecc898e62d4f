// A three-lane road running into a sunset with a coin on the middle lane: the look of the
// menu's backdrop, small enough to read at a share's thumbnail size.
#include "scored/GameIcon.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace scored {

namespace {

constexpr int kSize = 128;

struct Rgba {
    float r, g, b, a;
};

Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Pixel(float x, float y) {
    const float horizon = 52.0f;
    Rgba c = y < horizon
                 ? Mix({0.99f, 0.55f, 0.20f, 1}, {0.98f, 0.82f, 0.35f, 1}, y / horizon)
                 : Mix({0.20f, 0.55f, 0.30f, 1}, {0.10f, 0.35f, 0.18f, 1}, (y - horizon) / (kSize - horizon));
    if (y >= horizon) {
        // The road narrows to a point on the horizon; its lanes are thirds of its width.
        const float depth = (y - horizon) / (kSize - horizon);
        const float half = 6.0f + depth * 58.0f;
        const float u = (x - kSize / 2.0f) / half;  // -1 .. 1 across the road
        if (std::fabs(u) <= 1.0f) {
            c = Mix({0.32f, 0.30f, 0.34f, 1}, {0.22f, 0.21f, 0.25f, 1}, depth);
            const float lineWidth = 0.025f + 0.02f * depth;
            for (float edge : {-1.0f / 3.0f, 1.0f / 3.0f})
                if (std::fabs(u - edge) < lineWidth) c = {0.95f, 0.95f, 0.90f, 1};
            if (std::fabs(u) > 1.0f - lineWidth * 1.5f) c = {0.96f, 0.80f, 0.20f, 1};
        }
    }
    const float dx = x - kSize / 2.0f, dy = y - 88.0f, r = std::sqrt(dx * dx + dy * dy);
    if (r < 14.0f) c = r < 10.0f ? Rgba{0.99f, 0.84f, 0.18f, 1} : Rgba{0.85f, 0.62f, 0.08f, 1};
    // Rounded corners, as launchers draw icons.
    const float corner = 20.0f;
    const float cx = std::clamp(x, corner, kSize - corner), cy = std::clamp(y, corner, kSize - corner);
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    c.a = std::clamp(corner - d, 0.0f, 1.0f);
    return c;
}

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

}  // namespace

std::string DrawGameIconPng() {
    std::vector<std::uint8_t> pixels(std::size_t(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Rgba c = Pixel(float(x) + 0.5f, float(y) + 0.5f);
            std::uint8_t* p = &pixels[(std::size_t(y) * kSize + std::size_t(x)) * 4];
            p[0] = std::uint8_t(std::lround(c.r * 255));
            p[1] = std::uint8_t(std::lround(c.g * 255));
            p[2] = std::uint8_t(std::lround(c.b * 255));
            p[3] = std::uint8_t(std::lround(c.a * 255));
        }
    std::string png;
    stbi_write_png_to_func(Append, &png, kSize, kSize, 4, pixels.data(), kSize * 4);
    return png;
}

}  // namespace scored
