#include "content/OnlineContent.h"

#include "content/ComingSoonLayout.h"
#include "content/Pictures.h"
#include "content/UiBuild.h"
#include "online/PageAchievement.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "race/MessageFindOpponent.h"
#include "race/MessageNetwork.h"
#include "race/MessageRoom.h"
#include "race/NetworkMagnager.h"
#include "social/FacebookController.h"
#include "social/MessageInviteFB.h"
#include "social/MessageShareFB.h"

namespace content {

using engine::Color;

namespace {
const Color kBlue = Color::FromRgba8(40, 132, 230);
const Color kSocial = Color::FromRgba8(59, 89, 152);

// The share or invite dialog: the shared dialog layout with the offer's note and its action
// button beside the close button.
template <class Dialog>
engine::GameObject* SocialDialog(engine::GameObject* canvas, std::string_view name, std::string_view action,
                                 void (Dialog::*click)()) {
    const ComingSoonDialogLayout layout = ComingSoonDialog(canvas, name, kSocial);
    auto* dialog = layout.box->AddComponent<Dialog>();
    layout.closeButton->onClick = CallOn(dialog, &Dialog::ButtonCloseClick);
    engine::GameObject* panel = layout.box->FindChild("Panel");
    engine::GameObject* note = panel ? panel->FindChild("Note") : nullptr;
    if (ui::Label* label = note ? note->GetComponent<ui::Label>() : nullptr) label->fontSize = 22;
    // The close button moves left to make room for the action.
    layout.closeButton->gameObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition({-100, 50});
    engine::GameObject* go = UiObject(action, panel, {180, 60}, {100, 50}, {0.5f, 0});
    ui::Image* back = AddImage(go, RoundedPanel(), kSocial);
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = back;
    button->onClick = CallOn(dialog, click);
    ui::Label* caption = AddLabel(UiFill("Text", go, 6), "", 26);
    caption->bold = true;
    dialog->textTitle = engine::Ref<ui::Label>(layout.title);
    dialog->textNote = engine::Ref<ui::Label>(note ? note->GetComponent<ui::Label>() : nullptr);
    dialog->textButton = engine::Ref<ui::Label>(caption);
    return layout.box;
}

// The friends list the social network fills: "Content" with the row template "Item".
engine::GameObject* FriendListTemplate() {
    engine::GameObject* panel = engine::World::Current().CreateTemplate("PanelListFriend");
    panel->AddComponent<ui::RectTransform>()->sizeDelta = {440, 600};
    engine::GameObject* content = UiObject("Content", panel, {440, 600});
    engine::GameObject* item = UiObject("Item", content, {440, 70});
    AddImage(item, nullptr, Color::FromRgba8(255, 255, 255));
    AddImage(UiObject("Avatar", item, {56, 56}, {-170, 0}), MakeAvatarNull());
    AddLabel(UiObject("Index", item, {40, 60}, {-210, 0}), "", 22, Color::FromRgba8(30, 30, 30));
    AddLabel(UiObject("Name", item, {200, 60}, {-20, 0}), "", 24, Color::FromRgba8(30, 30, 30));
    AddLabel(UiObject("Score", item, {120, 60}, {160, 0}), "", 24, Color::FromRgba8(30, 30, 30));
    return panel;
}
}  // namespace

OnlineDialogs BuildOnlineDialogs(engine::GameObject* canvas) {
    OnlineDialogs out;
    out.shareFBBox = SocialDialog<MessageShareFB>(canvas, "ShareFBBox", "ButtonShareClick",
                                                  &MessageShareFB::ButtonShareClick);
    out.inviteFBBox = SocialDialog<MessageInviteFB>(canvas, "InviteFBBox", "ButtonInviteClick",
                                                    &MessageInviteFB::ButtonInviteClick);
    if (auto* share = out.shareFBBox->GetComponent<MessageShareFB>())
        share->buttonShare = engine::Ref<engine::GameObject>(
            out.shareFBBox->FindChild("Panel")->FindChild("ButtonShareClick"));
    if (auto* invite = out.inviteFBBox->GetComponent<MessageInviteFB>())
        invite->buttonInvite = engine::Ref<engine::GameObject>(
            out.inviteFBBox->FindChild("Panel")->FindChild("ButtonInviteClick"));
    out.findOpponentsBox = ComingSoonDialogOf<MessageFindOpponent>(canvas, "FindOpponentsBox",
                                                                   AllLanguages::menuFindOpponents, kBlue);
    out.networkBox =
        ComingSoonDialogOf<MessageNetwork>(canvas, "NetworkBox", AllLanguages::topTopMultiplayer, kBlue);
    out.roomBox = ComingSoonDialogOf<MessageRoom>(canvas, "RoomBox", AllLanguages::menuOnline, kBlue);
    out.networkManager = engine::CreateObject("NetworkMagnager", canvas);
    out.networkManager->AddComponent<NetworkMagnager>();
    // A root of its own: it is kept across scene loads, and only a root can be.
    out.facebookController = engine::CreateObject("FacebookController");
    auto* facebook = out.facebookController->AddComponent<FacebookController>();
    facebook->panelListFriend = engine::Ref<engine::GameObject>(FriendListTemplate());
    return out;
}

engine::GameObject* BuildLeaderboardPage() {
    return ComingSoonPageOf<PageAchievement>("ContainAchievement", AllLanguages::menuTopRun, kBlue);
}

}  // namespace content
