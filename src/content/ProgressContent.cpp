/*
 * Builds the recovery code line of the settings dialog, the box that opens from it, and the object
 * that carries ProgressKeeper. The functions here only create and place objects: they store the
 * labels, the field and the box in RecoveryCodeLine and route the button clicks to its methods.
 * Labels start empty, apart from the field's placeholder, and their texts must be set elsewhere.
 * The component has to exist before the rest, because the later steps write into it.
 */
#include "content/ProgressContent.h"

#include <functional>

#include "content/GameResources.h"
#include "content/Pictures.h"
#include "content/UiBuild.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "progress/ProgressKeeper.h"
#include "progress/RecoveryCodeLine.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

const Color kInk = Color::White();
const Color kGold = Color::FromRgba8(255, 214, 90);

// Makes an empty label in the current language font; the caller keeps the returned pointer so that
// the text can be filled in later.
ui::Label* Caption(GameObject* parent, std::string_view name, Vec2 box, Vec2 at, int size, Vec2 anchor,
                   ui::TextAnchor align, Color color = kInk) {
    ui::Label* label = AddLabel(UiObject(name, parent, box, at, anchor), "", size, color, align);
    label->font = GameResources::Get().LanguageFont();
    return label;
}

// Returns the caption rather than the button, since the caption is what the caller still needs;
// the click handler is already attached.
ui::Label* Button(GameObject* parent, std::string_view name, Vec2 size, Vec2 at, Color color,
                  std::function<void()> onClick) {
    GameObject* go = UiObject(name, parent, size, at);
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = AddImage(go, RoundedPanel(), color);
    button->onClick = std::move(onClick);
    ui::Label* caption = AddLabel(UiFill("Text", go, 4), "", 20, kInk);
    caption->bold = true;
    caption->font = GameResources::Get().LanguageFont();
    return caption;
}

// Wraps a method as a click handler. The component is looked up through the Ref at the moment of
// the click, and if that gives null the click does nothing.
std::function<void()> Call(RecoveryCodeLine* line, void (RecoveryCodeLine::*method)()) {
    return [ref = engine::Ref<RecoveryCodeLine>(line), method] {
        if (RecoveryCodeLine* l = ref.get()) (l->*method)();
    };
}

// Over the whole settings dialog, hidden: a field for another device's code, what came of it,
// and the two buttons.
GameObject* BuildRecoveryBox(GameObject* dialog, RecoveryCodeLine* show) {
    // Fills the dialog, and its tinted image with no sprite lies behind the card.
    GameObject* box = UiFill("RecoveryBox", dialog);
    AddImage(box, nullptr, Color::FromRgba8(0, 0, 0, 170));
    GameObject* card = UiObject("Panel", box, {410, 280}, {0, 0});
    AddImage(card, RoundedPanel(), Color::FromRgba8(34, 46, 86));
    show->textBoxTitle =
        Caption(card, "Title", {380, 48}, {0, 100}, 24, {0.5f, 0.5f}, ui::TextAnchor::middleCenter);
    show->textBoxTitle->bold = true;

    GameObject* input = UiObject("FieldCode", card, {370, 50}, {0, 36});
    ui::Image* back = AddImage(input, RoundedPanel(), Color::FromRgba8(12, 16, 34));
    // Lets the field's background receive taps, so the whole field can be hit and not just its
    // text.
    back->raycastTarget = true;
    auto* field = input->AddComponent<ui::InputField>();
    field->textComponent = AddLabel(UiFill("Text", input, 8), "", 20, kGold, ui::TextAnchor::middleCenter);
    field->placeholder = AddLabel(UiFill("Placeholder", input, 8), "XXXX-XXXX-XXXX-XXXX-XXXX", 20,
                                  Color::FromRgba8(90, 100, 130), ui::TextAnchor::middleCenter);
    // A code in the placeholder's form has 5 groups of 4 and 4 dashes, 24 characters, so 8 are
    // left over for stray spaces and the like.
    field->characterLimit = 32;
    show->fieldCode = field;

    show->textState =
        Caption(card, "TextState", {380, 40}, {0, -20}, 16, {0.5f, 0.5f}, ui::TextAnchor::middleCenter);
    // The two buttons sit 92 either side of the middle and are 170 wide, which leaves a gap of 14
    // between them.
    show->textButtonApply =
        Button(card, "ButtonRecoverProgress", {170, 52}, {-92, -92}, Color::FromRgba8(64, 190, 92),
               Call(show, &RecoveryCodeLine::ButtonRecoverProgress));
    show->textButtonCancel =
        Button(card, "ButtonCloseRecovery", {170, 52}, {92, -92}, Color::FromRgba8(220, 70, 70),
               Call(show, &RecoveryCodeLine::ButtonCloseRecovery));
    box->SetActive(false);
    return box;
}

}  // namespace

// fromBottom is the height of the line above the panel's bottom edge, to which it is anchored. The
// caption takes x 0 to 190 and the button 194 to 410, so together they fill the width of 410 with
// a gap of 4.
void BuildRecoveryCodeLine(GameObject* dialog, GameObject* panel, float fromBottom) {
    GameObject* line = UiObject("RecoveryCode", panel, {410, 32}, {0, fromBottom}, {0.5f, 0});
    // Added first, as the captions, the click handler and the box below are all tied to this
    // component.
    auto* show = line->AddComponent<RecoveryCodeLine>();
    show->textRecoveryCode =
        Caption(line, "TextRecoveryCode", {190, 32}, {95, 0}, 14, {0, 0.5f}, ui::TextAnchor::middleLeft);
    // The code is the button that opens the box for another device's code.
    GameObject* button = UiObject("ButtonRecoveryCode", line, {216, 32}, {-108, 0}, {1, 0.5f});
    auto* tap = button->AddComponent<ui::Button>();
    tap->targetGraphic = AddImage(button, RoundedPanel(), Color::FromRgba8(12, 16, 34, 120));
    tap->onClick = Call(show, &RecoveryCodeLine::ButtonRecoveryCode);
    ui::Label* code = AddLabel(UiFill("Text", button), "", 14, kGold, ui::TextAnchor::middleCenter);
    // One line (a code broken at its dashes reads as two), and not bold: bold, a code with several
    // M and W ran past the box at its size, which larger text cannot shrink below.
    code->wrap = false;
    show->valueRecoveryCode = code;
    // On the dialog rather than its panel: it lies over the whole panel.
    show->recoveryBox = BuildRecoveryBox(dialog, show);
}

// Nothing is returned: the keeper lives as a child of parent, which must already exist.
void BuildProgressKeeper(GameObject& parent) {
    GameObject* keeper = engine::CreateObject("ProgressKeeper", &parent);
    keeper->AddComponent<ProgressKeeper>();
}

}  // namespace content
