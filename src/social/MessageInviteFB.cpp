/*
 * Fills the invite dialog, sends the invitation and turns the answer into coins. RewardInviteFB is
 * static and works on Modules alone, so paying does not need the dialog, which the same click
 * closes.
 */
#include "social/MessageInviteFB.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/Modules.h"
#include "social/MessageShareFB.h"

void MessageInviteFB::StartShowMessage() {
    ShowSocialCaptions(
        textTitle.get(), textNote.get(), textButton.get(), buttonInvite.get(),
        {&AllLanguages::menuInvite, &AllLanguages::menuNoteInvite, &AllLanguages::menuButtonInvite});
}

void MessageInviteFB::SendInvitation(social::Callback done) {
    const int lang = Modules::indexLanguage;
    social::Backend().SendAppRequest(
        {AllLanguages::menuMessageInvite[lang], 100, "", AllLanguages::menuTitleInvite[lang]},
        std::move(done));
}

void MessageInviteFB::ButtonInviteClick() {
    SendInvitation([](const social::Result& r) { RewardInviteFB(r); });
    ButtonCloseClick();
}

void MessageInviteFB::ButtonCloseClick() {
    CloseDialog(gameObject());
}

void MessageInviteFB::RewardInviteFB(const social::Result& result) {
    if (result.HasError() || result.cancelled) return;
    nlohmann::json answer = nlohmann::json::parse(result.rawResult, nullptr, false);
    if (!answer.is_object()) return;
    auto to = answer.find("to");
    if (to == answer.end() || !to->is_string()) return;
    const std::string& ids = to->get_ref<const std::string&>();
    if (ids.empty()) return;
    // The ids are separated by commas, so two commas mean three friends.
    const int n = int(std::count(ids.begin(), ids.end(), ',')) + 1;
    if (n < 1 || Modules::coinMaxInvite < 1) return;
    // With 3 friends at 100 coins and 250 left in the budget, 300 is cut to 250 and the budget
    // drops to 0; the next answer then returns before paying.
    int bonus = n * Modules::coinBonusInvite;
    if (bonus > Modules::coinMaxInvite) bonus = Modules::coinMaxInvite;
    Modules::totalCoin += bonus;
    Modules::SaveCoin();
    Modules::coinMaxInvite -= bonus;
    Modules::SaveCheckInviteFB();
}
