// A small software painter for the pictures the game draws in code (flags, icons, panels):
// anti-aliased filled shapes on an RGBA picture, y down from the top-left pixel.
#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Sprite.h"

namespace content {

class Painter {
public:
    Painter(int width, int height, engine::Color background = engine::Color::Clear());

    void FillRect(float x, float y, float w, float h, engine::Color c);
    void FillRoundedRect(float x, float y, float w, float h, float radius, engine::Color c);
    void FillCircle(float cx, float cy, float r, engine::Color c);
    void FillRing(float cx, float cy, float outer, float inner, engine::Color c);
    // Any simple or self-crossing polygon (even-odd rule).
    void FillPolygon(const std::vector<engine::Vec2>& points, engine::Color c);
    void FillStar(float cx, float cy, float outer, float inner, int points, float rotationDegrees,
                  engine::Color c);
    // A straight stroke of the given width with square ends.
    void FillLine(engine::Vec2 a, engine::Vec2 b, float width, engine::Color c);

    ui::SpritePtr ToSprite(std::string name) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    template <class Inside>
    void Cover(float x0, float y0, float x1, float y1, engine::Color c, Inside inside);
    void Blend(int x, int y, engine::Color c, float coverage);

    int width_, height_;
    std::vector<float> rgba_;  // straight alpha, 0..1
};

}  // namespace content
