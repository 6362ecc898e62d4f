/*
 * Builds the dialogs around a run: save me, not enough keys, first bonus, the resume countdown,
 * pause and rating, and also the menu's offer dialogs. BuildRunDialogs calls one builder after
 * another on the same canvas and collects their roots, along with labels that other code must
 * reach, in a RunDialogs struct. Most builders start from MakeDialog, add a behaviour to the root,
 * fill the card and store in the behaviour the labels and images it will change. Clicks go back to
 * that behaviour through Call. The countdown is built before the pause dialog, which needs it to
 * resume the run.
 */
#include "content/RunDialogs.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "content/GameResources.h"
#include "content/Painter.h"
#include "content/Pictures.h"
#include "content/UiBuild.h"
#include "core/Modules.h"
#include "hero/CooldownOffer.h"
#include "localization/AllLanguages.h"
#include "pages/DeactiveMessageBox.h"
#include "pages/MessageBonusFirst.h"
#include "pages/MessageBuyKeys.h"
#include "pages/MessagePauseGame.h"
#include "pages/MessageRate.h"
#include "pages/MessageSaveMe.h"
#include "pages/MessageTimeCount.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DialogAnimations.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;

namespace {

const Color kDim = Color::FromRgba8(4, 8, 20, 170);
const Color kCard = Color::FromRgba8(26, 36, 74);
const Color kCardEdge = Color::FromRgba8(255, 196, 60);
const Color kInset = Color::FromRgba8(14, 20, 44);
const Color kGold = Color::FromRgba8(255, 214, 90);
const Color kText = Color::FromRgba8(236, 240, 255);
const Color kGreen = Color::FromRgba8(28, 122, 56);
const Color kBlue = Color::FromRgba8(30, 105, 200);
const Color kRed = Color::FromRgba8(190, 40, 40);
const Color kGrey = Color::FromRgba8(80, 88, 116);

// These constants index the reward icons directly and without a range check, so they must follow
// the order of that list.
constexpr int kKeyIcon = 1;  // in the reward icons: 0 coins, 1 keys, 2 hoverboards …
constexpr int kCoinIcon = 0;
constexpr int kBoardIcon = 2;

// The default font for captions in these dialogs. Like FontB it asks for the current language's
// font on each call, but a label keeps the one it was given when it was built.
const text::Font* FontA() {
    return GameResources::Get().LanguageFont();
}
// The language's other font, used here for the longer running texts: the bonus description and the
// rating note.
const text::Font* FontB() {
    return GameResources::Get().LanguageFont(true);
}

// Copies the text in the language selected at the moment of the call. Labels do not follow a later
// change of language by themselves, which is why the builders keep pointers to them.
std::string Text(const AllLanguages::Text& text) {
    return text[Modules::indexLanguage];
}

// A ring, for the save-me countdown and its dim track.
ui::SpritePtr Ring() {
    // Drawn on the first call and shared afterwards. It is white so that each image can tint it:
    // the same sprite serves as the dark track and as the coloured fill. The band is 16 of the 160
    // pixels wide, so at a size of 190 it is 19 wide.
    static ui::SpritePtr ring = [] {
        Painter p(160, 160);
        p.FillRing(80, 80, 80, 64, Color::White());
        return p.ToSprite("Ring");
    }();
    return ring;
}

// The play triangle of the resume button.
ui::SpritePtr PlayMark() {
    // Also drawn once and tinted by the image that shows it. The corners average x 30 in a picture
    // 64 wide, so the shape's weight lies slightly left of the middle.
    static ui::SpritePtr mark = [] {
        Painter p(64, 64);
        p.FillPolygon({{18, 10}, {54, 32}, {18, 54}}, Color::White());
        return p.ToSprite("PlayMark");
    }();
    return mark;
}

// The two bars of the pause title.
ui::SpritePtr PauseMark() {
    static ui::SpritePtr mark = [] {
        // The bars cover x 12 to 26 and 38 to 52, so they are symmetrical about the middle at 32
        // with a gap of 12.
        Painter p(64, 64);
        p.FillRoundedRect(12, 8, 14, 48, 4, Color::White());
        p.FillRoundedRect(38, 8, 14, 48, 4, Color::White());
        return p.ToSprite("PauseMark");
    }();
    return mark;
}

ui::SpritePtr Star() {
    static ui::SpritePtr star = [] {
        Painter p(64, 64);
        p.FillStar(32, 34, 31, 13, 5, 0, Color::White());
        return p.ToSprite("Star");
    }();
    return star;
}

// Two crossing strokes for the close buttons, kept 12 in from the edge so that their thick ends
// stay inside the picture.
ui::SpritePtr Cross() {
    static ui::SpritePtr cross = [] {
        Painter p(48, 48);
        p.FillLine({12, 12}, {36, 36}, 7, Color::White());
        p.FillLine({36, 12}, {12, 36}, 7, Color::White());
        return p.ToSprite("Cross");
    }();
    return cross;
}

// Sets FontA for every caption. A caller that wants the other font replaces it on the returned
// label.
ui::Label* Caption(GameObject* parent, std::string_view name, std::string_view text, int size, Vec2 box,
                   Vec2 position, Color color = kText) {
    GameObject* go = UiObject(name, parent, box, position);
    ui::Label* label = AddLabel(go, text, size, color);
    label->font = FontA();
    return label;
}

// A title in gold lettering.
ui::Label* Title(GameObject* parent, std::string_view name, std::string_view text, float y,
                 float width = 340) {
    // The default width of 340 suits the cards about 360 wide; the offer dialog, whose card is
    // wider, passes 350.
    ui::Label* label = Caption(parent, name, text, 36, {width, 52}, {0, y});
    label->bold = true;
    auto* gradient = label->gameObject().AddComponent<ui::Gradient>();
    gradient->colorTop = Color::FromRgba8(255, 240, 150);
    gradient->colorBottom = Color::FromRgba8(255, 150, 40);
    return label;
}

// A rounded button named after what it calls, with its caption as the child "Text".
ui::Button* Button(GameObject* parent, std::string_view name, Vec2 size, Vec2 position, Color color,
                   std::function<void()> onClick, std::string_view caption = {},
                   ui::Label** captionOut = nullptr) {
    GameObject* go = UiObject(name, parent, size, position);
    ui::Image* image = AddImage(go, RoundedPanel(), color);
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = image;
    button->onClick = std::move(onClick);
    // A label is made when there is a caption or when the caller asks for one, so captionOut is
    // always set if it is given, even with an empty caption. Icon buttons pass neither and get no
    // "Text" child.
    if (!caption.empty() || captionOut) {
        ui::Label* label = Caption(go, "Text", caption, 24, {size.x - 16, size.y - 8}, {0, 0});
        label->bold = true;
        if (captionOut) *captionOut = label;
    }
    return button;
}

// A round button: the disc in place of the rounded panel.
void MakeRound(ui::Button& button) {
    // Call this after Button, which adds the image. The type must change along with the sprite: as
    // a simple image the disc is scaled as a whole to the button's size. The tint stays as it was.
    if (auto* image = button.gameObject().GetComponent<ui::Image>()) {
        image->sprite = Disc();
        image->type = ui::ImageType::simple;
    }
}

// Calls the method of the behaviour on the dialog, if the dialog still has it.
template <class B>
std::function<void()> Call(B* behaviour, void (B::*method)()) {
    // The behaviour is looked up again at each click through the Ref, so a handler that outlives
    // its dialog does nothing.
    return [target = Ref<B>(behaviour), method] {
        if (B* b = target.get()) (b->*method)();
    };
}

// A key (or coin …) icon with a number beside it, centred on `position`.
ui::Label* IconCount(GameObject* parent, std::string_view name, int icon, std::string_view text,
                     Vec2 position, int size = 30) {
    // The icon and the number are placed separately inside the row: the icon is centred 50 to the
    // left, and the number starts 36 left of the middle and grows to the right. More digits
    // therefore do not move the icon.
    GameObject* row = UiObject(name, parent, {200, 44}, position);
    GameObject* picture = UiObject("Icon", row, {40, 40}, {-50, 0});
    // The index is used as it comes, so it must be one of the icon constants above.
    AddImage(picture, GameResources::Get().rewardIcons()[std::size_t(icon)])->preserveAspect = true;
    GameObject* number = UiObject("Value", row, {120, 44}, {24, 0});
    ui::Label* label = AddLabel(number, text, size, kGold, ui::TextAnchor::middleLeft);
    label->font = FontA();
    label->bold = true;
    return label;
}

// The backdrop is returned beside the card because the save-me dialog turns it into a button.
struct Dialog {
    GameObject* root;
    GameObject* backdrop;
    GameObject* card;
};

// A hidden full-screen dialog: a dim backdrop, and a card with a gold edge in the middle. Its
// animator pops it open (playing the dialog sound) and hides it once it has closed.
Dialog MakeDialog(GameObject* canvas, std::string_view name, Vec2 cardSize, bool unscaled) {
    GameObject* root = UiFill(name, canvas);
    GameObject* backdrop = UiFill("Backdrop", root);
    AddImage(backdrop, nullptr, kDim);
    // Made before the card and 8 larger each way, so a gold rim of 4 shows around it.
    GameObject* edge = UiObject("Edge", root, {cardSize.x + 8, cardSize.y + 8}, {0, 0});
    AddImage(edge, RoundedPanel(), kCardEdge);
    GameObject* card = UiObject("Panel", root, cardSize, {0, 0});
    AddImage(card, RoundedPanel(), kCard);
    root->AddComponent<DeactiveMessageBox>();
    ui::DialogAnimationOptions animation;
    // The events are matched by name with handlers on the root, so these strings must change
    // together with the handlers.
    animation.openEvent = "PlayAudioShow";
    animation.closeEvent = "DeactiveBox";
    // Scaled time stands still while the game is paused, and an animation on it would never finish
    // opening. The pause dialog therefore passes true and the others pass false.
    animation.unscaledTime = unscaled;
    ui::AddDialogAnimator(*root, animation);
    // Returned hidden; the builders attach their behaviours and content afterwards, before the
    // dialog is first shown.
    root->SetActive(false);
    return {root, backdrop, card};
}

GameObject* SaveMeDialog(GameObject* canvas) {
    Dialog d = MakeDialog(canvas, "MesSaveMeBox", {360, 430}, false);
    auto* saveMe = d.root->AddComponent<MessageSaveMe>();
    // A tap anywhere off the card gives up the offer.
    auto* outside = d.backdrop->AddComponent<ui::Button>();
    // Renamed after the click it now handles, so this dialog has no child called "Backdrop".
    d.backdrop->name = "PanelOutsideClick";
    outside->targetGraphic = d.backdrop->GetComponent<ui::Image>();
    // A white pressed colour leaves the image's tint unchanged, so the whole screen does not flash
    // when the backdrop is tapped.
    outside->pressedColor = Color::White();
    outside->onClick = Call(saveMe, &MessageSaveMe::PanelOutsideClick);

    saveMe->textSaveMe = Title(d.card, "TextSaveMe", Text(AllLanguages::playSaveMe), 170);

    // The ring empties as the offer runs out; the button in it spends the keys.
    GameObject* track = UiObject("RingTrack", d.card, {190, 190}, {0, 30});
    AddImage(track, Ring(), kInset);
    GameObject* ring = UiObject("IconCooldown", d.card, {190, 190}, {0, 30});
    ui::Image* fill = AddImage(ring, Ring(), kGreen);
    // A filled image draws only a part of its sprite, here a sweep around the circle. The
    // behaviour gets the image as iconCooldown and can shorten the ring by changing the filled
    // amount alone.
    fill->type = ui::ImageType::filled;
    fill->fillMethod = ui::FillMethod::radial360;
    fill->fillOrigin = 2;
    fill->fillClockwise = false;
    saveMe->iconCooldown = fill;

    // The button fits inside the ring: at 190 the ring's hole has a radius of 76, and the button's
    // is 68, which leaves a gap of 8. No caption is passed, since the key icon and the price are
    // placed by hand, one above the other.
    ui::Button* spend = Button(d.card, "ButtonSaveMeClick", {136, 136}, {0, 30}, kGreen,
                               Call(saveMe, &MessageSaveMe::ButtonSaveMeClick));
    MakeRound(*spend);
    GameObject* key = UiObject("IconKey", &spend->gameObject(), {56, 56}, {0, 22});
    AddImage(key, GameResources::Get().rewardIcons()[kKeyIcon])->preserveAspect = true;
    ui::Label* cost = Caption(&spend->gameObject(), "TextKey", "1", 34, {110, 44}, {0, -30});
    cost->bold = true;
    saveMe->textKey = cost;

    // Shows the number of keys at build time only. The label is kept so that the behaviour can
    // bring it up to date when the offer appears.
    saveMe->totalTextKey =
        IconCount(d.card, "TotalKey", kKeyIcon, std::to_string(Modules::totalKey), {0, -110});

    ui::Label* upload = nullptr;
    ui::Button* share =
        Button(d.card, "ButtonUploadVideo", {220, 48}, {0, -170}, kBlue,
               Call(saveMe, &MessageSaveMe::ButtonUploadVideo), Text(AllLanguages::menuUpVideo), &upload);
    // The share button is visible but cannot be pressed as built. The behaviour holds both the
    // object and its caption, so it can hide or relabel it.
    share->interactable = false;
    upload->fontSize = 20;
    saveMe->butShareVideo = &share->gameObject();
    saveMe->textButUpVideo = upload;
    return d.root;
}

// Most labels go out through the RunDialogs struct instead of the behaviour, because code outside
// this dialog changes them.
GameObject* NotEnoughKeyDialog(GameObject* canvas, RunDialogs& out) {
    Dialog d = MakeDialog(canvas, "MesNotEnoughKey", {360, 330}, false);
    auto* buyKeys = d.root->AddComponent<MessageBuyKeys>();
    buyKeys->textTitle = Title(d.card, "TextTitle", Text(AllLanguages::heroNotEnough), 120);
    // The 1 is only a starting value; whoever opens the dialog writes the real number of keys
    // through textNeedKeys.
    out.textNeedKeys =
        Caption(d.card, "TextNeedKeys", Text(AllLanguages::playKeyNeed) + " 1", 26, {344, 64}, {0, 52});
    out.textNeedKeys->bold = true;
    out.textTotalKeySave =
        IconCount(d.card, "TextTotalKeySave", kKeyIcon, std::to_string(Modules::totalKey), {0, -10});
    // The main page relabels both captions when the language changes.
    Button(d.card, "ButtonApply", {150, 60}, {-82, -110}, kGreen, Call(buyKeys, &MessageBuyKeys::ButtonApply),
           Text(AllLanguages::menuApply), &out.textButApply);
    // The last argument points straight into the struct, so Button stores the caption's label
    // there.
    Button(d.card, "ButtonCancel", {150, 60}, {82, -110}, kRed, Call(buyKeys, &MessageBuyKeys::ButtonCancel),
           Text(AllLanguages::menuCancel), &out.textButCancel);
    return d.root;
}

GameObject* BonusFirstDialog(GameObject* canvas, RunDialogs& out) {
    Dialog d = MakeDialog(canvas, "BonusFirstBox", {380, 380}, false);
    auto* bonus = d.root->AddComponent<MessageBonusFirst>();
    out.textBonusTitle = Title(d.card, "TextTitle", Text(AllLanguages::playBonusTitle), 145);
    // The two icons stand side by side at -70 and 70, each 84 wide, and show what the bonus
    // consists of: coins and a hoverboard.
    GameObject* coins = UiObject("IconCoins", d.card, {84, 84}, {-70, 70});
    AddImage(coins, GameResources::Get().rewardIcons()[kCoinIcon])->preserveAspect = true;
    GameObject* board = UiObject("IconHoverboard", d.card, {84, 84}, {70, 70});
    AddImage(board, GameResources::Get().rewardIcons()[kBoardIcon])->preserveAspect = true;
    // Room for four lines in the tall scripts (Arabic), down to just above the button.
    out.textBonusContent =
        Caption(d.card, "TextContent", Text(AllLanguages::playBonusContent), 22, {330, 134}, {0, -44});
    // Replaces the font that Caption set. The box reaches from 23 down to -111, and the button's
    // upper edge is at -115, so there are only 4 to spare if either is moved or enlarged.
    out.textBonusContent->font = FontB();
    Button(d.card, "ButtonCloseBox", {180, 60}, {0, -145}, kGreen,
           Call(bonus, &MessageBonusFirst::ButtonCloseBox), Text(AllLanguages::playBonusButton),
           &out.textBonusButton);
    return d.root;
}

// Makes a template, not an object in the scene. Since it does not go through UiObject, it has to
// add its own RectTransform and size.
GameObject* CountdownNumber() {
    GameObject* number = engine::World::Current().CreateTemplate("EffectCount");
    auto* rect = number->AddComponent<ui::RectTransform>();
    rect->sizeDelta = {200, 160};
    ui::Label* label = AddLabel(number, "3", 120, kGold);
    label->bold = true;
    auto* gradient = number->AddComponent<ui::Gradient>();
    gradient->colorTop = Color::FromRgba8(255, 244, 160);
    gradient->colorBottom = Color::FromRgba8(255, 140, 30);
    number->AddComponent<UpdateCountTime>();

    // One beat a second: the number pops large and settles, and the end of each beat counts
    // down. In unscaled time, since the game is paused throughout.
    auto controller = std::make_shared<engine::AnimatorController>();
    // The state lasts one second and repeats, so each pass is one step of the count.
    engine::AnimatorState& beat = controller->AddState("Beat", 1.0f, true);
    beat.tracks.push_back([](GameObject& go, float t, float) {
        // Runs from 0 to 1 in the first 0.35 seconds and then stays at 1, so the number rests at
        // normal size for the remainder of the beat.
        const float u = std::clamp(t / 0.35f, 0.0f, 1.0f);
        // Shrinks quickly at first and then more gently: 1.6 at the start, 1.15 halfway at 0.175
        // seconds, and 1.0 from 0.35 seconds on.
        const float scale = 1.6f - 0.6f * (1 - (1 - u) * (1 - u));
        go.transform().SetLocalScale({scale, scale, 1});
    });
    // Placed at the very end of the beat, so a number is shown for its full second before the
    // count changes. The name must match the handler on the template.
    beat.events.push_back({1.0f, "UpdateValueCount", {}});
    controller->entryState = "Beat";
    auto* animator = number->AddComponent<engine::Animator>();
    animator->controller = controller;
    // Without this the animator would wait for game time, which does not advance during the pause,
    // and the count would never end.
    animator->unscaledTime = true;
    return number;
}

// Does not use MakeDialog: there is no card and no opening animation, so the root can be shown and
// hidden at once. The backdrop is also much lighter, with an alpha of 90 against 170, to keep the
// run visible.
GameObject* CountTimeDialog(GameObject* canvas, RunDialogs& out) {
    GameObject* root = UiFill("MesCountTime", canvas);
    // The run shows through; taps do not reach it while the count runs.
    AddImage(UiFill("Backdrop", root), nullptr, Color::FromRgba8(4, 8, 20, 90));
    auto* count = root->AddComponent<MessageTimeCount>();
    ui::Label* startIn =
        Caption(root, "TextStartIn", Text(AllLanguages::playStartIn), 40, {400, 60}, {0, 80});
    startIn->bold = true;
    count->textStartIn = startIn;
    // The template is stored twice: in the struct, from which the pause dialog receives it, and in
    // the behaviour that shows the numbers.
    out.effectCount = CountdownNumber();
    count->effectTimeShow = out.effectCount;
    root->SetActive(false);
    return root;
}

// Needs the countdown's root and number template, so CountTimeDialog must have run first. It is
// the one dialog here that animates in unscaled time.
GameObject* PauseDialog(GameObject* canvas, GameObject* countTime, GameObject* effectCount) {
    Dialog d = MakeDialog(canvas, "MesPauseGame", {340, 440}, true);
    auto* pause = d.root->AddComponent<MessagePauseGame>();
    pause->countTimeResume = countTime;
    pause->effectCount = effectCount;

    GameObject* mark = UiObject("IconPause", d.card, {64, 64}, {0, 170});
    AddImage(mark, PauseMark(), kGold);

    ui::Button* resume = Button(d.card, "ButtonCloseClick", {130, 130}, {0, 60}, kGreen,
                                Call(pause, &MessagePauseGame::ButtonCloseClick));
    MakeRound(*resume);
    // Moved 6 to the right, since the triangle's weight lies left of its middle and it would
    // otherwise look off centre in the round button.
    AddImage(UiObject("IconPlay", &resume->gameObject(), {70, 70}, {6, 0}), PlayMark(), Color::White());

    ui::Label* setting = nullptr;
    ui::Label* home = nullptr;
    ui::Label* upload = nullptr;
    // Button writes each caption's label through its last argument, and the behaviour receives
    // them further down. The assignments therefore have to follow the buttons; before that the
    // pointers are null.
    Button(d.card, "ButtonSettingClick", {260, 56}, {0, -50}, kGrey,
           Call(pause, &MessagePauseGame::ButtonSettingClick), Text(AllLanguages::playSetting), &setting);
    Button(d.card, "ButtonHomeClick", {260, 56}, {0, -116}, kRed,
           Call(pause, &MessagePauseGame::ButtonHomeClick), Text(AllLanguages::playGoHome), &home);
    ui::Button* share =
        Button(d.card, "ButtonUploadVideo", {260, 50}, {0, -180}, kBlue,
               Call(pause, &MessagePauseGame::ButtonUploadVideo), Text(AllLanguages::menuUpVideo), &upload);
    share->interactable = false;
    upload->fontSize = 20;
    pause->textSetting = setting;
    pause->textGoHome = home;
    pause->textButUpVideo = upload;
    pause->butShareVideo = &share->gameObject();
    return d.root;
}

GameObject* RateDialog(GameObject* canvas) {
    Dialog d = MakeDialog(canvas, "RateBox", {360, 360}, false);
    auto* rate = d.root->AddComponent<MessageRate>();
    rate->linkStorePage = kStorePageAddress;
    // The title sits low enough to pass under the close button in the corner.
    rate->textTitle = Title(d.card, "TextTitle", Text(AllLanguages::menuRate), 126);
    // Five stars 58 apart and centred on the card: x is -116, -58, 0, 58 and 116. They are plain
    // images without buttons, so the rating itself starts from the button below.
    for (int i = 0; i < 5; ++i) {
        GameObject* star = UiObject("Star" + std::to_string(i), d.card, {52, 52}, {float(i - 2) * 58, 60});
        AddImage(star, Star(), kGold);
    }
    ui::Label* note = Caption(d.card, "TextNote", Text(AllLanguages::menuNoteRate), 24, {320, 80}, {0, -20});
    note->font = FontB();
    rate->textNote = note;
    ui::Label* button = nullptr;
    Button(d.card, "ButtonRateClick", {200, 62}, {0, -120}, kGreen, Call(rate, &MessageRate::ButtonRateClick),
           Text(AllLanguages::menuButtonRate), &button);
    rate->textButton = button;
    // The centre is 12 in from the corner of a card 360 wide, and the radius is 22, so the button
    // sticks out 10 beyond the card's edges.
    ui::Button* close = Button(d.card, "ButtonCloseClick", {44, 44}, {168, 168}, kRed,
                               Call(rate, &MessageRate::ButtonCloseClick));
    MakeRound(*close);
    AddImage(UiObject("IconClose", &close->gameObject(), {30, 30}, {0, 0}), Cross(), Color::White());
    return d.root;
}

}  // namespace

// The free board or free key offer of the menu: what it gives, how it is earned, a ring that
// fills while the offer comes back, the watch button and the close button.
GameObject* OfferDialog(GameObject* canvas, bool forKeys, ui::Label* menuCounter) {
    // One layout serves both offers; forKeys chooses the name, the behaviour, the ring's colour
    // and the icon.
    Dialog d = MakeDialog(canvas, forKeys ? "GetKeysBox" : "GetSkisBox", {380, 460}, false);
    // The two behaviours are different types, so both branches are cast to their common base for
    // the conditional to compile. The base pointer also lets Call bind the methods of
    // CooldownOffer for either offer.
    CooldownOffer* offer = forKeys ? static_cast<CooldownOffer*>(d.root->AddComponent<CooldownKey>())
                                   : static_cast<CooldownOffer*>(d.root->AddComponent<CooldownSkis>());
    // Title, info and status are built empty, and the behaviour fills them in, as the wording
    // depends on the offer and its state.
    offer->textTitle = Title(d.card, "TextTitle", "", 190, 350);
    ui::Label* info = Caption(d.card, "TextInfo", "", 22, {330, 70}, {0, 120});
    offer->textInfo = info;

    GameObject* track = UiObject("RingTrack", d.card, {170, 170}, {0, 0});
    AddImage(track, Ring(), kInset);
    GameObject* ring = UiObject("RunProgress", d.card, {170, 170}, {0, 0});
    // The same ring as in the save-me dialog, but its direction is left at the default. The
    // behaviour drives it through runProgress.
    ui::Image* fill = AddImage(ring, Ring(), forKeys ? kGold : kBlue);
    fill->type = ui::ImageType::filled;
    fill->fillMethod = ui::FillMethod::radial360;
    fill->fillOrigin = 2;
    offer->runProgress = fill;
    GameObject* icon = UiObject("Icon", d.card, {80, 80}, {0, 0});
    AddImage(icon, GameResources::Get().rewardIcons()[forKeys ? kKeyIcon : kBoardIcon])->preserveAspect =
        true;

    offer->textStatus = Caption(d.card, "TextStatus", "", 22, {330, 36}, {0, -110});
    // This label belongs to the menu and not to the dialog; the offer only keeps a pointer to it
    // so that it can update the number there.
    offer->textNumMenu = menuCounter;
    ui::Button* watch = Button(d.card, "ButtonViewAdsClick", {220, 56}, {0, -165}, kGreen,
                               Call(offer, &CooldownOffer::ButtonViewAdsClick));
    AddImage(UiObject("Play", &watch->gameObject(), {36, 36}, {0, 0}), PlayMark());
    // Centred at 166, 206 with a size of 48, the button ends exactly at the card's upper right
    // corner, 190, 230.
    ui::Button* close = Button(d.card, "ButtonCloseClick", {48, 48}, {166, 206}, kRed,
                               Call(offer, &CooldownOffer::ButtonCloseClick));
    MakeRound(*close);
    GameObject* cross = UiObject("Cross", &close->gameObject(), {26, 26}, {0, 0});
    AddImage(cross, Cross());
    return d.root;
}

// The offers are not part of BuildRunDialogs: the menu's builder calls this once for each kind and
// passes its own counter.
GameObject* BuildOfferDialog(GameObject* canvas, bool forKeys, ui::Label* menuCounter) {
    return OfferDialog(canvas, forKeys, menuCounter);
}

// Several builders write labels into the same struct while it is being filled. The countdown must
// come before the pause dialog, whose arguments are read from fields that CountTimeDialog and the
// line before it set.
RunDialogs BuildRunDialogs(GameObject* canvas) {
    RunDialogs dialogs;
    dialogs.mesSaveMeBox = SaveMeDialog(canvas);
    dialogs.mesNotEnoughKey = NotEnoughKeyDialog(canvas, dialogs);
    dialogs.bonusFirstBox = BonusFirstDialog(canvas, dialogs);
    dialogs.mesCountTime = CountTimeDialog(canvas, dialogs);
    dialogs.mesPauseGame = PauseDialog(canvas, dialogs.mesCountTime, dialogs.effectCount);
    dialogs.rateBox = RateDialog(canvas);
    return dialogs;
}

}  // namespace content
