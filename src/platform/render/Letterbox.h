// Where the game's 480 x 800 picture sits in a window of any other shape: scaled as large as it
// fits without changing its shape, centred, with bars on the rest. The renderer draws the
// cameras and the interface inside it; the input layer maps the pointer through the same box,
// so what the player clicks is what the player sees.
#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Window.h"

namespace render {

// A rectangle of pixels from the top-left corner of the target.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// The colour of the bars beside (or above and below) the picture.
inline constexpr engine::Color kLetterboxBars = engine::Color::FromRgba8(10, 12, 18);

struct Letterbox {
    PixelSize frame;  // the whole drawable
    PixelRect view;   // the picture inside it
    engine::Vec2 canvas{480, 800};

    // The largest box of the canvas's shape that fits `frame`, centred. A frame of no size (a
    // minimised window) gives an empty view.
    static Letterbox Fit(PixelSize frame, engine::Vec2 canvas = {480, 800});

    bool empty() const { return view.width <= 0 || view.height <= 0; }
    bool hasBars() const { return !(view == PixelRect{0, 0, frame.width, frame.height}); }
    // Whether a drawable pixel lies on the picture (not on a bar).
    bool OnPicture(engine::Vec2 pixel) const;
    // A drawable pixel in canvas units from the top left. Points on a bar map past the canvas
    // edge, in line with the picture (a drag that leaves the picture keeps its length).
    engine::Vec2 ToCanvas(engine::Vec2 pixel) const;
};

// A point in window coordinates (what mouse events report) in drawable pixels: on a high-DPI
// screen the drawable has more pixels than the window has coordinates.
engine::Vec2 WindowToDrawable(engine::Vec2 point, PixelSize window, PixelSize drawable);

}  // namespace render
