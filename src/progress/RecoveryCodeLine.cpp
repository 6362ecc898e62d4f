#include "progress/RecoveryCodeLine.h"

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "progress/ProgressKeeper.h"

void RecoveryCodeLine::OnEnable() {
    ShowLine();
}

void RecoveryCodeLine::Update() {
    if (shownLanguage_ != Modules::indexLanguage) ShowLine();
}

void RecoveryCodeLine::ShowLine() {
    const int lang = Modules::indexLanguage;
    shownLanguage_ = lang;
    const auto& fonts = AllLanguages::listFontLangA;
    const text::Font* font =
        lang >= 0 && std::size_t(lang) < fonts.size() ? fonts[std::size_t(lang)] : nullptr;
    if (ui::Label* caption = textRecoveryCode.get()) {
        caption->text = AllLanguages::menuRecoveryCode[lang];
        if (font) caption->font = font;
    }
    // The code is letters and digits of the Latin script in every language.
    if (ui::Label* value = valueRecoveryCode.get()) value->text = ProgressKeeper::RecoveryCode();
}
