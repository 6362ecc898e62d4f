// Things the interface draws: images and labels. A graphic is a behaviour so it can be enabled
// and disabled on its own ("the image of IconItemBuy is switched off").
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/ui/Sprite.h"

namespace text {
class Font;
}

namespace ui {

class Graphic : public engine::Behaviour {
public:
    engine::Color color = engine::Color::White();
    bool raycastTarget = true;
};

enum class ImageType { simple, sliced, filled };
enum class FillMethod { horizontal, vertical, radial360 };

class Image : public engine::BehaviourT<Image, Graphic> {
public:
    SpritePtr sprite;
    ImageType type = ImageType::simple;
    FillMethod fillMethod = FillMethod::horizontal;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right,
                         // 2 top, 3 left
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;
};

enum class TextAnchor {
    upperLeft,
    upperCenter,
    upperRight,
    middleLeft,
    middleCenter,
    middleRight,
    lowerLeft,
    lowerCenter,
    lowerRight
};

class Label : public engine::BehaviourT<Label, Graphic> {
public:
    std::string text;
    const text::Font* font = nullptr;
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::middleCenter;
    bool richText = true;
    bool wrap = true;
    // A wrapping label whose longest word is wider than its box is drawn smaller, down to
    // `minFontSize`, rather than breaking the word (long words in some languages).
    int minFontSize = 10;
    float lineSpacing = 1;
    bool bold = false;  // the second text style

    Label() { raycastTarget = false; }
};

// How large every label's text is drawn against its own size: 1, or more for players who ask for
// larger text. A label whose text would no longer fit its box at that size is drawn smaller
// again, down to the size it has at 1 and never below it.
float TextScale();
void SetTextScale(float scale);

// Sets the text of the label a reference points at; a missing label is left alone.
inline void SetText(const engine::Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get()) l->text = text;
}

// A two-colour vertical gradient over a label's glyphs (top colour to bottom colour).
class Gradient : public engine::ComponentT<Gradient> {
public:
    engine::Color colorTop = engine::Color::White();
    engine::Color colorBottom = engine::Color::White();
};

}  // namespace ui
