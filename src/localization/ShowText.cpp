/*
 * Looks up the style A font under the current language index, giving nullptr outside the list, and
 * writes a text with that font to a label.
 */
#include "localization/ShowText.h"

#include "core/Modules.h"
#include "localization/AllLanguages.h"

const text::Font* LanguageFontA() {
    const auto& fonts = AllLanguages::listFontLangA;
    const int i = Modules::indexLanguage;
    return i >= 0 && std::size_t(i) < fonts.size() ? fonts[std::size_t(i)] : nullptr;
}

void ShowInLanguage(const engine::Ref<ui::Label>& label, const std::string& text) {
    if (ui::Label* l = label.get()) {
        l->text = text;
        if (const text::Font* font = LanguageFontA()) l->font = font;
    }
}
