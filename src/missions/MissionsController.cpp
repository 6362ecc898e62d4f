/*
 * Moves the daily mission between the server, the strings kept in Modules and the dialog.
 * StartShowMessage shows the mission in use or starts the fetch routine, which puts an accepted
 * answer in dataMissionsNew; GetNewMissions copies that to dataMissionsUse, saves it and resets
 * the counters. A click follows the button's mode: cancel clears the mission in use and fetches
 * again, apply takes the offer or closes an empty dialog.
 */
#include "missions/MissionsController.h"

#include <cstdio>

#include "core/Modules.h"
#include "missions/MissionsRules.h"
#include "missions/ServerFetch.h"
#include "platform/ui/Graphic.h"

namespace {

const missions::DailyOfferTexts kTexts = {&AllLanguages::menuMissions, &AllLanguages::menuTitleMissions,
                                          &AllLanguages::menuNoteMissions, &AllLanguages::menuNoMissions};

std::string Times(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "x%d", value);
    return text;
}

}  // namespace

void MissionsController::StartShowMessage(bool updateLanguages) {
    if (updateLanguages) UpdateLanguage();
    // The empty state is set first, so it is what shows while a fetch started below is still
    // waiting.
    HandleFailLoad();
    // A stored mission this game cannot read (its kind has no collectible) could never be
    // finished: it goes, and today's is fetched in its place.
    if (!Modules::dataMissionsUse.empty() && !missions::ReadMissionsInGame(Modules::dataMissionsUse)) {
        Modules::dataMissionsUse.clear();
        Modules::SaveDataMissions();
    }
    if (!Modules::dataMissionsUse.empty()) {
        // With a mission in use, automatic taking ends: a later fetch waits for the apply button.
        Modules::autoGetMissions = false;
        ShowContent();
        SetValueContent(Modules::dataMissionsUse);
        ShowCancel();
        Modules::ResetMissions();
        return;
    }
    StartFetch();
}

void MissionsController::UpdateLanguage() {
    DailyOfferDialog::UpdateLanguage(kTexts, !Modules::dataMissionsUse.empty());
}

void MissionsController::HandleFailLoad() {
    DailyOfferDialog::HandleFailLoad();
}

void MissionsController::SetValueContent(const std::string& dataString) {
    const auto offer = missions::ReadMissionsInGame(dataString);
    if (!offer) return;
    const auto& kinds = Modules::listMissions;
    const auto& rewards = Modules::listIconBonus;
    if (ui::Image* image = iconRequire.get()) image->sprite = kinds[std::size_t(offer->kind)].icon;
    // The reader bounds rewardKind by kRewardKinds, not by the size of this icon list, so it is
    // checked again here. The mission kind was already held below listMissions.size().
    if (ui::Image* image = iconResult.get())
        image->sprite = std::size_t(offer->rewardKind) < rewards.size()
                            ? rewards[std::size_t(offer->rewardKind)]
                            : nullptr;
    if (ui::Label* label = numRequire.get()) label->text = Times(offer->count);
    if (ui::Label* label = numResult.get()) label->text = Times(offer->rewardAmount);
}

void MissionsController::StartFetch() {
    // One fetch at a time: a drop while the last one is under way starts over.
    StopAllRoutines();
    StartRoutine(GetValueMissions());
}

engine::Routine MissionsController::GetValueMissions() {
    missions::ServerFetch fetch(Modules::linkGetMissions, {{"table", "MissionsVelk"}}, maxTime);
    // A step of zero would never advance the waited time and the limit would not end the loop.
    // With the default 0.1 and 10 seconds there are about a hundred waits.
    const float step = requestTime > 0 ? requestTime : 0.1f;
    for (float waited = 0; !fetch.Done() && waited < maxTime; waited += step)
        co_await engine::WaitSeconds(step);
    const std::string b = fetch.Text();
    // A failed or unfinished request gives an empty text, which has one field instead of six and
    // is refused. The string in dataMissionsOld is refused too, unless newMissions is set.
    const bool accepted = b != "null" && missions::ReadMissionsInGame(b) &&
                          (Modules::newMissions || b != Modules::dataMissionsOld);
    if (!accepted) {
        HandleFailLoad();
        co_return;
    }
    // Stored before GetNewMissions can run, by itself below or from the button, because that
    // method takes its string from here.
    Modules::dataMissionsNew = b;
    ShowContent();
    SetValueContent(b);
    ShowApply();
    if (Modules::autoGetMissions) GetNewMissions();
}

void MissionsController::GetNewMissions() {
    ShowCancel();
    Modules::dataMissionsUse = Modules::dataMissionsNew;
    Modules::SaveDataMissions();
    // ResetMissions reads dataMissionsUse, so it has to follow the copy.
    Modules::ResetMissions();
    Modules::autoGetMissions = false;
}

void MissionsController::ButtonApplyCancelClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (InCancelMode()) {
        ShowApply();
        Modules::dataMissionsUse.clear();
        Modules::SaveDataMissions();
        StartFetch();
        return;
    }
    if (ShowsNoContent())
        ButtonCloseClick();
    else
        GetNewMissions();
}

void MissionsController::ButtonCloseClick() {
    Modules::SaveDataMissions();
    Close();
}
