/*
 * Lays out the controls dialog and the sound-cue panels, and hands their labels to the components
 * that run them. The dialog builder creates MessageControls first, then stores each label in its
 * fields and routes each click back to its methods. Apart from "OK", captions are left empty here.
 * The cue builder fills SoundCueDisplay's two arrays by side and leaves the panels hidden.
 */
#include "content/ControlsContent.h"

#include <cmath>
#include <functional>
#include <string>

#include "content/GameResources.h"
#include "content/Painter.h"
#include "content/Pictures.h"
#include "content/UiBuild.h"
#include "pages/DeactiveMessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DialogAnimations.h"
#include "settings/MessageControls.h"
#include "settings/SoundCueDisplay.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;

namespace {

// Opaque: the page lies over the settings dialog, whose rows would show through.
const Color kPanel = Color::FromRgba8(24, 34, 70);
const Color kBand = Color::FromRgba8(30, 105, 200);
const Color kValue = Color::FromRgba8(28, 122, 56);
const Color kKey = Color::FromRgba8(58, 76, 140);
const Color kGrey = Color::FromRgba8(80, 88, 116);
const Color kRed = Color::FromRgba8(190, 40, 40);

// The text starts empty. The font is looked up once, from the language in use while the page is
// being built.
ui::Label* Text(GameObject* parent, std::string_view name, Vec2 box, Vec2 at, int size, Vec2 anchor,
                ui::TextAnchor align = ui::TextAnchor::middleCenter) {
    ui::Label* label = AddLabel(UiObject(name, parent, box, at, anchor), "", size, Color::White(), align);
    label->font = GameResources::Get().LanguageFont();
    return label;
}

// Returns the caption rather than the button, since the caption is what the page keeps in order to
// change its text. The click action is already bound by then.
ui::Label* Button(GameObject* parent, std::string_view name, Vec2 size, Vec2 at, Vec2 anchor, Color color,
                  std::function<void()> onClick, int fontSize) {
    GameObject* go = UiObject(name, parent, size, at, anchor);
    ui::Image* back = AddImage(go, RoundedPanel(), color);
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = back;
    button->onClick = std::move(onClick);
    ui::Label* caption = AddLabel(UiFill("Text", go, 4), "", fontSize, Color::White());
    caption->bold = true;
    caption->font = GameResources::Get().LanguageFont();
    return caption;
}

// The action holds a Ref, not a bare pointer, so a click that outlives the page finds null and
// does nothing.
std::function<void()> Call(MessageControls* page, void (MessageControls::*method)()) {
    return [ref = Ref<MessageControls>(page), method] {
        if (MessageControls* p = ref.get()) (p->*method)();
    };
}

// A loudspeaker with two sound waves, white, for tinting.
ui::SpritePtr SpeakerIcon() {
    // Drawn on the first call and shared by all the cue panels.
    static ui::SpritePtr icon = [] {
        Painter p(48, 48);
        const Color white = Color::White();
        p.FillRect(6, 17, 9, 14, white);
        // The cone widens from the box to its mouth at x = 25. Box and cone overlap by two pixels,
        // and both are symmetrical about y = 24, the centre line of the waves.
        p.FillPolygon({{13, 17}, {25, 7}, {25, 41}, {13, 31}}, white);
        // Two waves: arcs of short strokes around the cone's mouth.
        for (const float radius : {8.0f, 15.0f}) {
            constexpr int kSteps = 8;
            for (int i = 0; i < kSteps; ++i) {
                // Each wave spans -0.9 to 0.9 radians in eight strokes of 0.225. The first runs
                // from -0.9 to -0.675, where the second begins, so the curve has no gaps.
                const float a0 = -0.9f + 1.8f * float(i) / kSteps, a1 = -0.9f + 1.8f * float(i + 1) / kSteps;
                p.FillLine({26 + radius * std::cos(a0), 24 + radius * std::sin(a0)},
                           {26 + radius * std::cos(a1), 24 + radius * std::sin(a1)}, 3, white);
            }
        }
        return p.ToSprite("SpeakerIcon");
    }();
    return icon;
}

}  // namespace

GameObject* BuildControlsDialog(GameObject* canvas) {
    GameObject* box = UiFill("MesControls", canvas);
    AddImage(box, nullptr, Color::FromRgba8(0, 0, 0, 150));
    GameObject* panel = UiObject("Panel", box, {456, 740}, {0, 0});
    AddImage(panel, RoundedPanel(), kPanel);
    // Opened from the settings dialog, over the paused run too.
    ui::AddDialogAnimator(*box, {0.25f, 0.2f, 0.7f, "", "DeactiveBox", true});
    box->AddComponent<DeactiveMessageBox>();
    auto* page = box->AddComponent<MessageControls>();
    // Hidden before its contents exist. The page's label fields are filled below, so they are
    // complete by the time a caller can show the box.
    box->SetActive(false);

    GameObject* band = UiObject("Band", panel, {456, 70}, {0, -35}, {0.5f, 1});
    AddImage(band, RoundedPanel(), kBand);
    page->textTitle = Text(band, "Title", {410, 60}, {0, 0}, 30, {0.5f, 0.5f});
    page->textTitle->bold = true;

    // The two switches: caption on the left, value on a button on the right.
    float y = -112;
    // Works down the panel through the shared y: the switches land at -112 and -176 and leave it
    // at -240. The labels are written straight into the page's fields through the reference
    // parameters.
    const auto toggle = [&](std::string_view caption, std::string_view buttonName,
                            void (MessageControls::*click)(), Ref<ui::Label>& captionOut,
                            Ref<ui::Label>& valueOut) {
        // Caption and button hang from opposite top corners. In the 456 wide panel the caption
        // covers 15 to 245 and the button 260 to 440, so they stay clear of each other.
        captionOut = Text(panel, caption, {230, 62}, {130, y}, 18, {0, 1}, ui::TextAnchor::middleLeft);
        valueOut = Button(panel, buttonName, {180, 52}, {-106, y}, {1, 1}, kValue, Call(page, click), 20);
        y -= 64;
    };
    toggle("TextReducedMotion", "ButtonReducedMotion", &MessageControls::ButtonReducedMotion,
           page->textReducedMotion, page->valueReducedMotion);
    toggle("TextSoundCues", "ButtonSoundCues", &MessageControls::ButtonSoundCues, page->textSoundCues,
           page->valueSoundCues);

    // One row an action: its name, then its two keys.
    static const char* const kActionNames[input::kActionCount] = {"Left", "Right", "Jump",
                                                                  "Roll", "Board", "Pause"};
    // A little extra space sets the key rows apart. The first is at -248 and each next one 56
    // lower, which puts the sixth at -528.
    y -= 8;
    for (int action = 0; action < input::kActionCount; ++action) {
        // The names serve only to build object names. The table needs one for every action: a
        // missing entry would be a null pointer, which a std::string cannot be made from.
        const std::string name = kActionNames[action];
        page->textActions[std::size_t(action)] =
            Text(panel, "TextKey" + name, {170, 50}, {97, y}, 18, {0, 1}, ui::TextAnchor::middleLeft);
        for (int slot = 0; slot < input::kKeysPerAction; ++slot) {
            // Fits two keys: 122 wide at -205 and -76, they leave a gap of 7. A third slot would
            // land on top of the second.
            const float x = slot == 0 ? -205 : -76;
            // Call() takes only methods without arguments, so this action is written out. It
            // copies action and slot, because the loop variables are gone by the time of the
            // click.
            page->valueKeys[std::size_t(action)][std::size_t(slot)] = Button(
                panel, "Key" + name + std::to_string(slot + 1), {122, 48}, {x, y}, {1, 1}, kKey,
                [ref = Ref<MessageControls>(page), action, slot] {
                    if (MessageControls* p = ref.get()) p->ButtonKey(input::Action(action), slot);
                },
                17);
        }
        y -= 56;
    }

    // These buttons are placed from the bottom edge. The pair covers 84 to 140 above it and the
    // close button 16 to 72, while the last key row ends at 188. A further row of 56 would run
    // into them.
    page->textButtonDefaultKeys = Button(panel, "ButtonDefaultKeys", {206, 56}, {-110, 112}, {0.5f, 0}, kGrey,
                                         Call(page, &MessageControls::ButtonDefaultKeys), 18);
    page->textButtonOneHand = Button(panel, "ButtonOneHand", {206, 56}, {110, 112}, {0.5f, 0}, kGrey,
                                     Call(page, &MessageControls::ButtonOneHand), 18);
    ui::Label* ok = Button(panel, "ButtonCloseControls", {200, 56}, {0, 44}, {0.5f, 0}, kRed,
                           Call(page, &MessageControls::ButtonCloseControls), 26);
    ok->text = "OK";
    return box;
}

GameObject* BuildSoundCueDisplay(GameObject* canvas) {
    GameObject* root = UiFill("SoundCues", canvas);
    auto* display = root->AddComponent<SoundCueDisplay>();
    // Left, right, ahead, behind (CueSide): at the sides between the score and the hero, under
    // the score, and below the hero clear of the item button in the bottom left.
    struct Place {
        const char* name;
        Vec2 at, anchor;
    };
    // The index here is the side's index in the display's arrays, so the order must not change.
    // Each offset is from its own anchor: the left panel, 204 wide and centred at 108, starts 6
    // units from the screen's edge, and the right one mirrors it.
    const Place places[SoundCueDisplay::kSides] = {{"CueLeft", {108, 420}, {0, 0}},
                                                   {"CueRight", {-108, 420}, {1, 0}},
                                                   {"CueAhead", {0, -262}, {0.5f, 1}},
                                                   {"CueBehind", {40, 56}, {0.5f, 0}}};
    for (int i = 0; i < SoundCueDisplay::kSides; ++i) {
        GameObject* panel = UiObject(places[i].name, root, {204, 48}, places[i].at, places[i].anchor);
        AddImage(panel, RoundedPanel(), Color::FromRgba8(12, 16, 34, 210))->raycastTarget = false;
        // The panels lie over the running game, so touches have to pass through. The group covers
        // the children too, including the label, whose own raycast flag is not cleared.
        panel->AddComponent<ui::CanvasGroup>()->blocksRaycasts = false;
        AddImage(UiObject("Icon", panel, {32, 32}, {24, 0}, {0, 0.5f}), SpeakerIcon(),
                 Color::FromRgba8(255, 214, 64))
            ->raycastTarget = false;
        ui::Label* text = Text(panel, "Text", {156, 44}, {122, 0}, 17, {0, 0.5f}, ui::TextAnchor::middleLeft);
        text->bold = true;
        display->panels[std::size_t(i)] = panel;
        display->texts[std::size_t(i)] = text;
        // Only the panels are hidden. The root stays active, so the display on it can run and show
        // them.
        panel->SetActive(false);
    }
    return root;
}

}  // namespace content
