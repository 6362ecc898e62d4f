/*
 * Builds the bare dialog and page for features still to come and hands back the few objects their
 * owners need. Both come back hidden, with an empty title and a button that has no action yet. The
 * templates in the header then attach the behaviour, pass it the title label and bind the click,
 * so this has to happen before the object is shown.
 */
#include "content/ComingSoonLayout.h"

#include "content/Pictures.h"
#include "content/UiBuild.h"
#include "pages/DeactiveMessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DialogAnimations.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

const Color kInk = Color::FromRgba8(255, 255, 255);
const Color kNote = Color::FromRgba8(200, 210, 240);
const Color kBlue = Color::FromRgba8(30, 105, 200);
const Color kRed = Color::FromRgba8(190, 40, 40);

ui::Label* Text(GameObject* parent, std::string_view name, std::string_view text, int size, Vec2 box, Vec2 at,
                Color color = kInk) {
    return AddLabel(UiObject(name, parent, box, at), text, size, color);
}

// Anchored to the middle of the parent's bottom edge, so `at` counts upwards to the button's
// centre: a height of 60 at y = 50 covers 20 to 80 above the edge.
ui::Button* CaptionButton(GameObject* parent, std::string_view name, Vec2 size, Vec2 at, Color color,
                          std::string_view text, int fontSize) {
    GameObject* go = UiObject(name, parent, size, at, {0.5f, 0});
    ui::Image* back = AddImage(go, RoundedPanel(), color);
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = back;
    AddLabel(UiFill("Text", go, 6), text, fontSize, kInk)->bold = true;
    return button;
}

}  // namespace

ComingSoonDialogLayout ComingSoonDialog(GameObject* canvas, std::string_view name, Color accent) {
    GameObject* box = UiFill(name, canvas);
    // No sprite, just a flat black at 140 of 255, which dims what lies behind to a little under
    // half.
    AddImage(box, nullptr, Color::FromRgba8(0, 0, 0, 140));
    GameObject* panel = UiObject("Panel", box, {400, 300}, {0, 20});
    AddImage(panel, RoundedPanel(), Color::FromRgba8(24, 34, 70, 245));
    // Hung from the panel's top edge: -35 is half the height of 70, so the band sits flush. Change
    // the two together.
    GameObject* band = UiObject("Band", panel, {400, 70}, {0, -35}, {0.5f, 1});
    AddImage(band, RoundedPanel(), accent);
    ui::Label* caption = Text(band, "Title", "", 30, {370, 60}, {0, 0});
    caption->bold = true;
    Text(panel, "Note", "...", 40, {360, 100}, {0, 10}, kNote);
    ui::Button* close = CaptionButton(panel, "ButtonCloseClick", {180, 60}, {0, 50}, kRed, "OK", 28);
    box->AddComponent<DeactiveMessageBox>();
    ui::AddDialogAnimator(*box, {0.25f, 0.2f, 0.7f, "", "DeactiveBox", false});
    // ComingSoonDialogOf adds the feature's behaviour after this, while the box is still inactive.
    box->SetActive(false);
    return {box, caption, close};
}

ComingSoonPageLayout ComingSoonPage(std::string_view name, Color accent) {
    GameObject* root = engine::CreateObject(name);
    root->AddComponent<ui::Canvas>()->sortingOrder = 1;
    AddImage(UiFill("Background", root), nullptr, Color::FromRgba8(22, 30, 58));
    GameObject* camera = engine::CreateObject("MainCamera", root);
    camera->tag = "MainCamera";
    GameObject* band = UiObject("Band", root, {480, 110}, {0, -55}, {0.5f, 1});
    AddImage(band, nullptr, accent);
    ui::Label* caption = Text(band, "Title", "", 40, {420, 90}, {0, -4});
    caption->bold = true;
    Text(root, "Note", "...", 60, {400, 200}, {0, 40}, kNote);
    ui::Button* back = CaptionButton(root, "ButtonBackClick", {200, 70}, {0, 80}, kBlue, "<", 40);
    root->SetActive(false);
    // The order must follow the fields of ComingSoonPageLayout. Root and camera have the same
    // type, so swapping them would still compile and would put the page behaviour on the wrong
    // object.
    return {root, camera, caption, back};
}

}  // namespace content
