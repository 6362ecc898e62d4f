/*
 * Runs a number label's count-up in two phases. StartEffect resets the label and works out one
 * step each for number, colour and size; FixedUpdate adds them, reverses colour and size for the
 * second phase and finally writes the stored score and look. Record has to run before the label is
 * first changed, so StartEffect calls it too.
 */
#include "shop/EffectUpScore.h"

#include <cstdio>
#include <string>

#include "platform/engine/Math.h"

namespace {

engine::Color Scaled(engine::Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}
// The number as the label shows it, rounded halves to even. (Through a buffer: GCC 12 at -O3
// reports a false overlap when a short literal or std::to_string is assigned here.)
std::string Whole(float value) {
    // Holds the longest 32-bit int, 11 characters with its sign, and the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", engine::RoundToInt(value));
    return text;
}

engine::Color Sum(engine::Color a, engine::Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

}  // namespace

void EffectUpScore::Start() {
    Record();
}

void EffectUpScore::Record() {
    if (recorded_) return;
    recorded_ = true;
    timeHalfEffect = timeEffect / 2;
    if (ui::Label* l = label()) {
        oldColor = l->color;
        oldSize = l->fontSize;
    }
}

void EffectUpScore::StartEffect(float score) {
    Record();
    ui::Label* l = label();
    if (l) {
        // An unfinished count may have left the label part way, so the new one starts from its own
        // look.
        l->color = oldColor;
        l->fontSize = oldSize;
    }
    // At least 1, so the divisions below also work when timeEffect is 0 or 1.
    const float half = timeHalfEffect > 0 ? static_cast<float>(timeHalfEffect) : 1;
    score_ = score;
    step_ = timeEffect > 0 ? score / static_cast<float>(timeEffect) : score;
    colorNow_ = oldColor;
    // From white to the default yellow in 5 steps, blue changes by (0.016 - 1) / 5, about -0.197 a
    // step.
    colorStep_ = Scaled(Sum(colorEffect, Scaled(oldColor, -1)), 1 / half);
    sizeNow_ = static_cast<float>(oldSize);
    sizeStep_ = static_cast<float>(addSizeFont) / half;
    total_ = 0;
    rising_ = true;
    stepInPhase_ = 0;
    running_ = true;
    if (l) l->text = Whole(0);
}

void EffectUpScore::FixedUpdate() {
    if (!running_) return;
    ui::Label* l = label();
    total_ += step_;
    // With timeHalfEffect at 0 colour and size stay put, and each phase still takes one tick.
    if (stepInPhase_ < timeHalfEffect) {
        const float sign = rising_ ? 1.0f : -1.0f;
        colorNow_ = Sum(colorNow_, Scaled(colorStep_, sign));
        sizeNow_ += sign * sizeStep_;
    }
    ++stepInPhase_;
    if (l) {
        l->text = Whole(total_);
        l->color = colorNow_;
        l->fontSize = engine::RoundToInt(sizeNow_);
    }
    if (stepInPhase_ < timeHalfEffect) return;
    if (rising_) {
        rising_ = false;
        stepInPhase_ = 0;
        return;
    }
    running_ = false;
    if (l) {
        // The running total can miss the score by rounding, or by a step when timeEffect is odd:
        // 11 gives two phases of 5, ten steps of eleven.
        l->text = Whole(score_);
        l->color = oldColor;
        l->fontSize = oldSize;
    }
}
