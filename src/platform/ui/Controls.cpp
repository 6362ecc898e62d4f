/*
 * Turns pointer positions and typed text into values, then writes those values to the graphics
 * that display them. The slider and the input field each keep their own value and end a change in
 * Show(), which copies it to the linked objects. Typing goes through one static focus pointer, so
 * the static keyboard functions act on whichever field was pressed last. The scroll view has two
 * phases: a drag moves the content directly and records a velocity, and Update() takes over after
 * release to coast or spring back. Both phases measure the edges with Overshoot().
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"

namespace ui {

namespace {
float textScale = 1;  // main thread only, as the interface is
}  // namespace

float TextScale() {
    return textScale;
}
void SetTextScale(float scale) {
    // Zero, a negative number and NaN all fail the comparison and give 1.
    textScale = scale > 0 ? scale : 1;
}

using engine::Vec2;

// ---- Slider ----

void Slider::SetValue(float v) {
    // std::clamp needs minValue to be no greater than maxValue.
    v = std::clamp(v, minValue, maxValue);
    // A held pointer drags every frame even when still, so without this the callback would run
    // each time.
    if (v == value_) return;
    value_ = v;
    Show();
    if (onValueChanged) onValueChanged(value_);
}

// Refreshes the fill and handle even when the value is unchanged, and leaves the callback out.
void Slider::SetValueWithoutNotify(float v) {
    value_ = std::clamp(v, minValue, maxValue);
    Show();
}

void Slider::DragTo(Vec2 p) {
    if (!interactable) return;
    RectTransform* rt = GetRect(gameObject());
    if (!rt) return;
    Rect r = rt->CanvasRect();
    // The point is brought back through the object's scale and turn, so it can be compared with
    // the plain rectangle. With x 100 and width 200, a local x of 150 gives t = 0.25; a range of 0
    // to 10 then gives 2.5.
    Vec2 local = CanvasMatrix(gameObject()).Inverse()(p);
    float t = r.width > 0 ? std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f) : 0;
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::Show() {
    // An empty range shows as zero instead of dividing by zero.
    float t = maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0;
    if (fill) fill->fillAmount = t;
    if (handle)
        if (RectTransform* h = GetRect(*handle)) {
            // The anchors carry the horizontal position, so the handle stays in proportion if the
            // slider changes width; the x offset is therefore zero and y is kept.
            h->anchorMin.x = h->anchorMax.x = t;
            h->SetAnchoredPosition({0, h->anchoredPosition().y});
        }
}

// ---- InputField ----

namespace {
// Drops a trailing partial or whole UTF-8 character.
void PopCharacter(std::string& s) {
    if (s.empty()) return;
    std::size_t i = s.size() - 1;
    // Continuation bytes have the form 10xxxxxx. For the bytes C3 A9 the index steps from 1 back
    // to 0, and both are erased.
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        --i;
    s.erase(i);
}

std::size_t CountCharacters(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

void InputField::SetText(std::string value) {
    text_ = std::move(value);
    Show();
}

engine::Color InputField::placeholderColor() const {
    return placeholder ? placeholder->color : engine::Color::White();
}

void InputField::SetPlaceholderColor(engine::Color c) {
    if (placeholder) placeholder->color = c;
}

void InputField::Show() {
    if (textComponent) textComponent->text = text_;
    if (placeholder) placeholder->gameObject().SetActive(text_.empty() && !focused());
}

void InputField::OnPointerDown(Vec2) {
    focused_ = this;
    Show();
}

void InputField::OnDisable() {
    // The static pointer must not keep sending keys to a disabled field; another field's focus is
    // left alone.
    if (focused_ == this) focused_ = nullptr;
}

void InputField::TypeText(std::string_view utf8) {
    if (!focused_) return;
    std::string& t = focused_->text_;
    for (unsigned char c : utf8)
        if (c < 0x20) return;  // no control characters in names
    // The limit counts characters, not bytes, and text that does not fit is dropped whole: with 23
    // of 24 used, a two-character piece adds nothing.
    if (CountCharacters(t) + CountCharacters(std::string(utf8)) > focused_->characterLimit) return;
    t += utf8;
    focused_->Show();
}

void InputField::Backspace() {
    if (!focused_) return;
    PopCharacter(focused_->text_);
    focused_->Show();
}

void InputField::Submit() {
    InputField* f = focused_;
    if (!f) return;
    // Focus is cleared before Show() so that an empty field gets its placeholder back. The
    // callback comes last and sees the field already unfocused.
    focused_ = nullptr;
    f->Show();
    if (f->onEndEdit) f->onEndEdit(f->text_);
}

// ---- ScrollRect ----

Vec2 ScrollRect::contentPosition() const {
    if (!content) return {};
    RectTransform* rt = GetRect(*content);
    return rt ? rt->anchoredPosition() : Vec2{};
}

void ScrollRect::SetContentPosition(Vec2 p) {
    if (!content) return;
    if (RectTransform* rt = GetRect(*content)) rt->SetAnchoredPosition(p);
}

void ScrollRect::OnPointerDown(Vec2 p) {
    dragging_ = true;
    last_ = p;
    // A press stops any coasting.
    velocity = {};
}

void ScrollRect::OnPointerDrag(Vec2 p) {
    if (!dragging_) return;
    Vec2 d = p - last_;
    last_ = p;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    // Past an edge the content follows the finger at half the distance.
    Vec2 over = Overshoot(contentPosition());
    if (over.x != 0) d.x *= 0.5f;
    if (over.y != 0) d.y *= 0.5f;
    SetContentPosition(contentPosition() + d);
    // Velocity is in canvas units per second: 10 units in a 1/60 s frame give 600. A finger
    // resting before release sets it to zero, so the content does not fly off.
    float dt = engine::Time::unscaledDeltaTime > 0 ? engine::Time::unscaledDeltaTime : 1.0f / 60.0f;
    velocity = d * (1.0f / dt);
}

void ScrollRect::OnPointerUp(Vec2) {
    dragging_ = false;
}

// Moves the content to `pos` just long enough to measure it, then puts it back. The result is
// signed: subtracting it from the position brings the content to rest at the edge.
Vec2 ScrollRect::Overshoot(Vec2 pos) const {
    // How far the content's edges are past the viewport's (this object's rectangle).
    RectTransform* view = GetRect(gameObject());
    RectTransform* rt = content ? GetRect(*content) : nullptr;
    if (!view || !rt) return {};
    Vec2 old = rt->anchoredPosition();
    rt->SetAnchoredPosition(pos);
    Rect c = rt->CanvasRect();
    rt->SetAnchoredPosition(old);
    Rect v = view->CanvasRect();
    Vec2 over{0, 0};
    if (horizontal) {
        // Content that fits is held to the left edge, so an offset either way counts as overshoot.
        if (c.width <= v.width)
            over.x = c.x - v.x;
        else if (c.x > v.x)
            over.x = c.x - v.x;
        else if (c.x + c.width < v.x + v.width)
            over.x = c.x + c.width - (v.x + v.width);
    }
    if (vertical) {
        // With y up, the top edge is y plus height. A viewport from 0 to 400 and content from -230
        // to 370 give -30, so the content has to rise by 30.
        float top = c.y + c.height, vtop = v.y + v.height;
        if (c.height <= v.height)
            over.y = top - vtop;
        else if (top < vtop)
            over.y = top - vtop;
        else if (c.y > v.y)
            over.y = c.y - v.y;
    }
    return over;
}

void ScrollRect::Update() {
    if (dragging_ || !content) return;
    float dt = engine::Time::unscaledDeltaTime;
    if (dt <= 0) return;
    Vec2 pos = contentPosition();
    Vec2 over = Overshoot(pos);
    for (int axis = 0; axis < 2; ++axis) {
        float& v = axis == 0 ? velocity.x : velocity.y;
        float& p = axis == 0 ? pos.x : pos.y;
        float o = axis == 0 ? over.x : over.y;
        float& sv = axis == 0 ? springVelocity_.x : springVelocity_.y;
        if (o != 0) {
            // Spring back to the edge.
            float target = p - o;
            // The spring's speed carries over between frames through `sv`; the coasting speed is
            // dropped so that it cannot push past the edge again.
            p = engine::SmoothDamp(p, target, sv, elasticity, dt);
            v = 0;
        } else {
            sv = 0;
            // Raising the rate to the power dt makes the slowdown independent of frame rate: 0.135
            // over 1/60 s keeps about 0.967 of the speed.
            v *= std::pow(decelerationRate, dt);
            if (std::fabs(v) < 1) v = 0;
            p += v * dt;
        }
    }
    SetContentPosition(pos);
}

}  // namespace ui
