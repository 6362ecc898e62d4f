#include "localization/AutoScaleUILabel.h"

namespace {
ui::RectTransform* RectOf(const ui::Label& label) {
    return label.gameObject().GetComponent<ui::RectTransform>();
}
}  // namespace

std::size_t AutoScaleUILabel::CountCharacters(std::string_view utf8) {
    std::size_t count = 0;
    // Every byte that does not continue a sequence starts a character; a broken sequence
    // still counts once per stray byte rather than throwing the panel's width off entirely.
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

void AutoScaleUILabel::Start() {
    myText = gameObject().GetComponent<ui::Label>();
    ui::RectTransform* panel = background.get();
    ui::RectTransform* label = myText ? RectOf(*myText) : nullptr;
    if (panel && label) deltaWidth = panel->width() - label->width();
}

void AutoScaleUILabel::Update() {
    ui::RectTransform* panel = background.get();
    ui::Label* label = myText.get();
    if (!panel || !label) return;
    const float width = widthStart + static_cast<float>(CountCharacters(label->text)) * widthPerUnit;
    panel->SetSizeWithCurrentAnchors({width, panel->height()});
    if (ui::RectTransform* rect = RectOf(*label))
        rect->SetSizeWithCurrentAnchors({width - deltaWidth, rect->height()});
}
