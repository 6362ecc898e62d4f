#include "settings/LargeTextSetting.h"

#include <string>

#include "core/Modules.h"
#include "localization/AllLanguages.h"

namespace {

// The caption in the game's eleven languages, in the order of the language list, in capitals
// as the dialog's other captions are.
const AllLanguages::Entry kCaption = {
    "LARGE TEXT", "КРУПНЫЙ ТЕКСТ", "TEXTE AGRANDI", "GROSSE SCHRIFT", "TEXTO GRANDE", "TEXTO GRANDE",
    "نص كبير",    "大きな文字",    "큰 글씨",       "大字体",         "CHỮ LỚN",
};

void Show(const engine::Ref<ui::Label>& label, const std::string& text) {
    ui::Label* l = label.get();
    if (!l) return;
    l->text = text;
    const auto& fonts = AllLanguages::listFontLangA;
    if (std::size_t(Modules::indexLanguage) < fonts.size())
        if (const text::Font* font = fonts[std::size_t(Modules::indexLanguage)]) l->font = font;
}

}  // namespace

void LargeTextSetting::StartShowMessage() {
    const std::size_t lang = std::size_t(Modules::indexLanguage);
    Show(textLargeText, lang < kCaption.size() ? kCaption[lang] : kCaption[0]);
    Show(valueLargeText, (Modules::largeText == 1 ? AllLanguages::menuOn : AllLanguages::menuOff)[lang]);
}

void LargeTextSetting::ButtonLargeText() {
    Modules::largeText = Modules::largeText == 1 ? 0 : 1;
    Modules::ApplyLargeText();
    StartShowMessage();
    Modules::SaveSettingValue();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}
