/*
 * Rasterises filled shapes into a float RGBA buffer and exports it as a byte sprite. The basic
 * shapes hand Cover a bounding box and an inside test, while stars and lines first become
 * polygons. Cover turns sample hits into a coverage share and Blend lays the colour over what is
 * there, so later shapes cover earlier ones. ToSprite copies the buffer, so painting may go on
 * after it.
 */
#include "content/Painter.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Color;
using engine::Vec2;

namespace {
constexpr int kSamples = 4;  // 4 x 4 samples a pixel
}

// Sizes below 1 become 1, so the buffer holds at least one pixel. rgba_ is sized from width_ and
// height_, which must stay declared before it.
Painter::Painter(int width, int height, Color background)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      rgba_(std::size_t(width_) * std::size_t(height_) * 4) {
    for (std::size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = background.r;
        rgba_[i + 1] = background.g;
        rgba_[i + 2] = background.b;
        rgba_[i + 3] = background.a;
    }
}

// Source-over on straight alpha, with coverage scaling the colour's alpha. Opaque white at
// coverage 0.5 on a clear pixel gives alpha 0.5 and colour 0.5 / 0.5 = 1, so soft edges don't
// darken.
void Painter::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    float* p = &rgba_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    float a = c.a * coverage;
    float outA = a + p[3] * (1 - a);
    // Colour and pixel are both fully transparent here, and the division below would be by zero.
    if (outA <= 0) return;
    for (int k = 0; k < 3; ++k) {
        float src = k == 0 ? c.r : k == 1 ? c.g : c.b;
        p[k] = (src * a + p[k] * p[3] * (1 - a)) / outA;
    }
    p[3] = outA;
}

template <class Inside>
void Painter::Cover(float x0, float y0, float x1, float y1, Color c, Inside inside) {
    // Clamping the box to the picture lets shapes hang over the edges and be cut there.
    int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    int ix1 = std::min(width_ - 1, int(std::ceil(x1))), iy1 = std::min(height_ - 1, int(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            int hits = 0;
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on both axes; 8 hits of 16
            // give coverage 0.5.
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside(float(x) + (float(sx) + 0.5f) / kSamples,
                                   float(y) + (float(sy) + 0.5f) / kSamples);
            if (hits) Blend(x, y, c, float(hits) / float(kSamples * kSamples));
        }
}

void Painter::FillRect(float x, float y, float w, float h, Color c) {
    Cover(x, y, x + w, y + h, c,
          [&](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; });
}

void Painter::FillRoundedRect(float x, float y, float w, float h, float r, Color c) {
    // Caps the radius at half the shorter side, which also keeps the lower bound of each clamp
    // below from passing its upper one.
    r = std::min({r, w * 0.5f, h * 0.5f});
    Cover(x, y, x + w, y + h, c, [&](float px, float py) {
        if (px < x || px >= x + w || py < y || py >= y + h) return false;
        // The nearest point of the rectangle inset by r: only near a corner does the distance to
        // it round the shape off.
        float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
        float dx = px - cx, dy = py - cy;
        return dx * dx + dy * dy <= r * r;
    });
}

void Painter::FillCircle(float cx, float cy, float r, Color c) {
    Cover(cx - r, cy - r, cx + r, cy + r, c, [&](float px, float py) {
        float dx = px - cx, dy = py - cy;
        return dx * dx + dy * dy <= r * r;
    });
}

void Painter::FillRing(float cx, float cy, float outer, float inner, Color c) {
    Cover(cx - outer, cy - outer, cx + outer, cy + outer, c, [&](float px, float py) {
        float d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
        return d <= outer * outer && d >= inner * inner;
    });
}

void Painter::FillPolygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Cover(x0, y0, x1, y1, c, [&](float px, float py) {
        bool in = false;
        // j trails i and starts at the last point, which closes the outline. Horizontal edges fail
        // the first test, so b.y - a.y is never zero in the division.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 &a = pts[i], &b = pts[j];
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    });
}

void Painter::FillStar(float cx, float cy, float outer, float inner, int points, float rotation, Color c) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        // Tips and notches alternate, 36 degrees apart for 5 points. The -90 turns the first tip
        // upwards, as y runs down.
        float a = (rotation - 90.0f) * engine::kDegToRad + engine::kPi * float(i) / float(points);
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    FillPolygon(pts, c);
}

void Painter::FillLine(Vec2 a, Vec2 b, float w, Color c) {
    Vec2 d = b - a;
    float len = d.Length();
    if (len <= 0) return;
    // Half the width, at right angles to the line: from (0,0) to (10,0) with w 4, n is (0,2).
    Vec2 n{-d.y / len * w * 0.5f, d.x / len * w * 0.5f};
    FillPolygon({a + n, b + n, b - n, a - n}, c);
}

ui::SpritePtr Painter::ToSprite(std::string name) const {
    auto s = std::make_shared<ui::Sprite>();
    s->name = std::move(name);
    s->width = width_;
    s->height = height_;
    s->rgba.resize(rgba_.size());
    // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128.
    for (std::size_t i = 0; i < rgba_.size(); ++i)
        s->rgba[i] = std::uint8_t(std::clamp(rgba_[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    return s;
}

}  // namespace content
