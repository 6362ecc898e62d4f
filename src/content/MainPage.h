// The main page's layout on the 480 x 800 canvas: the menu (title, board and key counters with
// their free-offer buttons, tap to play, the buttons to the other pages), the in-run interface
// (coins, score, multiplier, pause, the rival panel, the first-run guide, the timer-bar and
// consumable-button columns), the templates the run copies, the touch surface, the bonus road's
// backdrop, the dialogs the page opens and the page roots beside it. The features' own pages and
// dialogs come from their builders (ShopPages.h, OnlineContent.h, MissionsContent.h,
// SettingsContent.h, RunDialogs.h, ScorePage.h).
#pragma once

#include <memory>

#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/ui/EventSystem.h"

class PageMainGame;
namespace ui {
class Label;
}

namespace content {

// The full-screen surface under the in-run and menu buttons: the finger's press, drag and release
// go to the page's swipe and double-tap handling.
class TouchSurface : public engine::BehaviourT<TouchSurface>, public ui::PointerHandler {
public:
    engine::Ref<PageMainGame> page;

    void OnPointerDown(engine::Vec2 position) override;
    void OnPointerDrag(engine::Vec2 position) override;
    void OnPointerUp(engine::Vec2 position) override;
};

// The main camera's menu animation: the menu pose in front of the hero; "TriPlay" swoops behind
// the hero (calling StartMainGame as it sets off) and ends in "CameraMenuRun", where the camera's
// follow takes over; "TriReset" returns to the menu pose.
std::shared_ptr<engine::AnimatorController> MenuCameraController();

// Builds the interface under `root` (the main page's root, which carries a canvas), the dialogs and
// the page roots beside it; each part's builder returns the references it made, and the page
// takes each part whole.
void BuildMainPage(PageMainGame& page, engine::GameObject* root);

}  // namespace content
