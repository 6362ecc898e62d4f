// Turns the active canvases into interface quads for the renderer: images (plain, nine-slice
// and filled), labels (laid out by the text layer into the shared glyph atlas), fades of canvas
// groups, the scale and turn of every rectangle, and clipping by rectangle masks.
//
// Canvas units have their origin at the bottom left with y up, as the rectangles do; the quads
// handed to the renderer are top-left based, as the renderer wants.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/UiQuad.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Canvas.h"

namespace render {
class Renderer;
class Texture;
}  // namespace render
namespace text {
class Font;
class FontLibrary;
}  // namespace text

namespace ui {

class Label;
class Image;
struct Sprite;

// A 2D affine map of canvas points: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    engine::Vec2 operator()(engine::Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const;
};

// The placement of an object's rectangle on the canvas, with its parents' scales and turns.
Affine2 CanvasMatrix(const engine::GameObject& go);

// A rectangle of a sprite in its pixels, y up.
struct PlainRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
};

// Where a sprite has its plain colour (the one at its centre), so the parts of it that show only
// that colour are drawn without reading the texture (a panel's middle, most of a disc).
struct PlainPixels {
    PlainPixels() = default;
    explicit PlainPixels(const Sprite& sprite);
    // The largest part found, growing from the middle, of the piece from (tx0, ty0) to
    // (tx1, ty1) whose filtered samples read the plain colour alone; kept for the next frame.
    PlainRect Find(float tx0, float ty0, float tx1, float ty1) const;

    int width = 0, height = 0;  // none: the sprite has no pixels
    engine::Color color;
    std::vector<bool> plain;  // rows bottom first

private:
    PlainRect Grow(float tx0, float ty0, float tx1, float ty1) const;
    struct Part {
        float x0, y0, x1, y1;
        PlainRect plain;
    };
    mutable std::vector<Part> parts;
};

class UiRenderer {
public:
    // `renderer` may be null (headless): quads are still built, textures are not made.
    UiRenderer(render::Renderer* renderer, const text::FontLibrary* fonts);
    ~UiRenderer();

    // The quads of every active canvas, in drawing order.
    void Collect(std::vector<render::UiQuad>& out);
    // Collects and draws over the current frame.
    void Draw();
    // Pixels per canvas unit of the target, so text is rasterised sharp.
    void SetPixelScale(float pixelsPerUnit) { pixelScale_ = pixelsPerUnit > 0 ? pixelsPerUnit : 1; }

    text::GlyphAtlas& atlas() { return atlas_; }
    // Lays a label out as it will be drawn (the console and self-sizing labels measure with it).
    const text::TextLayout& LayoutOf(const Label& label, float boxWidth, float boxHeight);
    int FittedPixelSize(const Label& label, const text::Font* font, int pixelSize, float boxWidth) const;
    int ScaledPixelSize(const Label& label, const text::Font* font, int pixelSize, int plainSize,
                        float boxWidth, float boxHeight) const;

private:
    CanvasRoots canvases_;  // kept between frames
    struct Clip {
        bool on = false;
        render::UiRect rect;
    };
    void Visit(const engine::GameObject& go, const Affine2& parent, float alpha, Clip clip,
               std::vector<render::UiQuad>& out);
    void EmitImage(const Image& image, const Affine2& m, float rectW, float rectH, float alpha,
                   const Clip& clip, std::vector<render::UiQuad>& out);
    void EmitLabel(const Label& label, const Affine2& m, float rectW, float rectH, float alpha,
                   const Clip& clip, std::vector<render::UiQuad>& out);
    // Where a sprite is drawn from: small ones share sheets (one draw call for many icons), big
    // ones have a texture of their own. The place is kept on the sprite for this renderer.
    struct SpriteSlot {
        std::uint64_t owner = 0;  // serial of the UiRenderer that made it
        const render::Texture* texture = nullptr;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v down
        std::unique_ptr<render::Texture> own;
        PlainPixels plain;
    };
    const SpriteSlot* SpritePlace(const Sprite& sprite);
    static void RemapToSheet(const SpriteSlot& slot, std::vector<render::UiQuad>& quads, std::size_t from);
    struct Sheet {
        std::unique_ptr<render::Texture> texture;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    const render::Texture* AtlasPage(int page);
    void UploadAtlas();

    struct CachedLayout {
        std::string text;
        const void* font = nullptr;
        int pixelSize = 0;
        float boxWidth = 0, boxHeight = 0;
        int alignment = 0;
        float lineSpacing = 1;
        std::uint32_t atlasGeneration = 0;
        text::TextLayout layout;
    };

    render::Renderer* renderer_;
    const text::FontLibrary* fonts_;
    text::GlyphAtlas atlas_;
    std::vector<std::unique_ptr<render::Texture>> atlasPages_;
    std::vector<Sheet> sheets_;
    std::uint64_t serial_;
    std::unordered_map<std::int64_t, CachedLayout> layouts_;  // by label instance id
    std::vector<render::UiQuad> quads_;
    std::vector<render::UiQuad> plainQuads_;  // an image's, while it is emitted
    float pixelScale_ = 1;
};

}  // namespace ui
