/*
 * Builds the two offer dialogs, daily missions and daily challenge, and wires each to a controller
 * placed on the main camera. BuildMissionsDialogs adds a controller first and hands it to
 * OfferDialog, which lays out the common frame, stores the created labels and images in the
 * controller's fields and binds the buttons to its methods. The parts peculiar to each dialog come
 * last, because they hang under the parentContent that OfferDialog has just filled in. Both
 * dialogs are returned hidden.
 */
#include "content/MissionsContent.h"

#include "content/ComingSoonLayout.h"
#include "content/Pictures.h"
#include "content/UiBuild.h"
#include "missions/ChallengeController.h"
#include "missions/MissionsController.h"
#include "pages/DeactiveMessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/DialogAnimations.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

const Color kInk = Color::FromRgba8(255, 255, 255);
const Color kNote = Color::FromRgba8(200, 210, 240);
const Color kPanel = Color::FromRgba8(24, 34, 70, 245);
const Color kWell = Color::FromRgba8(14, 22, 50, 255);
const Color kBlue = Color::FromRgba8(30, 105, 200);

ui::Label* Text(GameObject* parent, std::string_view name, int size, Vec2 box, Vec2 at, Color color = kInk) {
    return AddLabel(UiObject(name, parent, box, at), "", size, color);
}

ui::Button* Button(GameObject* parent, std::string_view name, Vec2 size, Vec2 at, Color color,
                   ui::Label** label, std::string_view text = "") {
    // The anchor is the middle of the parent's bottom edge, so a y of 50 with a height of 60
    // leaves 20 units below the button.
    GameObject* go = UiObject(name, parent, size, at, {0.5f, 0});
    ui::Image* back = AddImage(go, RoundedPanel(), color);
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = back;
    ui::Label* caption = AddLabel(UiFill("Text", go, 6), text, 26, kInk);
    caption->bold = true;
    // The label is handed out only on request: the apply caption is kept by the controller, while
    // the close button passes null because its "OK" is fixed.
    if (label) *label = caption;
    return button;
}

// The frame both dialogs share: title band, subtitle, a well for the offer with the "nothing
// today" text over it, the explanation, and the apply/cancel and close buttons.
template <class Controller>
GameObject* OfferDialog(GameObject* canvas, std::string_view name, Color accent, Controller& c) {
    // Controller can be any class that has the fields and the two click methods used below; one
    // that lacks any of them fails to compile.
    GameObject* box = UiFill(name, canvas);
    AddImage(box, nullptr, Color::FromRgba8(0, 0, 0, 140));
    GameObject* panel = UiObject("Panel", box, {420, 470}, {0, 20});
    AddImage(panel, RoundedPanel(), kPanel);
    GameObject* band = UiObject("Band", panel, {420, 70}, {0, -35}, {0.5f, 1});
    AddImage(band, RoundedPanel(), accent);
    c.textTitle = Text(band, "TextTitle", 30, {390, 60}, {0, 0});
    c.textTitle->bold = true;
    c.textInfo = AddLabel(UiObject("TextInfo", panel, {390, 50}, {0, -100}, {0.5f, 1}), "", 20, kNote);

    GameObject* well = UiObject("Well", panel, {380, 130}, {0, 45});
    AddImage(well, RoundedPanel(), kWell);
    GameObject* content = UiFill("ParentContent", well, 8);
    // The offer's parent and the "nothing today" text are siblings inside the well, so either can
    // be switched off without hiding the other.
    c.parentContent = content;
    c.textNoContent = Text(well, "TextNoContent", 24, {360, 110}, {0, 0}, kNote);

    c.textNote = Text(panel, "TextNote", 18, {390, 80}, {0, -70}, kNote);
    ui::Label* applyLabel = nullptr;
    // colorApply is read once, here, so the controller needs its colour before the dialog is
    // built. A later recolouring has to go through imageButApplyCancel, which is this button's own
    // background.
    ui::Button* apply =
        Button(panel, "ButtonApplyCancelClick", {190, 60}, {-100, 50}, c.colorApply, &applyLabel);
    apply->onClick = CallOn(&c, &Controller::ButtonApplyCancelClick);
    c.textApplyCancel = applyLabel;
    c.imageButApplyCancel = apply->gameObject().template GetComponent<ui::Image>();
    ui::Button* close = Button(panel, "ButtonCloseClick", {170, 60}, {105, 50}, kBlue, nullptr, "OK");
    close->onClick = CallOn(&c, &Controller::ButtonCloseClick);

    box->AddComponent<DeactiveMessageBox>();
    ui::AddDialogAnimator(*box, {0.25f, 0.2f, 0.7f, "", "DeactiveBox", false});
    box->SetActive(false);
    c.messageBox = box;
    return box;
}

}  // namespace

MissionsDialogs BuildMissionsDialogs(engine::GameObject* canvas, engine::GameObject& mainCamera) {
    MissionsDialogs out;

    auto* missions = mainCamera.AddComponent<MissionsController>();
    out.missionsBox = OfferDialog(canvas, "MissionsBox", Color::FromRgba8(180, 85, 10), *missions);
    GameObject* content = missions->parentContent.get();
    // The collectible and its count, an arrow, the reward and its amount.
    missions->iconRequire = AddImage(UiObject("IconRequire", content, {84, 84}, {-130, 0}), nullptr);
    // The row is placed by hand around the well's centre: it starts at -172 with the first icon
    // (-130 less half of 84) and ends at 190 with the last count (145 plus half of 90). The well
    // is 380 wide, so 190 is also its right edge and the last box cannot grow that way.
    missions->numRequire = Text(content, "NumRequire", 30, {90, 50}, {-50, 0});
    missions->numRequire->bold = true;
    AddLabel(UiObject("Arrow", content, {40, 50}, {5, 0}), ">", 34, kNote);
    missions->iconResult = AddImage(UiObject("IconResult", content, {84, 84}, {70, 0}), nullptr);
    missions->numResult = Text(content, "NumResult", 30, {90, 50}, {145, 0});
    missions->numResult->bold = true;
    // Both icons start without a picture; whatever is set later keeps its proportions inside the
    // 84 x 84 square instead of being stretched to it.
    for (ui::Image* icon : {missions->iconRequire.get(), missions->iconResult.get()})
        icon->preserveAspect = true;

    auto* challenge = mainCamera.AddComponent<ChallengeController>();
    out.challengeBox = OfferDialog(canvas, "ChallengeBox", Color::FromRgba8(140, 80, 210), *challenge);
    challenge->textValueText = Text(challenge->parentContent.get(), "TextValueText", 54, {360, 110}, {0, 0},
                                    Color(1, 0.92f, 0.016f));
    challenge->textValueText->bold = true;
    // The value stays on one line at its large size rather than breaking inside the 360-wide box.
    challenge->textValueText->wrap = false;
    return out;
}

}  // namespace content
