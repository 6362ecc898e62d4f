/*
 * Matches the notice's visibility to the store's ability to save on each frame, and labels it in
 * the current language.
 */
#include "pages/NoticeCannotSave.h"

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "persistence/SettingsBackend.h"
#include "platform/ui/Graphic.h"

void NoticeCannotSave::Update() {
    engine::GameObject* shown = notice.get();
    if (!shown) return;
    const bool cannotSave = !persistence::Settings().CanSave();
    if (shown->activeSelf() != cannotSave) shown->SetActive(cannotSave);
    const int lang = Modules::indexLanguage;
    ui::Label* label = text.get();
    // The label is rewritten only when the language differs from the one last written; an index
    // out of range leaves it alone.
    if (!cannotSave || !label || lang == shownLanguage || lang < 0 || lang >= AllLanguages::languageCount)
        return;
    label->text = AllLanguages::menuCannotSave[lang];
    const auto& fonts = AllLanguages::listFontLangA;
    if (lang < int(fonts.size()) && fonts[std::size_t(lang)]) label->font = fonts[std::size_t(lang)];
    shownLanguage = lang;
}
