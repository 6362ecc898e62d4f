// The main page's layout on the 480 x 800 canvas: the menu (title, board and key counters with
// their free-offer buttons, tap to play, the buttons to the other pages), the in-run interface
// (coins, score, multiplier, pause, the rival panel, the first-run guide, the timer-bar and
// consumable-button columns), the templates the run copies, the touch surface, and the page roots
// and dialogs that later features fill in (each shows its title and a way back for now).
#pragma once

#include <memory>

#include "localization/AllLanguages.h"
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

// A page root whose own feature has not arrived: its title and a back button (and the back key)
// that return to the menu, rebuilding it when a run has just ended.
class PendingPage : public engine::BehaviourT<PendingPage> {
public:
    engine::Ref<engine::GameObject> pageRoot;
    engine::Ref<ui::Label> title;
    const AllLanguages::Text* titleText = nullptr;

    void CallStart();
    void ButtonBackClick();
    void OnEnable() override;
    void Update() override;

    KD_CALLABLE_TABLE(PendingPage) {
        KD_BIND(CallStart);
        KD_BIND(ButtonBackClick);
    }
};

// A dialog whose own feature has not arrived: its title and a close button.
class PendingBox : public engine::BehaviourT<PendingBox> {
public:
    engine::Ref<ui::Label> title;
    const AllLanguages::Text* titleText = nullptr;

    void ButtonCloseClick();
    void DeactiveBox();  // the end of the closing animation
    void OnEnable() override;

    KD_CALLABLE_TABLE(PendingBox) {
        KD_BIND(ButtonCloseClick);
        KD_BIND(DeactiveBox);
    }
};

// The main camera's menu animation: the menu pose in front of the hero; "TriPlay" swoops behind
// the hero (calling StartMainGame as it sets off) and ends in "CameraMenuRun", where the camera's
// follow takes over; "TriReset" returns to the menu pose.
std::shared_ptr<engine::AnimatorController> MenuCameraController();

// Builds the interface under `root` (the main page's root, which carries a canvas), the pending
// page roots beside it and the dialogs, and fills the page's scene fields.
void BuildMainPage(PageMainGame& page, engine::GameObject* root);

}  // namespace content
