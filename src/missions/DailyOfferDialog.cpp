/*
 * Drives the widgets of a daily offer's dialog and keeps no separate state: the button's label
 * text is its mode, and the empty text's active flag is the empty state, so the queries read back
 * what the other methods wrote. A widget that is not there is skipped. Modules::indexLanguage must
 * be a valid index into the text tables before the texts are set; the check in SetText covers the
 * font list alone.
 */
#include "missions/DailyOfferDialog.h"

#include "core/Modules.h"
#include "platform/engine/Animator.h"
#include "platform/ui/Graphic.h"

namespace missions {

namespace {

void SetText(const engine::Ref<ui::Label>& ref, const std::string& text,
             const std::vector<const text::Font*>& fonts) {
    ui::Label* label = ref.get();
    if (!label) return;
    label->text = text;
    const int lang = Modules::indexLanguage;
    // A language without a font still gets its text, and the label keeps the font it had.
    if (lang >= 0 && lang < int(fonts.size()) && fonts[std::size_t(lang)])
        label->font = fonts[std::size_t(lang)];
}

}  // namespace

void DailyOfferDialog::ShowApply() {
    if (ui::Label* label = textApplyCancel.get())
        label->text = AllLanguages::menuApply[Modules::indexLanguage];
    if (ui::Image* image = imageButApplyCancel.get()) image->color = colorApply;
}

void DailyOfferDialog::ShowCancel() {
    if (ui::Label* label = textApplyCancel.get())
        label->text = AllLanguages::menuCancel[Modules::indexLanguage];
    if (ui::Image* image = imageButApplyCancel.get()) image->color = colorCancel;
}

bool DailyOfferDialog::InCancelMode() const {
    const ui::Label* label = textApplyCancel.get();
    if (!label) return false;
    // The mode is found by comparing texts, so no language's apply text may equal a cancel text of
    // any language.
    for (const std::string& cancel : AllLanguages::menuCancel)
        if (label->text == cancel) return true;
    return false;
}

void DailyOfferDialog::HandleFailLoad() {
    ShowApply();
    if (ui::Label* label = textNoContent.get()) label->gameObject().SetActive(true);
    if (engine::GameObject* content = parentContent.get()) content->SetActive(false);
}

void DailyOfferDialog::ShowContent() {
    if (ui::Label* label = textNoContent.get()) label->gameObject().SetActive(false);
    if (engine::GameObject* content = parentContent.get()) content->SetActive(true);
}

bool DailyOfferDialog::ShowsNoContent() const {
    const ui::Label* label = textNoContent.get();
    return label && label->gameObject().activeSelf();
}

void DailyOfferDialog::UpdateLanguage(const DailyOfferTexts& texts, bool inUse) {
    const int lang = Modules::indexLanguage;
    SetText(textTitle, (*texts.title)[lang], AllLanguages::listFontLangA);
    SetText(textInfo, (*texts.info)[lang], AllLanguages::listFontLangB);
    SetText(textNote, (*texts.note)[lang], AllLanguages::listFontLangB);
    SetText(textNoContent, (*texts.noContent)[lang], AllLanguages::listFontLangA);
    // Text and font change here but not the background, which stays as ShowApply or ShowCancel
    // left it.
    SetText(textApplyCancel, inUse ? AllLanguages::menuCancel[lang] : AllLanguages::menuApply[lang],
            AllLanguages::listFontLangA);
}

void DailyOfferDialog::Close() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (engine::GameObject* box = messageBox.get())
        if (auto* animator = box->GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
}

}  // namespace missions
