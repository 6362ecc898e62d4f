#include "content/MissionsContent.h"

#include "content/ComingSoonLayout.h"
#include "missions/ChallengeController.h"
#include "missions/MissionsController.h"

namespace content {

namespace {

template <class Controller>
engine::GameObject* ControlledDialog(engine::GameObject* canvas, std::string_view name,
                                     const AllLanguages::Text& title, engine::Color accent,
                                     Controller& controller) {
    const ComingSoonDialogLayout layout = ComingSoonDialog(canvas, name, accent);
    controller.comingSoon = {layout.title, &title};
    layout.closeButton->onClick = CallOn(&controller, &Controller::ButtonCloseClick);
    return layout.box;
}

}  // namespace

MissionsDialogs BuildMissionsDialogs(engine::GameObject* canvas, engine::GameObject& mainCamera) {
    MissionsDialogs out;
    auto* missions = mainCamera.AddComponent<MissionsController>();
    out.missionsBox = ControlledDialog(canvas, "MissionsBox", AllLanguages::menuTitleMissions,
                                       engine::Color::FromRgba8(245, 150, 30), *missions);
    missions->missionsBox = out.missionsBox;
    auto* challenge = mainCamera.AddComponent<ChallengeController>();
    out.challengeBox = ControlledDialog(canvas, "ChallengeBox", AllLanguages::menuTitleChallenge,
                                        engine::Color::FromRgba8(140, 80, 210), *challenge);
    challenge->challengeBox = out.challengeBox;
    return out;
}

}  // namespace content
