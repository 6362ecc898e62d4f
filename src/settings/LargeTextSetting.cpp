#include "settings/LargeTextSetting.h"

#include <string>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "localization/ShowText.h"

namespace {

// The caption in the game's eleven languages, in the order of the language list, in capitals
// as the dialog's other captions are.
const AllLanguages::Entry kCaption = {
    "LARGE TEXT", "КРУПНЫЙ ТЕКСТ", "TEXTE AGRANDI", "GROSSE SCHRIFT", "TEXTO GRANDE", "TEXTO GRANDE",
    "نص كبير",    "大きな文字",    "큰 글씨",       "大字体",         "CHỮ LỚN",
};

}  // namespace

void LargeTextSetting::StartShowMessage() {
    const std::size_t lang = std::size_t(Modules::indexLanguage);
    ShowInLanguage(textLargeText, lang < kCaption.size() ? kCaption[lang] : kCaption[0]);
    ShowInLanguage(valueLargeText,
                   (Modules::largeText == 1 ? AllLanguages::menuOn : AllLanguages::menuOff)[lang]);
}

void LargeTextSetting::ButtonLargeText() {
    Modules::largeText = Modules::largeText == 1 ? 0 : 1;
    Modules::ApplyLargeText();
    StartShowMessage();
    Modules::SaveSettingValue();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}
