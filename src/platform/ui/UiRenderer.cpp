#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/render/Renderer.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/Layout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace ui {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {
constexpr float kCanvasH = Canvas::kReferenceHeight;

Vec2 ToScreen(Vec2 p) {
    return {p.x, kCanvasH - p.y};
}

text::Rgba ToRgba(Color c) {
    auto b = [](float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Color FromRgba(text::Rgba c) {
    return Color::FromRgba8(c.r, c.g, c.b, c.a);
}

Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A quad from four canvas corners given bottom-left, bottom-right, top-right, top-left.
render::UiQuad QuadFrom(const Affine2& m, Vec2 bl, Vec2 br, Vec2 tr, Vec2 tl, Vec2 uvBl, Vec2 uvTr,
                        Color color, const render::Texture* texture) {
    render::UiQuad q;
    q.corners = {ToScreen(m(tl)), ToScreen(m(tr)), ToScreen(m(br)), ToScreen(m(bl))};
    // Renderer UVs are v-down: the top of the picture is v = 0.
    q.uvs = {Vec2{uvBl.x, 1 - uvTr.y}, Vec2{uvTr.x, 1 - uvTr.y}, Vec2{uvTr.x, 1 - uvBl.y},
             Vec2{uvBl.x, 1 - uvBl.y}};
    q.SetColor(color);
    q.texture = texture;
    return q;
}

void ApplyClip(render::UiQuad& q, bool on, const render::UiRect& rect) {
    q.clipped = on;
    if (on) q.clip = rect;
}

text::HorizontalAlign HAlign(TextAnchor a) {
    switch (a) {
        case TextAnchor::upperLeft:
        case TextAnchor::middleLeft:
        case TextAnchor::lowerLeft:
            return text::HorizontalAlign::left;
        case TextAnchor::upperRight:
        case TextAnchor::middleRight:
        case TextAnchor::lowerRight:
            return text::HorizontalAlign::right;
        default:
            return text::HorizontalAlign::centre;
    }
}

text::VerticalAlign VAlign(TextAnchor a) {
    switch (a) {
        case TextAnchor::upperLeft:
        case TextAnchor::upperCenter:
        case TextAnchor::upperRight:
            return text::VerticalAlign::top;
        case TextAnchor::lowerLeft:
        case TextAnchor::lowerCenter:
        case TextAnchor::lowerRight:
            return text::VerticalAlign::bottom;
        default:
            return text::VerticalAlign::middle;
    }
}
// The scale and turn of an object's rectangle about its pivot.
Affine2 LocalMatrix(const GameObject& go, const RectTransform& rt, const Rect& r) {
    Vec2 pivot{r.x + r.width * rt.pivot.x, r.y + r.height * rt.pivot.y};
    engine::Vec3 s = go.transform().localScale();
    float angle = go.transform().localEulerAngles().z * engine::kDegToRad;
    float cs = std::cos(angle), sn = std::sin(angle);
    Affine2 local{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, 0, 0};
    local.tx = pivot.x - (local.a * pivot.x + local.c * pivot.y);
    local.ty = pivot.y - (local.b * pivot.x + local.d * pivot.y);
    return local;
}
}  // namespace

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2 CanvasMatrix(const GameObject& go) {
    Affine2 parent;
    if (GameObject* p = go.parent())
        if (GetRect(*p)) parent = CanvasMatrix(*p);
    RectTransform* rt = GetRect(go);
    if (!rt) return parent;
    return parent * LocalMatrix(go, *rt, rt->CanvasRect());
}

namespace {
std::uint64_t g_nextSerial = 1;
constexpr int kSheetSize = 1024;
constexpr int kSheetLimit = 256;  // sprites up to this size share sheets
}  // namespace

UiRenderer::UiRenderer(render::Renderer* renderer, const text::FontLibrary* fonts)
    : renderer_(renderer), fonts_(fonts), serial_(g_nextSerial++) {}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Collect(std::vector<render::UiQuad>& out) {
    out.clear();
    CanvasRootsInDrawingOrder(canvases_);
    for (auto& [order, root] : canvases_)
        Visit(*root, Affine2{}, 1.0f, Clip{}, out);
}

void UiRenderer::Visit(const GameObject& go, const Affine2& parent, float alpha, Clip clip,
                       std::vector<render::UiQuad>& out) {
    if (!go.activeInHierarchy()) return;
    if (CanvasGroup* group = go.GetComponent<CanvasGroup>()) alpha *= group->alpha;
    if (alpha <= 0.001f) return;
    RectTransform* rt = GetRect(go);
    Affine2 m = parent;
    Rect r{0, 0, Canvas::kReferenceWidth, kCanvasH};
    if (rt) {
        r = rt->CanvasRect();
        m = parent * LocalMatrix(go, *rt, r);
    }
    // Graphics are placed in their own rectangle's frame: origin at its bottom-left corner.
    Affine2 atRect = m * Affine2{1, 0, 0, 1, r.x, r.y};
    if (RectMask* mask = go.GetComponent<RectMask>(); mask && mask->enabled()) {
        Vec2 a = ToScreen(atRect({0, 0})), b = ToScreen(atRect({r.width, r.height}));
        render::UiRect rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                            std::fabs(b.y - a.y)};
        if (clip.on) {
            float x0 = std::max(rect.x, clip.rect.x), y0 = std::max(rect.y, clip.rect.y);
            float x1 = std::min(rect.x + rect.width, clip.rect.x + clip.rect.width);
            float y1 = std::min(rect.y + rect.height, clip.rect.y + clip.rect.height);
            rect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        clip = {true, rect};
    }
    const std::size_t first = out.size();
    for (const auto& c : go.components()) {
        if (c->IsDestroyed()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->enabled())
            EmitImage(*image, atRect, r.width, r.height, alpha, clip, out);
        else if (auto* label = dynamic_cast<const Label*>(c.get()); label && label->enabled())
            EmitLabel(*label, atRect, r.width, r.height, alpha, clip, out);
    }
    for (GameObject* child : go.transform().children())
        Visit(*child, m, alpha, clip, out);
    // A button that cannot be used is drawn greyed and dimmed, caption and icons too.
    if (const Button* button = go.GetComponent<Button>();
        button && button->enabled() && !button->interactable) {
        const Color tint = button->disabledColor;
        for (std::size_t i = first; i < out.size(); ++i)
            for (Color& c : out[i].colors)
                c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
}

// The part of the piece of the sprite from (tx0, ty0) to (tx1, ty1), in its pixels with y up,
// whose samples (filtered, each from the four pixels nearest) take in the plain colour alone.
PlainRect PlainPixels::Find(float tx0, float ty0, float tx1, float ty1) const {
    for (const Part& part : parts)
        if (part.x0 == tx0 && part.y0 == ty0 && part.x1 == tx1 && part.y1 == ty1) return part.plain;
    PlainRect found = Grow(tx0, ty0, tx1, ty1);
    // Nine-slice pieces and plain images ask the same few each frame; filled ones move.
    if (parts.size() >= 64) parts.clear();
    parts.push_back({tx0, ty0, tx1, ty1, found});
    return found;
}

PlainRect PlainPixels::Grow(float tx0, float ty0, float tx1, float ty1) const {
    if (width <= 0 || height <= 0) return {};
    // The pixels the piece's samples can reach, and a start in the middle of them.
    auto reach = [](float t0, float t1, int size, int& lo, int& hi, int& mid) {
        lo = std::clamp(int(std::floor(t0 - 0.5f)), 0, size - 1);
        hi = std::clamp(int(std::floor(t1 - 0.5f)) + 1, 0, size - 1);
        mid = std::clamp(int(std::floor((t0 + t1) * 0.5f)), lo, hi);
    };
    int xlo, xhi, i, ylo, yhi, j;
    reach(tx0, tx1, width, xlo, xhi, i);
    reach(ty0, ty1, height, ylo, yhi, j);
    auto at = [&](int x, int y) { return bool(plain[std::size_t(y) * std::size_t(width) + std::size_t(x)]); };
    if (!at(i, j)) return {};
    int i0 = i, i1 = i, j0 = j, j1 = j;
    auto column = [&](int x) {
        for (int y = j0; y <= j1; ++y)
            if (!at(x, y)) return false;
        return true;
    };
    auto row = [&](int y) {
        for (int x = i0; x <= i1; ++x)
            if (!at(x, y)) return false;
        return true;
    };
    for (bool grew = true; grew;) {
        grew = false;
        if (i0 > xlo && column(i0 - 1)) --i0, grew = true;
        if (i1 < xhi && column(i1 + 1)) ++i1, grew = true;
        if (j0 > ylo && row(j0 - 1)) --j0, grew = true;
        if (j1 < yhi && row(j1 + 1)) ++j1, grew = true;
    }
    // A sample at t reads the pixels either side of t - 0.5; past the sprite's edge it reads the
    // edge again. The margin keeps clear of the filter's rounding.
    constexpr float kMargin = 1.0f / 32;
    PlainRect r;
    r.x0 = i0 == 0 ? tx0 : std::max(tx0, float(i0) + 0.5f + kMargin);
    r.x1 = i1 == width - 1 ? tx1 : std::min(tx1, float(i1) + 0.5f - kMargin);
    r.y0 = j0 == 0 ? ty0 : std::max(ty0, float(j0) + 0.5f + kMargin);
    r.y1 = j1 == height - 1 ? ty1 : std::min(ty1, float(j1) + 0.5f - kMargin);
    r.any = r.x1 > r.x0 && r.y1 > r.y0;
    return r;
}

PlainPixels::PlainPixels(const Sprite& sprite) {
    const int w = sprite.width, h = sprite.height;
    if (w <= 0 || h <= 0 || sprite.rgba.size() < std::size_t(w) * std::size_t(h) * 4) return;
    const std::uint8_t* c = &sprite.rgba[(std::size_t(h / 2) * std::size_t(w) + std::size_t(w / 2)) * 4];
    width = w;
    height = h;
    color = Color::FromRgba8(c[0], c[1], c[2], c[3]);
    plain.resize(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p =
                &sprite.rgba[(std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4];
            plain[std::size_t(y) * std::size_t(w) + std::size_t(x)] = std::equal(p, p + 4, c);
        }
}

namespace {

// The part of an image's rectangle it covers, in the rectangle's frame.
struct ImageArea {
    float x0, y0, x1, y1;
};

// All of the rectangle, or with the sprite's shape kept, the largest centred part of it.
ImageArea AreaOf(const Image& image, const Sprite* sprite, float w, float h) {
    ImageArea a{0, 0, w, h};
    if (!image.preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0) return a;
    float aspect = float(sprite->width) / float(sprite->height);
    if (w / std::max(h, 1e-3f) > aspect) {
        float nw = h * aspect;
        a.x0 = (w - nw) * 0.5f;
        a.x1 = a.x0 + nw;
    } else {
        float nh = w / aspect;
        a.y0 = (h - nh) * 0.5f;
        a.y1 = a.y0 + nh;
    }
    return a;
}

// A plain part smaller than this (in canvas units squared) is drawn with the rest of its piece:
// the quads around it would cost more than the texture reads saved.
constexpr float kSmallestPlainPart = 48;

// Where an image's quads go and what they share: placement, colour, texture, clip.
struct ImageQuads {
    const Affine2& m;
    Color color;
    const render::Texture* texture;
    bool clipped;
    const render::UiRect& clip;
    std::vector<render::UiQuad>& out;
    // The sprite's plain pixels, if it has any, and where the quads drawn without the texture go
    // (after the image's textured ones: the pieces of an image never overlap).
    const PlainPixels* plain = nullptr;
    std::vector<render::UiQuad>* plainOut = nullptr;

    void Textured(Vec2 bl, Vec2 tr, Vec2 uvBl, Vec2 uvTr) {
        render::UiQuad q = QuadFrom(m, bl, {tr.x, bl.y}, tr, {bl.x, tr.y}, uvBl, uvTr, color, texture);
        ApplyClip(q, clipped, clip);
        out.push_back(q);
    }
    // An upright rectangle of the area with its part of the sprite. Where that part samples only
    // the sprite's plain colour, it goes out as a solid quad of that colour, the rest as up to
    // four textured bands around it; the pixels are the same.
    void Piece(Vec2 bl, Vec2 tr, Vec2 uvBl, Vec2 uvTr) {
        PlainRect p;
        if (plain && texture && plainOut && tr.x > bl.x && tr.y > bl.y && uvTr.x > uvBl.x &&
            uvTr.y > uvBl.y) {
            const float w = float(plain->width), h = float(plain->height);
            p = plain->Find(uvBl.x * w, uvBl.y * h, uvTr.x * w, uvTr.y * h);
        }
        if (!p.any) return Textured(bl, tr, uvBl, uvTr);
        const float w = float(plain->width), h = float(plain->height);
        auto at = [](float t, float t0, float t1, float a, float b) {
            return t <= t0 ? a : t >= t1 ? b : a + (t - t0) / (t1 - t0) * (b - a);
        };
        const float tx0 = uvBl.x * w, tx1 = uvTr.x * w, ty0 = uvBl.y * h, ty1 = uvTr.y * h;
        const float xs[4] = {bl.x, at(p.x0, tx0, tx1, bl.x, tr.x), at(p.x1, tx0, tx1, bl.x, tr.x), tr.x};
        const float ys[4] = {bl.y, at(p.y0, ty0, ty1, bl.y, tr.y), at(p.y1, ty0, ty1, bl.y, tr.y), tr.y};
        if ((xs[2] - xs[1]) * (ys[2] - ys[1]) < kSmallestPlainPart) return Textured(bl, tr, uvBl, uvTr);
        const float us[4] = {uvBl.x, at(p.x0, tx0, tx1, uvBl.x, uvTr.x), at(p.x1, tx0, tx1, uvBl.x, uvTr.x),
                             uvTr.x};
        const float vs[4] = {uvBl.y, at(p.y0, ty0, ty1, uvBl.y, uvTr.y), at(p.y1, ty0, ty1, uvBl.y, uvTr.y),
                             uvTr.y};
        auto band = [&](int i0, int j0, int i1, int j1) {
            if (xs[i1] > xs[i0] && ys[j1] > ys[j0])
                Textured({xs[i0], ys[j0]}, {xs[i1], ys[j1]}, {us[i0], vs[j0]}, {us[i1], vs[j1]});
        };
        band(0, 0, 3, 1);  // below
        band(0, 2, 3, 3);  // above
        band(0, 1, 1, 2);  // left
        band(2, 1, 3, 2);  // right
        // A plain part that is clear leaves the pixels under it as they are.
        if (plain->color.a <= 0) return;
        render::UiQuad q = QuadFrom(m, {xs[1], ys[1]}, {xs[2], ys[1]}, {xs[2], ys[2]}, {xs[1], ys[2]}, {0, 0},
                                    {1, 1}, Multiply(color, plain->color), nullptr);
        ApplyClip(q, clipped, clip);
        plainOut->push_back(q);
    }
    // A triangle from the centre c to the edge points p0 and p1, as a quad with two corners at c.
    void Wedge(Vec2 c, Vec2 p0, Vec2 p1, Vec2 uc, Vec2 u0, Vec2 u1) {
        render::UiQuad q;
        q.corners = {ToScreen(m(c)), ToScreen(m(c)), ToScreen(m(p1)), ToScreen(m(p0))};
        q.uvs = {Vec2{uc.x, 1 - uc.y}, Vec2{uc.x, 1 - uc.y}, Vec2{u1.x, 1 - u1.y}, Vec2{u0.x, 1 - u0.y}};
        q.SetColor(color);
        q.texture = texture;
        ApplyClip(q, clipped, clip);
        out.push_back(q);
    }
};

void EmitFilledHorizontal(const ImageArea& a, float f, int origin, ImageQuads& quads) {
    float cut = a.x0 + (a.x1 - a.x0) * f;
    if (origin == 1)
        quads.Piece({a.x1 - (cut - a.x0), a.y0}, {a.x1, a.y1}, {1 - f, 0}, {1, 1});
    else
        quads.Piece({a.x0, a.y0}, {cut, a.y1}, {0, 0}, {f, 1});
}

void EmitFilledVertical(const ImageArea& a, float f, int origin, ImageQuads& quads) {
    float cut = a.y0 + (a.y1 - a.y0) * f;
    if (origin == 1)
        quads.Piece({a.x0, a.y1 - (cut - a.y0)}, {a.x1, a.y1}, {0, 1 - f}, {1, 1});
    else
        quads.Piece({a.x0, a.y0}, {a.x1, cut}, {0, 0}, {1, f});
}

// Wedges from the centre, starting at the origin side and sweeping by the fill.
void EmitFilledRadial(const ImageArea& a, float f, int origin, bool clockwise, ImageQuads& quads) {
    const int segments = 48;
    int count = std::max(1, int(std::ceil(segments * f)));
    // Origins: 0 bottom, 1 right, 2 top, 3 left (angles measured from +x, counter-clockwise).
    static const float originAngle[4] = {-engine::kPi * 0.5f, 0.0f, engine::kPi * 0.5f, engine::kPi};
    float start = originAngle[std::clamp(origin, 0, 3)];
    float dir = clockwise ? -1.0f : 1.0f;
    Vec2 c{(a.x0 + a.x1) * 0.5f, (a.y0 + a.y1) * 0.5f};
    float rx = (a.x1 - a.x0) * 0.5f, ry = (a.y1 - a.y0) * 0.5f;
    auto edge = [&](float ang) {
        // Project onto the rectangle's edge so the full fill covers the whole rectangle.
        float cx = std::cos(ang), cy = std::sin(ang);
        float t = 1.0f / std::max(std::fabs(cx), std::fabs(cy));
        return Vec2{c.x + cx * t * rx, c.y + cy * t * ry};
    };
    auto uv = [&](Vec2 p) {
        return Vec2{(p.x - a.x0) / std::max(a.x1 - a.x0, 1e-3f), (p.y - a.y0) / std::max(a.y1 - a.y0, 1e-3f)};
    };
    float total = 2 * engine::kPi * f;
    for (int i = 0; i < count; ++i) {
        float a0 = start + dir * total * float(i) / float(count);
        float a1 = start + dir * total * float(i + 1) / float(count);
        Vec2 p0 = edge(a0), p1 = edge(a1);
        quads.Wedge(c, p0, p1, uv(c), uv(p0), uv(p1));
    }
}

void EmitFilled(const Image& image, const ImageArea& a, ImageQuads& quads) {
    float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    if (image.fillMethod == FillMethod::horizontal)
        EmitFilledHorizontal(a, f, image.fillOrigin, quads);
    else if (image.fillMethod == FillMethod::vertical)
        EmitFilledVertical(a, f, image.fillOrigin, quads);
    else
        EmitFilledRadial(a, f, image.fillOrigin, image.fillClockwise, quads);
}

bool HasBorder(const Sprite& sprite) {
    return sprite.border.x > 0 || sprite.border.y > 0 || sprite.border.z > 0 || sprite.border.w > 0;
}

// Nine-slice: corners keep their size, edges and centre stretch.
void EmitSliced(const Sprite& sprite, const ImageArea& a, ImageQuads& quads) {
    float sw = float(sprite.width), sh = float(sprite.height);
    float l = sprite.border.x, b = sprite.border.y, rr = sprite.border.z, t = sprite.border.w;
    float xs[4] = {a.x0, a.x0 + l, a.x1 - rr, a.x1};
    float ys[4] = {a.y0, a.y0 + b, a.y1 - t, a.y1};
    float us[4] = {0, l / sw, 1 - rr / sw, 1};
    float vs[4] = {0, b / sh, 1 - t / sh, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                quads.Piece({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
}

}  // namespace

void UiRenderer::EmitImage(const Image& image, const Affine2& m, float w, float h, float alpha,
                           const Clip& clip, std::vector<render::UiQuad>& out) {
    Color color = WithAlpha(image.color, alpha);
    if (color.a <= 0.001f) return;
    const Sprite* sprite = image.sprite.get();
    const SpriteSlot* place = sprite ? SpritePlace(*sprite) : nullptr;
    const std::size_t first = out.size();
    ImageQuads quads{m, color, place ? place->texture : nullptr, clip.on, clip.rect, out};
    plainQuads_.clear();
    if (place && place->plain.width > 0) {
        quads.plain = &place->plain;
        quads.plainOut = &plainQuads_;
    }
    const ImageArea area = AreaOf(image, sprite, w, h);
    if (image.type == ImageType::filled)
        EmitFilled(image, area, quads);
    else if (image.type == ImageType::sliced && sprite && HasBorder(*sprite))
        EmitSliced(*sprite, area, quads);
    else
        quads.Piece({area.x0, area.y0}, {area.x1, area.y1}, {0, 0}, {1, 1});
    if (place) RemapToSheet(*place, out, first);
    out.insert(out.end(), plainQuads_.begin(), plainQuads_.end());
}

// The quads were made with UVs over the whole sprite; a sprite on a shared sheet takes up only
// its own part of it.
void UiRenderer::RemapToSheet(const SpriteSlot& slot, std::vector<render::UiQuad>& quads, std::size_t from) {
    for (std::size_t i = from; i < quads.size(); ++i)
        for (Vec2& uv : quads[i].uvs)
            uv = {slot.u0 + uv.x * (slot.u1 - slot.u0), slot.v0 + uv.y * (slot.v1 - slot.v0)};
}

// The largest size, from the label's own down to its minimum, at which no word of a wrapping
// label (nothing between two break opportunities) is wider than its box (measured without
// rasterising). Worked out only when the label's layout is made again.
int UiRenderer::FittedPixelSize(const Label& label, const text::Font* font, int pixelSize,
                                float boxWidth) const {
    if (!label.wrap || boxWidth <= 0 || label.text.empty()) return pixelSize;
    const float limit = boxWidth * pixelScale_;
    const int smallest =
        std::max(1, int(std::lround(float(std::min(label.minFontSize, label.fontSize)) * pixelScale_)));
    text::LayoutRequest measure;
    measure.font = font;
    measure.atlas = nullptr;
    measure.text = label.text;
    for (int size = pixelSize;; --size) {
        measure.pixelSize = size;
        const float widest = text::Layout(measure).widestWord;
        if (widest <= limit || size <= smallest) return size;
    }
}

// Larger text that no longer fits: the largest size, from `pixelSize` down to the label's size
// without the scale, at which the text reaches no further past its box than it does at that
// size (wider than the box on one line, taller than it once wrapped).
int UiRenderer::ScaledPixelSize(const Label& label, const text::Font* font, int pixelSize, int plainSize,
                                float boxWidth, float boxHeight) const {
    text::LayoutRequest measure;
    measure.font = font;
    measure.atlas = nullptr;
    measure.text = label.text;
    measure.boxWidth = label.wrap ? boxWidth * pixelScale_ : 0;
    measure.boxHeight = boxHeight * pixelScale_;
    measure.lineSpacing = label.lineSpacing;
    const int floor = FittedPixelSize(label, font, plainSize, boxWidth);
    measure.pixelSize = floor;
    const text::TextLayout plain = text::Layout(measure);
    const float maxWidth = std::max(boxWidth * pixelScale_, plain.width);
    const float maxHeight = std::max(boxHeight * pixelScale_, plain.height);
    for (int size = pixelSize; size > floor; --size) {
        measure.pixelSize = size;
        const text::TextLayout layout = text::Layout(measure);
        if (layout.width <= maxWidth && layout.height <= maxHeight &&
            (!label.wrap || layout.widestWord <= boxWidth * pixelScale_))
            return size;
    }
    return floor;
}

const text::TextLayout& UiRenderer::LayoutOf(const Label& label, float boxWidth, float boxHeight) {
    CachedLayout& cache = layouts_[label.GetInstanceID()];
    const text::Font* font = label.font;
    if (!font && fonts_)
        font = fonts_->FontFor(0, label.bold ? text::FontStyle::bold : text::FontStyle::regular);
    const int plainSize = std::max(1, int(std::lround(float(label.fontSize) * pixelScale_)));
    const int pixelSize =
        TextScale() == 1 ? plainSize
                         : std::max(1, int(std::lround(float(label.fontSize) * TextScale() * pixelScale_)));
    bool fresh = cache.text == label.text && cache.font == font && cache.pixelSize == pixelSize &&
                 cache.boxWidth == boxWidth && cache.boxHeight == boxHeight &&
                 cache.alignment == int(label.alignment) && cache.lineSpacing == label.lineSpacing &&
                 cache.atlasGeneration == atlas_.Generation();
    if (fresh) return cache.layout;
    cache.text = label.text;
    cache.font = font;
    cache.pixelSize = pixelSize;
    cache.boxWidth = boxWidth;
    cache.boxHeight = boxHeight;
    cache.alignment = int(label.alignment);
    cache.lineSpacing = label.lineSpacing;
    if (!font) {
        cache.layout = {};
        return cache.layout;
    }
    text::LayoutRequest req;
    req.font = font;
    req.pixelSize = FittedPixelSize(label, font, pixelSize, boxWidth);
    if (pixelSize != plainSize)
        req.pixelSize = ScaledPixelSize(label, font, req.pixelSize, plainSize, boxWidth, boxHeight);
    req.color = ToRgba(Color::White());  // the label colour multiplies at emit time
    req.text = cache.text;
    req.horizontalAlign = HAlign(label.alignment);
    req.verticalAlign = VAlign(label.alignment);
    req.boxWidth = label.wrap ? boxWidth * pixelScale_ : 0;
    req.boxHeight = boxHeight * pixelScale_;
    req.lineSpacing = label.lineSpacing;
    req.atlas = &atlas_;
    text::Layout(req, cache.layout);
    cache.atlasGeneration = atlas_.Generation();
    return cache.layout;
}

void UiRenderer::EmitLabel(const Label& label, const Affine2& m, float w, float h, float alpha,
                           const Clip& clip, std::vector<render::UiQuad>& out) {
    if (label.text.empty()) return;
    Color base = WithAlpha(label.color, alpha);
    if (base.a <= 0.001f) return;
    const text::TextLayout& layout = LayoutOf(label, w, h);
    const Gradient* gradient = label.gameObject().GetComponent<Gradient>();
    float inv = 1.0f / pixelScale_;
    // Without wrapping the layout box is as wide as the text: place it by the alignment.
    float offsetX = 0;
    if (!label.wrap) {
        float tw = layout.width * inv;
        text::HorizontalAlign ha = HAlign(label.alignment);
        offsetX = ha == text::HorizontalAlign::left    ? 0
                  : ha == text::HorizontalAlign::right ? w - tw
                                                       : (w - tw) * 0.5f;
    }
    float boxH = std::max(layout.height * inv, 1e-3f);
    for (const text::PlacedGlyph& g : layout.glyphs) {
        const render::Texture* page = AtlasPage(g.page);
        // Glyph pixels are y-down from the top of the box; the rectangle is y-up from its bottom.
        Vec2 tl{offsetX + g.x0 * inv, h - g.y0 * inv};
        Vec2 br{offsetX + g.x1 * inv, h - g.y1 * inv};
        render::UiQuad q;
        q.corners = {ToScreen(m(tl)), ToScreen(m({br.x, tl.y})), ToScreen(m(br)), ToScreen(m({tl.x, br.y}))};
        q.uvs = {Vec2{g.u0, g.v0}, Vec2{g.u1, g.v0}, Vec2{g.u1, g.v1}, Vec2{g.u0, g.v1}};
        // A mark-up colour replaces the label's colour for its span (the label's alpha still fades it).
        const bool tagged = !(g.color == text::Rgba{255, 255, 255, 255});
        Color c = tagged ? WithAlpha(FromRgba(g.color), base.a) : base;
        if (gradient) {
            float top = std::clamp(g.y0 * inv / boxH, 0.0f, 1.0f),
                  bottom = std::clamp(g.y1 * inv / boxH, 0.0f, 1.0f);
            Color ct = Multiply(c, engine::Lerp(gradient->colorTop, gradient->colorBottom, top));
            Color cb = Multiply(c, engine::Lerp(gradient->colorTop, gradient->colorBottom, bottom));
            q.colors = {ct, ct, cb, cb};
        } else {
            q.SetColor(c);
        }
        q.texture = page;
        ApplyClip(q, clip.on, clip.rect);
        out.push_back(q);
    }
}

const UiRenderer::SpriteSlot* UiRenderer::SpritePlace(const Sprite& sprite) {
    if (!renderer_) return nullptr;
    if (sprite.gpuTexture) {
        auto* slot = static_cast<const SpriteSlot*>(sprite.gpuTexture.get());
        if (slot->owner == serial_) return slot;
    }
    if (sprite.width <= 0 || sprite.height <= 0 ||
        sprite.rgba.size() < std::size_t(sprite.width) * std::size_t(sprite.height) * 4)
        return nullptr;
    auto slot = std::make_shared<SpriteSlot>();
    slot->owner = serial_;
    const int w = sprite.width, h = sprite.height;
    if (w > kSheetLimit || h > kSheetLimit) {
        slot->own = renderer_->CreateTexture(w, h, render::TextureFormat::rgba8, sprite.rgba.data());
        if (!slot->own) return nullptr;
        slot->texture = slot->own.get();
    } else {
        // Shelf packing with a one-pixel border that repeats the edge, so filtering never
        // picks up a neighbour.
        const int pw = w + 2, ph = h + 2;
        Sheet* sheet = sheets_.empty() ? nullptr : &sheets_.back();
        if (sheet && sheet->shelfX + pw > kSheetSize) {
            sheet->shelfX = 0;
            sheet->shelfY += sheet->shelfHeight;
            sheet->shelfHeight = 0;
        }
        if (!sheet || sheet->shelfY + ph > kSheetSize) {
            Sheet fresh;
            std::vector<std::uint8_t> clear(std::size_t(kSheetSize) * kSheetSize * 4, 0);
            fresh.texture =
                renderer_->CreateTexture(kSheetSize, kSheetSize, render::TextureFormat::rgba8, clear.data());
            if (!fresh.texture) return nullptr;
            sheets_.push_back(std::move(fresh));
            sheet = &sheets_.back();
        }
        std::vector<std::uint8_t> padded(std::size_t(pw) * std::size_t(ph) * 4);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                int sx = std::clamp(x - 1, 0, w - 1), sy = std::clamp(y - 1, 0, h - 1);
                std::copy_n(&sprite.rgba[(std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4], 4,
                            &padded[(std::size_t(y) * std::size_t(pw) + std::size_t(x)) * 4]);
            }
        const int x = sheet->shelfX, y = sheet->shelfY;
        sheet->texture->Update(x, y, pw, ph, padded.data());
        sheet->shelfX += pw;
        sheet->shelfHeight = std::max(sheet->shelfHeight, ph);
        slot->texture = sheet->texture.get();
        slot->u0 = float(x + 1) / kSheetSize;
        slot->v0 = float(y + 1) / kSheetSize;
        slot->u1 = float(x + 1 + w) / kSheetSize;
        slot->v1 = float(y + 1 + h) / kSheetSize;
    }
    slot->plain = PlainPixels(sprite);
    sprite.gpuTexture = slot;
    return slot.get();
}

const render::Texture* UiRenderer::AtlasPage(int page) {
    if (!renderer_ || page < 0) return nullptr;
    while (int(atlasPages_.size()) <= page) {
        int size = atlas_.PageSize();
        atlasPages_.push_back(renderer_->CreateTexture(size, size, render::TextureFormat::alpha8, nullptr));
    }
    return atlasPages_[std::size_t(page)].get();
}

void UiRenderer::UploadAtlas() {
    if (!renderer_) return;
    for (int p = 0; p < atlas_.PageCount(); ++p) {
        const render::Texture* tex = AtlasPage(p);
        text::AtlasRect dirty = atlas_.DirtyRect(p);
        if (!tex || dirty.IsEmpty()) continue;
        // Rows of the dirty rectangle, tightly packed.
        int w = dirty.x1 - dirty.x0, h = dirty.y1 - dirty.y0;
        std::vector<std::uint8_t> rows(std::size_t(w) * std::size_t(h));
        const std::uint8_t* src = atlas_.PagePixels(p);
        for (int y = 0; y < h; ++y)
            std::copy_n(
                src + std::size_t(dirty.y0 + y) * std::size_t(atlas_.PageSize()) + std::size_t(dirty.x0), w,
                rows.data() + std::size_t(y) * std::size_t(w));
        const_cast<render::Texture*>(tex)->Update(dirty.x0, dirty.y0, w, h, rows.data());
        atlas_.ClearDirty(p);
    }
}

void UiRenderer::Draw() {
    Collect(quads_);
    UploadAtlas();
    if (renderer_) renderer_->DrawUi(quads_, {Canvas::kReferenceWidth, kCanvasH});
}

}  // namespace ui
