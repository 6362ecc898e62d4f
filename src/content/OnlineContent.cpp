#include "content/OnlineContent.h"

#include "content/ComingSoonLayout.h"
#include "online/PageAchievement.h"
#include "platform/engine/World.h"
#include "social/FacebookController.h"
#include "social/MessageInviteFB.h"
#include "social/MessageShareFB.h"

namespace content {

using engine::Color;

namespace {
const Color kBlue = Color::FromRgba8(40, 132, 230);
const Color kSocial = Color::FromRgba8(59, 89, 152);
}  // namespace

OnlineDialogs BuildOnlineDialogs(engine::GameObject* canvas) {
    OnlineDialogs out;
    out.shareFBBox =
        ComingSoonDialogOf<MessageShareFB>(canvas, "ShareFBBox", AllLanguages::menuShare, kSocial);
    out.inviteFBBox =
        ComingSoonDialogOf<MessageInviteFB>(canvas, "InviteFBBox", AllLanguages::menuInvite, kSocial);
    out.facebookController = engine::CreateObject("FacebookController", canvas);
    out.facebookController->AddComponent<FacebookController>();
    return out;
}

engine::GameObject* BuildLeaderboardPage() {
    return ComingSoonPageOf<PageAchievement>("ContainAchievement", AllLanguages::menuTopRun, kBlue);
}

}  // namespace content
