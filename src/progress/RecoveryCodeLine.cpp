/*
 * Shows the recovery code and follows a recovery by polling. ShowLine fills in captions and code,
 * and Update calls it again when the language index changes. ButtonRecoverProgress hands the typed
 * text to the ProgressKeeper and sets waiting_; from then on Update calls ShowState each frame
 * until the keeper's state text tells an outcome.
 */
#include "progress/RecoveryCodeLine.h"

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "localization/ShowText.h"
#include "platform/engine/GameObject.h"
#include "progress/ProgressKeeper.h"

namespace {

void ButtonSound() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

}  // namespace

void RecoveryCodeLine::OnEnable() {
    ShowLine();
}

void RecoveryCodeLine::Update() {
    if (shownLanguage_ != Modules::indexLanguage) ShowLine();
    if (waiting_) ShowState();
}

void RecoveryCodeLine::ShowLine() {
    const int lang = Modules::indexLanguage;
    shownLanguage_ = lang;
    ShowInLanguage(textRecoveryCode, AllLanguages::menuRecoveryCode[lang]);
    ShowInLanguage(textBoxTitle, AllLanguages::menuRecoveryCode[lang]);
    ShowInLanguage(textButtonApply, AllLanguages::menuApply[lang]);
    ShowInLanguage(textButtonCancel, AllLanguages::menuCancel[lang]);
    // The code is letters and digits of the Latin script in every language.
    ui::SetText(valueRecoveryCode, ProgressKeeper::RecoveryCode());
}

void RecoveryCodeLine::ButtonRecoveryCode() {
    ButtonSound();
    // The last attempt's text and message are cleared before the box appears.
    if (ui::InputField* field = fieldCode.get()) field->SetText("");
    ui::SetText(textState, "");
    waiting_ = false;
    if (engine::GameObject* box = recoveryBox.get()) box->SetActive(true);
}

void RecoveryCodeLine::ButtonRecoverProgress() {
    ButtonSound();
    ProgressKeeper* keeper = ProgressKeeper::Current();
    const ui::InputField* field = fieldCode.get();
    if (!keeper || !field) return;
    // False means the text is no code at all, so there is no answer to wait for.
    if (!keeper->Recover(field->text())) {
        ShowInLanguage(textState, AllLanguages::menuRecoveryUnknown[Modules::indexLanguage]);
        return;
    }
    waiting_ = true;
    ShowState();
}

void RecoveryCodeLine::ButtonCloseRecovery() {
    ButtonSound();
    // Closing ends the watching here; it does not tell the keeper to stop.
    waiting_ = false;
    if (engine::GameObject* box = recoveryBox.get()) box->SetActive(false);
}

void RecoveryCodeLine::ShowState() {
    const ProgressKeeper* keeper = ProgressKeeper::Current();
    if (!keeper) return;
    const std::string& state = keeper->State();
    const int lang = Modules::indexLanguage;
    // Matched by its beginning because a number follows the word. "recovering" does not match and
    // falls through to the waiting text.
    if (state.rfind("recovered", 0) == 0) {
        ShowInLanguage(textState, AllLanguages::menuRecoveryDone[lang]);
        ui::SetText(valueRecoveryCode, ProgressKeeper::RecoveryCode());
        waiting_ = false;
    } else if (state == "unknown code") {
        ShowInLanguage(textState, AllLanguages::menuRecoveryUnknown[lang]);
        waiting_ = false;
    } else if (state == "offline" || state == "no server") {
        ShowInLanguage(textState, AllLanguages::menuRecoveryOffline[lang]);
        waiting_ = false;
    } else {
        // "recovering" and "posting" land here; waiting_ stays set, so the next frame looks again.
        ShowInLanguage(textState, AllLanguages::menuPleaseWait[lang]);
    }
}
