/*
 * Places a canvas shape inside a frame in whole pixels and converts points between the two. Fit
 * works out the view once, and OnPicture and ToCanvas both read it, so a new frame size needs a
 * new Fit. Those two take drawable pixels, so a window point goes through WindowToDrawable first.
 */
#include "platform/render/Letterbox.h"

#include <cmath>

namespace render {

Letterbox Letterbox::Fit(PixelSize frame, engine::Vec2 canvas) {
    Letterbox box;
    box.frame = frame;
    box.canvas = canvas;
    // The negated test also turns away a NaN canvas. The view then keeps its zero size, so empty()
    // holds and ToCanvas never divides by it.
    if (frame.width <= 0 || frame.height <= 0 || !(canvas.x > 0 && canvas.y > 0)) return box;
    // Compare the shapes in doubles: a 4K-wide frame times 800 is still exact there.
    const double wide = double(frame.width) * canvas.y, tall = double(frame.height) * canvas.x;
    // For 1920 x 1080 and 480 x 800, 1536000 >= 518400, so the view is 648 wide at x = 636.
    if (wide >= tall) {
        // Wider than the picture: bars left and right.
        box.view.height = frame.height;
        box.view.width = int(std::lround(double(frame.height) * canvas.x / canvas.y));
        if (box.view.width > frame.width) box.view.width = frame.width;
    } else {
        box.view.width = frame.width;
        box.view.height = int(std::lround(double(frame.width) * canvas.y / canvas.x));
        if (box.view.height > frame.height) box.view.height = frame.height;
    }
    box.view.x = (frame.width - box.view.width) / 2;
    box.view.y = (frame.height - box.view.height) / 2;
    return box;
}

bool Letterbox::OnPicture(engine::Vec2 pixel) const {
    if (empty()) return false;
    return pixel.x >= float(view.x) && pixel.x < float(view.x + view.width) && pixel.y >= float(view.y) &&
           pixel.y < float(view.y + view.height);
}

engine::Vec2 Letterbox::ToCanvas(engine::Vec2 pixel) const {
    if (empty()) return {0, 0};
    return {(pixel.x - float(view.x)) * canvas.x / float(view.width),
            (pixel.y - float(view.y)) * canvas.y / float(view.height)};
}

engine::Vec2 WindowToDrawable(engine::Vec2 point, PixelSize window, PixelSize drawable) {
    if (window.width <= 0 || window.height <= 0) return point;
    return {point.x * float(drawable.width) / float(window.width),
            point.y * float(drawable.height) / float(window.height)};
}

}  // namespace render
