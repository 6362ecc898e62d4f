// Text shown in the player's language: the label gets the text and the language's own font
// (style A, the one most labels use). Labels whose font the language has not loaded keep theirs.
#pragma once

#include <string>

#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"

namespace text {
class Font;
}

// The font of style A for the language now chosen; nullptr before start-up fills the list.
const text::Font* LanguageFontA();

// Sets the label a reference points at (a missing label is left alone).
void ShowInLanguage(const engine::Ref<ui::Label>& label, const std::string& text);
