/*
 * Fills the share dialog in the current language, and lends ShowSocialCaptions to the invite
 * dialog. The login state decides both the note's text and whether the action button shows, so the
 * two agree. A click hands the share to Modules and then closes the dialog.
 */
#include "social/MessageShareFB.h"

#include "core/Modules.h"
#include "platform/sdk/social/SocialNetwork.h"
#include "platform/ui/Graphic.h"

void ShowSocialCaptions(ui::Label* title, ui::Label* note, ui::Label* button, engine::GameObject* action,
                        const SocialCaptions& captions) {
    const int lang = Modules::indexLanguage;
    // A language index past the end of a font list gives a null font instead of reading outside
    // the vector.
    auto font = [lang](const std::vector<const text::Font*>& list) {
        return lang < int(list.size()) ? list[std::size_t(lang)] : nullptr;
    };
    const bool canAct = social::Backend().IsLoggedIn();
    if (title) {
        title->text = (*captions.title)[lang];
        title->font = font(AllLanguages::listFontLangA);
    }
    if (note) {
        note->text = canAct ? (*captions.note)[lang] : AllLanguages::topLoginFacebook[lang];
        note->font = font(AllLanguages::listFontLangB);
    }
    if (button) {
        button->text = (*captions.button)[lang];
        button->font = font(AllLanguages::listFontLangA);
    }
    if (action) action->SetActive(canAct);
}

void MessageShareFB::StartShowMessage() {
    ShowSocialCaptions(
        textTitle.get(), textNote.get(), textButton.get(), buttonShare.get(),
        {&AllLanguages::menuShare, &AllLanguages::menuNoteShare, &AllLanguages::menuButtonShare});
}

void MessageShareFB::ButtonShareClick() {
    Modules::ClickShareFB();
    ButtonCloseClick();
}

void MessageShareFB::ButtonCloseClick() {
    CloseDialog(gameObject());
}
