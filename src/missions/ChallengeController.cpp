/*
 * Shows the challenge word already taken, or fetches one from the server and offers it. A fetched
 * word waits in Modules::dataChallengeNew and becomes the current one, dataChallengeUse, when the
 * player applies it or when autoGetChallenge takes it at once. Cancelling empties dataChallengeUse
 * and fetches again. Stored and fetched words meet the same test, ReadChallengeInGame, before they
 * are shown.
 */
#include "missions/ChallengeController.h"

#include "core/Modules.h"
#include "missions/MissionsRules.h"
#include "missions/ServerFetch.h"
#include "platform/ui/Graphic.h"

namespace {

const missions::DailyOfferTexts kTexts = {&AllLanguages::menuChallenge, &AllLanguages::menuTitleChallenge,
                                          &AllLanguages::menuNoteChallenge, &AllLanguages::menuNoChallenge};

}  // namespace

void ChallengeController::StartShowMessage(bool updateLanguages) {
    if (updateLanguages) UpdateLanguage();
    HandleFailLoad();
    // A stored word this game cannot lay on the track could never be finished: it goes, and
    // today's is fetched in its place.
    if (!Modules::dataChallengeUse.empty() && !missions::ReadChallengeInGame(Modules::dataChallengeUse)) {
        Modules::dataChallengeUse.clear();
        Modules::SaveDataChallenge();
    }
    if (!Modules::dataChallengeUse.empty()) {
        Modules::autoGetChallenge = false;
        ShowContent();
        SetValueContent(Modules::dataChallengeUse);
        ShowCancel();
        Modules::ResetChallenge();
        return;
    }
    StartFetch();
}

void ChallengeController::UpdateLanguage() {
    DailyOfferDialog::UpdateLanguage(kTexts, !Modules::dataChallengeUse.empty());
}

void ChallengeController::HandleFailLoad() {
    DailyOfferDialog::HandleFailLoad();
}

void ChallengeController::SetValueContent(const std::string& dataString) {
    const auto offer = missions::ReadChallengeInGame(dataString);
    if (!offer) return;
    std::string word;
    // The letters come as separate strings and are joined without a gap: "R", "U" and "N" show as
    // RUN.
    for (const std::string& letter : offer->letters)
        word += letter;
    if (ui::Label* label = textValueText.get()) label->text = word;
}

void ChallengeController::StartFetch() {
    // One fetch at a time: a drop while the last one is under way starts over.
    StopAllRoutines();
    StartRoutine(GetValueChallenge());
}

engine::Routine ChallengeController::GetValueChallenge() {
    missions::ServerFetch fetch(Modules::linkGetChallenge, {{"table", "ChallengeVelk"}}, maxTime);
    // A step of zero or less would never move waited towards maxTime, so the wait falls back to
    // 0.1 s.
    const float step = requestTime > 0 ? requestTime : 0.1f;
    for (float waited = 0; !fetch.Done() && waited < maxTime; waited += step)
        co_await engine::WaitSeconds(step);
    const std::string b = fetch.Text();
    // Refused are the literal text null, a word the game cannot read, and a repeat of
    // dataChallengeOld unless newChallenge is set.
    const bool accepted = b != "null" && missions::ReadChallengeInGame(b) &&
                          (Modules::newChallenge || b != Modules::dataChallengeOld);
    if (!accepted) {
        HandleFailLoad();
        co_return;
    }
    Modules::dataChallengeNew = b;
    ShowContent();
    SetValueContent(b);
    ShowApply();
    // GetNewChallenge also clears the flag, so a later fetch, such as the one after Cancel, waits
    // for a tap unless the flag is set again.
    if (Modules::autoGetChallenge) GetNewChallenge();
}

void ChallengeController::GetNewChallenge() {
    ShowCancel();
    Modules::dataChallengeUse = Modules::dataChallengeNew;
    Modules::SaveDataChallenge();
    Modules::ResetChallenge();
    Modules::autoGetChallenge = false;
}

void ChallengeController::ButtonApplyCancelClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (InCancelMode()) {
        ShowApply();
        Modules::dataChallengeUse.clear();
        Modules::SaveDataChallenge();
        StartFetch();
        return;
    }
    if (ShowsNoContent())
        ButtonCloseClick();
    else
        GetNewChallenge();
}

void ChallengeController::ButtonCloseClick() {
    Modules::SaveDataChallenge();
    Close();
}
