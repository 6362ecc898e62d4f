// The language list dialog, opened from the settings dialog: one row per language, each name
// written in its own language's font next to its flag. Picking a row switches the game's
// language, stores it and refreshes the open pages.
//
// Scene shape: the dialog object carries this behaviour (and usually the dialog animator);
// `listContent` holds one row named "Item" with the children "Avatar" (an Image) and "Name"
// (a Label), a ButtonLanguage and a Button. The rows for the other languages are copies of it.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

class MessageListLanguage : public engine::BehaviourT<MessageListLanguage> {
public:
    engine::Ref<ui::Label> textTitle;
    engine::Ref<engine::GameObject> listContent;

    // Fills the list: the title in the current language, then one row per selectable language.
    // The first row is the "Item" template itself; the copies of an earlier fill are destroyed
    // first, so reopening never makes the list longer.
    void StartShowMessage();
    // Switches to the language, stores the settings, refreshes the pages that show texts and
    // closes the list. Reached by name from a row's ButtonLanguage.
    void ChangeLanguage(int indexLang);
    void CloseListLanguage();
    // For the end of the closing animation: takes the dialog off the screen, after which the
    // back key no longer reaches it.
    void HideListLanguage();

    void Update() override;

    KD_CALLABLE_TABLE(MessageListLanguage) {
        KD_BIND(StartShowMessage);
        KD_BIND(ChangeLanguage);
        KD_BIND(CloseListLanguage);
        KD_BIND(HideListLanguage);
    }

private:
    void FillRow(engine::GameObject& row, int indexLang);
};
