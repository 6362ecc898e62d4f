/*
 * Builds the main page in code: the menu, the run's interface, notices, dialogs, templates for
 * things copied during a run, and the animations that move them, the menu camera's included.
 * BuildMainPage drives it, calling one builder a part; most return a struct of references that is
 * assigned to the matching base of PageMainGame. The order of those calls matters twice over:
 * later siblings lie above earlier ones, and some builders need objects or fields that earlier
 * ones filled. Button actions and touches travel back to the page through an engine::Ref that is
 * checked at each call, so they do nothing once the page is gone.
 */
#include "content/MainPage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/GameResources.h"
#include "content/MissionsContent.h"
#include "content/OnlineContent.h"
#include "content/Painter.h"
#include "content/Pictures.h"
#include "content/RaceContent.h"
#include "content/RunDialogs.h"
#include "content/ScorePage.h"
#include "content/SettingsContent.h"
#include "content/ShopPages.h"
#include "content/UiBuild.h"
#include "core/ButtonStatus.h"
#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "pages/DeactiveMessageBox.h"
#include "pages/NoticeCannotSave.h"
#include "pages/PageMainGame.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DialogAnimations.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Physics2D.h"
#include "shop/ButtonItemBuy.h"
#include "world/TerrainController.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

const Color kInk = Color::FromRgba8(255, 255, 255);
// The fourth value is the opacity: 210 of 255 lets a little of the scene through the plates.
const Color kPanel = Color::FromRgba8(14, 22, 48, 210);
const Color kBlue = Color::FromRgba8(30, 105, 200);
const Color kGreen = Color::FromRgba8(28, 122, 56);
const Color kOrange = Color::FromRgba8(180, 85, 10);
const Color kPurple = Color::FromRgba8(140, 80, 210);
const Color kRed = Color::FromRgba8(190, 40, 40);
const Color kGold = Color::FromRgba8(255, 214, 70);

// ---- Pictures drawn for this page ----

ui::SpritePtr PauseIcon() {
    Painter p(64, 64);
    p.FillRoundedRect(14, 10, 13, 44, 4, Color::White());
    p.FillRoundedRect(37, 10, 13, 44, 4, Color::White());
    return p.ToSprite("IconPause");
}

ui::SpritePtr GearIcon() {
    Painter out(64, 64);
    // The teeth, then the wheel as a ring so its hub stays open.
    out.FillStar(32, 32, 30, 22, 8, 0, Color::White());
    out.FillRing(32, 32, 23, 9, Color::White());
    return out.ToSprite("IconSetting");
}

ui::SpritePtr ShareIcon() {
    Painter p(64, 64);
    // The lines end at the centres of the discs drawn after them, so no gap can open between line
    // and disc.
    p.FillLine({18, 32}, {46, 16}, 5, Color::White());
    p.FillLine({18, 32}, {46, 48}, 5, Color::White());
    p.FillCircle(18, 32, 9, Color::White());
    p.FillCircle(46, 16, 9, Color::White());
    p.FillCircle(46, 48, 9, Color::White());
    return p.ToSprite("IconShare");
}

// The screen recorder's buttons: a dot that turns red while recording, and a square to stop.
ui::SpritePtr RecordIcon() {
    Painter p(64, 64);
    p.FillCircle(32, 32, 18, Color::White());
    return p.ToSprite("IconRecord");
}

ui::SpritePtr StopIcon() {
    Painter p(64, 64);
    p.FillRoundedRect(16, 16, 32, 32, 4, Color::White());
    return p.ToSprite("IconStopRecord");
}

// Points left at 0 degrees, as the guide turns it for the other three swipes.
ui::SpritePtr ArrowIcon() {
    Painter p(96, 64);
    p.FillPolygon({{4, 32}, {40, 4}, {40, 20}, {92, 20}, {92, 44}, {40, 44}, {40, 60}}, Color::White());
    return p.ToSprite("ArrowGuide");
}

ui::SpritePtr LockIcon() {
    Painter p(64, 64);
    // The ring spans y from 10 to 42 and the body starts at 28, covering the ring's lower part;
    // what is left above it reads as the shackle.
    p.FillRing(32, 26, 16, 10, Color::White());
    p.FillRoundedRect(12, 28, 40, 30, 6, Color::White());
    return p.ToSprite("IconLock");
}

ui::SpritePtr CrackPicture() {
    Painter p(240, 400);
    const Color line{1, 1, 1, 0.75f};
    const Vec2 centre{150, 170};
    // Nine rays 0.7 radians apart add up to 6.3, just about a full turn. Each ray bends by 0.2
    // radians after 60 pixels. Its end lies 260 away from the centre, farther than any edge
    // straight across (150, 90, 170 and 230), so the cracks run towards the picture's border
    // instead of stopping in the middle.
    for (int i = 0; i < 9; ++i) {
        const float a = float(i) * 0.7f + 0.3f;
        const Vec2 mid{centre.x + std::cos(a) * 60, centre.y + std::sin(a) * 60};
        const Vec2 end{centre.x + std::cos(a + 0.2f) * 260, centre.y + std::sin(a + 0.2f) * 260};
        p.FillLine(centre, mid, 2.5f, line);
        p.FillLine(mid, end, 1.5f, line);
    }
    p.FillRing(centre.x, centre.y, 34, 31, line);
    return p.ToSprite("CrackGlass");
}

// ---- Building blocks ----

ui::Label* Text(GameObject* parent, std::string_view name, std::string_view text, int size, Vec2 box, Vec2 at,
                Vec2 anchor = {0.5f, 0.5f}, Color color = kInk,
                ui::TextAnchor align = ui::TextAnchor::middleCenter) {
    GameObject* go = UiObject(name, parent, box, at, anchor);
    return AddLabel(go, text, size, color, align);
}

// The target may be null: the tap-to-play area passes none, having no visible graphic to react to
// a press.
ui::Button* Clickable(GameObject* go, ui::Graphic* target, std::function<void()> onClick) {
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = target;
    button->onClick = std::move(onClick);
    return button;
}

// A coloured rounded button named after the operation it calls, with a caption.
GameObject* CaptionButton(GameObject* parent, std::string_view name, Vec2 size, Vec2 at, Vec2 anchor,
                          Color color, ui::Label** caption, std::string_view text, int fontSize,
                          std::function<void()> onClick) {
    GameObject* go = UiObject(name, parent, size, at, anchor);
    ui::Image* back = AddImage(go, RoundedPanel(), color);
    Clickable(go, back, std::move(onClick));
    ui::Label* label = AddLabel(UiFill("Text", go, 6), text, fontSize, kInk);
    label->bold = true;
    // The caption is an optional result; pass null when the label need not be reached later.
    if (caption) *caption = label;
    return go;
}

// A round button carrying only an icon.
GameObject* IconButton(GameObject* parent, std::string_view name, float size, Vec2 at, Vec2 anchor,
                       Color color, ui::SpritePtr icon, std::function<void()> onClick,
                       ui::Image** iconOut = nullptr) {
    GameObject* go = UiObject(name, parent, {size, size}, at, anchor);
    ui::Image* back = AddImage(go, Disc(), color);
    Clickable(go, back, std::move(onClick));
    ui::Image* picture = AddImage(UiFill("Icon", go, size * 0.22f), std::move(icon));
    // The icon stays out of hit testing, so the disc behind it is what receives the press.
    picture->raycastTarget = false;
    if (iconOut) *iconOut = picture;
    return go;
}

// Shows the page's interface with a short fade and rise each time it is shown.
void AddShowAnimation(GameObject* go, float rise) {
    // The fade works through this group; the tracks look it up on the object and skip the fade if
    // it is missing.
    go->AddComponent<ui::CanvasGroup>();
    auto c = std::make_shared<engine::AnimatorController>();
    auto& in = c->AddState("Show", 0.3f);
    // The motion slows towards its end: halfway through, eased is 0.75, so a rise of 30 leaves the
    // object 7.5 below its place. The track writes an absolute local position that ends at the
    // origin, so it suits objects that rest there, such as the two full-size containers that use
    // it. An object placed elsewhere would be pulled to the origin.
    in.tracks.push_back([rise](GameObject& target, float t, float length) {
        const float u = std::clamp(t / length, 0.0f, 1.0f);
        const float eased = 1 - (1 - u) * (1 - u);
        if (auto* group = target.GetComponent<ui::CanvasGroup>()) group->alpha = eased;
        target.transform().SetLocalPosition({0, -rise * (1 - eased), 0});
    });
    in.next = "Shown";
    // Pins the final pose, so full opacity and the resting place do not depend on a frame of
    // "Show" falling exactly on 0.3 seconds.
    c->AddState("Shown", 0).tracks.push_back([](GameObject& target, float, float) {
        if (auto* group = target.GetComponent<ui::CanvasGroup>()) group->alpha = 1;
        target.transform().SetLocalPosition({0, 0, 0});
    });
    c->entryState = "Show";
    go->AddComponent<engine::Animator>()->controller = c;
}

// A gentle breathing of the tap-to-play caption.
void AddPulse(GameObject* go) {
    auto c = std::make_shared<engine::AnimatorController>();
    // One whole sine wave per 1.2-second loop, so the end meets the start without a jump. The
    // scale swings between 0.93 and 1.07.
    c->AddState("Pulse", 1.2f, true).tracks.push_back([](GameObject& target, float t, float length) {
        const float s = 1 + 0.07f * std::sin(t / length * 6.2831853f);
        target.transform().SetLocalScale({s, s, 1});
    });
    c->entryState = "Pulse";
    go->AddComponent<engine::Animator>()->controller = c;
}

// A counter of the menu: icon, number and the plus button of its free offer.
ui::Label* Counter(GameObject* parent, std::string_view name, Vec2 at, ui::SpritePtr icon,
                   std::string_view plusName, std::function<void()> onPlus, GameObject** anchorOut) {
    // Hangs from the top middle of its parent. The number's label is the return value, while the
    // place for the "+N" notice comes back through anchorOut, which is written without a check and
    // so must not be null.
    GameObject* box = UiObject(name, parent, {190, 50}, at, {0.5f, 1});
    AddImage(box, RoundedPanel(), kPanel);
    ui::Image* picture = AddImage(UiObject("Icon", box, {40, 40}, {26, 0}, {0, 0.5f}), std::move(icon));
    picture->raycastTarget = false;
    ui::Label* number =
        Text(box, "Number", "0", 28, {100, 44}, {-10, 0}, {0.5f, 0.5f}, kInk, ui::TextAnchor::middleCenter);
    number->bold = true;
    GameObject* plus = UiObject(plusName, box, {40, 40}, {-24, 0}, {1, 0.5f});
    ui::Image* plusBack = AddImage(plus, Disc(), kGreen);
    Clickable(plus, plusBack, std::move(onPlus));
    AddLabel(UiFill("Text", plus), "+", 30, kInk)->bold = true;
    // Where the "+N" notice floats up from.
    *anchorOut = UiObject("PointEffect", box, {10, 10}, {0, -40});
    return number;
}

// ---- Templates of the run ----

GameObject* TimerBarTemplate(std::string_view name, bool leftColumn) {
    GameObject* bar = engine::World::Current().CreateTemplate(name);
    // Unlike the objects UiObject makes, a template starts without a rectangle, so its
    // RectTransform is added and set by hand. The other templates of this page do the same.
    auto* rt = bar->AddComponent<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = leftColumn ? Vec2{1, 0} : Vec2{0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {220, 52};
    AddImage(bar, RoundedPanel(), kPanel);
    ui::Image* icon = AddImage(UiObject("Icon", bar, {42, 42}, {26, 0}, {0, 0.5f}), nullptr);
    icon->raycastTarget = false;
    GameObject* track = UiObject("Track", bar, {120, 14}, {112, 0}, {0, 0.5f});
    AddImage(track, RoundedPanel(), Color::FromRgba8(255, 255, 255, 60))->raycastTarget = false;
    ui::Image* fill =
        AddImage(UiObject("RunTime", bar, {120, 14}, {112, 0}, {0, 0.5f}), RoundedPanel(), kGold);
    // The fill covers the same rectangle as the track and is made after it, so it draws on top.
    // Being a horizontal fill, it can show the time left by its filled share alone, with no change
    // to its size.
    fill->type = ui::ImageType::filled;
    fill->fillMethod = ui::FillMethod::horizontal;
    fill->raycastTarget = false;
    Text(bar, "Number", "", 20, {40, 40}, {-20, 0}, {1, 0.5f});
    ui::AddDialogAnimator(*bar, {0.2f, 0.3f, 0.6f, "", "", false});
    // The body lets the bar come to rest on the static "FloorItems" of the run's interface; the
    // consumable button gets one for the same reason.
    bar->AddComponent<ui::Body2D>();
    return bar;
}

GameObject* ConsumableTemplate() {
    GameObject* button = engine::World::Current().CreateTemplate("PanelShowBuyItems");
    auto* rt = button->AddComponent<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {104, 104};
    ui::Image* back = AddImage(button, Disc(), Color::FromRgba8(255, 255, 255, 235));
    auto* item = button->AddComponent<ButtonItemBuy>();
    // This handle points at the template's own ButtonItemBuy, and so does the action that captures
    // it below.
    engine::Ref<ButtonItemBuy> itemRef(item);
    // The copy's own behaviour is bound when the page makes the button.
    Clickable(button, back, [itemRef] {
        if (ButtonItemBuy* b = itemRef.get()) b->ClickButton();
    });
    ui::Image* icon = AddImage(UiFill("Icon", button, 16), nullptr);
    icon->raycastTarget = false;
    // The badge and the number share one spot on the upper right corner. The number is made second
    // so that it lies on the red disc.
    GameObject* count = UiObject("Badge", button, {40, 40}, {-16, -16}, {1, 1});
    AddImage(count, Disc(), kRed)->raycastTarget = false;
    Text(button, "Number", "0", 22, {40, 40}, {-16, -16}, {1, 1})->bold = true;
    GameObject* lock = UiFill("IconLock", button, 0);
    ui::Image* veil = AddImage(lock, Disc(), Color::FromRgba8(0, 0, 0, 150));
    veil->raycastTarget = false;
    // The veil and the padlock are switched separately. Disabling just the image leaves the
    // "IconLock" object active, so the padlock under it can still be shown, and the dark veil can
    // appear without the padlock.
    veil->SetEnabled(false);
    GameObject* padlock = UiObject("Padlock", lock, {48, 48}, {0, 0});
    AddImage(padlock, LockIcon())->raycastTarget = false;
    padlock->SetActive(false);
    ui::AddDialogAnimator(*button, {0.25f, 0.3f, 0.4f, "", "AddForeDown", false});
    button->AddComponent<ui::Body2D>();
    return button;
}

GameObject* PlusNoticeTemplate() {
    GameObject* notice = engine::World::Current().CreateTemplate("PanelEffectAddPoint");
    auto* rt = notice->AddComponent<ui::RectTransform>();
    rt->sizeDelta = {90, 40};
    // The text sits in a child because the animation below moves it by local position. The root is
    // left alone and keeps the place the notice was given.
    GameObject* text = UiFill("TextXPoint", notice);
    ui::Label* label = AddLabel(text, "+1", 30, kGold);
    label->bold = true;
    // What the menu's counters count, beside the number (off for the run's own notices).
    ui::Image* icon = AddImage(UiObject("Icon", text, {34, 34}, {62, 0}), nullptr);
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    icon->SetEnabled(false);
    auto c = std::make_shared<engine::AnimatorController>();
    // The text climbs 90 units a second, 27 over the 0.3 seconds, and takes the icon along as its
    // child. The child is found by name, so renaming "TextXPoint" in one place would leave the
    // notice standing still.
    c->AddState("Float", 0.3f).tracks.push_back([](GameObject& target, float t, float) {
        if (GameObject* text = target.FindChild("TextXPoint"))
            text->transform().SetLocalPosition({0, t * 90, 0});
    });
    c->entryState = "Float";
    notice->AddComponent<engine::Animator>()->controller = c;
    return notice;
}

}  // namespace

// ---- Behaviours ----

void TouchSurface::OnPointerDown(Vec2 position) {
    // The page is looked up anew at each event, so a touch that arrives after the page has gone is
    // dropped. Down and drag pass the position on; the release carries none.
    if (PageMainGame* p = page.get()) p->InputButtonDown(position);
}
void TouchSurface::OnPointerDrag(Vec2 position) {
    if (PageMainGame* p = page.get()) p->InputButtonStay(position);
}
void TouchSurface::OnPointerUp(Vec2) {
    if (PageMainGame* p = page.get()) p->InputButtonUp();
}

// ---- The camera's menu animation ----

std::shared_ptr<engine::AnimatorController> MenuCameraController() {
    // Relative to the camera rig, which stands at the world height.
    static const Vec3 menuPoint{1.6f, 2.6f, 6.6f}, menuAngle{17, 194, 0};
    // The yaw ends at 360 and not at 0, although both face the same way: the blend is linear, so
    // it turns from 194 upwards through 166 degrees, passing 277 halfway. With 0 it would swing
    // 194 degrees the other way. The points are static because the capture-free tracks use them
    // long after this function has returned.
    static const Vec3 runPoint{0, 9.5f, -13.5f}, runAngle{18, 360, 0};
    auto c = std::make_shared<engine::AnimatorController>();
    // The sway makes one full wave in the 4-second loop and is zero at both ends, so the repeat
    // does not show. It shifts the camera by at most 0.25 sideways and 0.05 in height, and turns
    // it by up to 1.5 degrees.
    c->AddState("CameraMenu", 4, true).tracks.push_back([](GameObject& camera, float t, float length) {
        // A slow sway so the menu does not look frozen.
        const float sway = std::sin(t / length * 6.2831853f);
        camera.transform().SetLocalPosition(menuPoint + Vec3{0.25f * sway, 0.05f * sway, 0});
        camera.transform().SetLocalEulerAngles(menuAngle + Vec3{0, 1.5f * sway, 0});
    });
    auto& swoop = c->AddState("CameraPlay", 0.9f);
    swoop.tracks.push_back([](GameObject& camera, float t, float length) {
        // With less motion the camera gets to the run's place in a third of the time and waits
        // there; the run starts at the same moment either way.
        const float moveLength = Modules::ReducedMotion() ? length / 3 : length;
        const float u = std::clamp(t / moveLength, 0.0f, 1.0f);
        // Eases in and out, so the camera starts and lands without a jerk: a quarter of the way
        // through the time it has covered about 0.16 of the path.
        const float s = u * u * (3 - 2 * u);
        camera.transform().SetLocalPosition(menuPoint + (runPoint - menuPoint) * s);
        camera.transform().SetLocalEulerAngles(menuAngle + (runAngle - menuAngle) * s);
    });
    // The event stands at time 0, so the call goes out as the swoop begins and not when the camera
    // arrives. It is made by name, which has to match the method that receives it.
    swoop.events.push_back({0, "StartMainGame", {}});
    swoop.next = "CameraMenuRun";
    // No track: from here the camera's own follow places it.
    c->AddState("CameraMenuRun", 0);
    c->entryState = "CameraMenu";
    // This transition leaves from the looping menu state, so the trigger starts the swoop from
    // there and has no such path while the swoop is already under way.
    c->AddTransition("CameraMenu", "TriPlay", "CameraPlay");
    c->AddTransition("", "TriReset", "CameraMenu");
    return c;
}

// ---- The page, one builder a part ----

namespace {

// A button's action: a method of the page, while the page exists.
std::function<void()> PageCall(const engine::Ref<PageMainGame>& self, void (PageMainGame::*method)()) {
    // The handle is captured by value, so the action stays valid after the builders return. The
    // check covers a press that comes when the page no longer exists.
    return [self, method] {
        if (PageMainGame* p = self.get()) (p->*method)();
    };
}

MainMenuParts BuildMenu(GameObject* root, const engine::Ref<PageMainGame>& self) {
    GameResources& r = GameResources::Get();
    // A shorthand for this builder. It holds self by reference, which is enough because it is used
    // only while building; PageCall copies the handle into the action that stays behind.
    const auto call = [&self](void (PageMainGame::*method)()) { return PageCall(self, method); };
    MainMenuParts out;
    // ---- Menu ----
    GameObject* menu = UiFill("ContainUIMenu", root);
    out.containUIMenu = menu;
    AddShowAnimation(menu, 30);

    // The gold lettering stands on a dark plate, so it reads over any sky.
    AddImage(UiObject("TitlePlate", menu, {420, 84}, {-10, -58}, {0.5f, 1}), RoundedPanel(),
             Color::FromRgba8(10, 16, 40, 200))
        ->raycastTarget = false;
    GameObject* title = UiObject("Title", menu, {380, 80}, {-10, -58}, {0.5f, 1});
    ui::Label* titleLabel = AddLabel(title, AllLanguages::gameName, 46);
    // Takes the first of the FontsB fonts, so that list must be filled before the page is built.
    titleLabel->font = r.FontsB()[0];
    titleLabel->bold = true;
    auto* gradient = title->AddComponent<ui::Gradient>();
    gradient->colorTop = Color::FromRgba8(255, 236, 120);
    gradient->colorBottom = Color::FromRgba8(255, 140, 30);

    GameObject* anchorSkis = nullptr;
    GameObject* anchorKey = nullptr;
    // The pictures are chosen by fixed positions in the resource lists: power-up 0 for the skis
    // and reward 1 for the keys, while reward 0 is the coin in the run's interface. Reordering
    // those lists changes the icons here.
    ui::Label* skis = Counter(menu, "CounterSkis", {-108, -122}, r.powerUpIcons()[0], "ButtonSkisMenuClick",
                              call(&PageMainGame::ButtonSkisMenuClick), &anchorSkis);
    ui::Label* keys = Counter(menu, "CounterKeys", {108, -122}, r.rewardIcons()[1], "ButtonKeyMenuClick",
                              call(&PageMainGame::ButtonKeyMenuClick), &anchorKey);
    // Both names of a counter refer to one label, so a text written through either of them is what
    // the menu shows.
    out.textTotalSkis = out.textSkis = skis;
    out.textTotalKeys = out.textKey = keys;
    // These are the small anchor objects under the counters, not the counters themselves; a notice
    // put there starts 40 units below the counter's middle.
    out.parentSkis = anchorSkis;
    out.parentKey = anchorKey;
    // One line under both counters, wide enough for the longer languages, on a dark strip.
    AddImage(UiObject("NotePlate", menu, {448, 26}, {0, -162}, {0.5f, 1}), RoundedPanel(),
             Color::FromRgba8(10, 16, 40, 190))
        ->raycastTarget = false;
    ui::Label* note = Text(menu, "TextNoteGetFree", "", 16, {440, 22}, {0, -162}, {0.5f, 1},
                           Color::FromRgba8(200, 220, 255));
    note->wrap = false;
    out.textNoteGetFree = note;
    // Shown only while progress cannot be saved (a second copy of the game, a full disk).
    GameObject* saveWatch = UiObject("NoticeCannotSave", menu, {440, 28}, {0, -192}, {0.5f, 1});
    GameObject* saveNotice = UiFill("Notice", saveWatch);
    AddImage(saveNotice, RoundedPanel(), Color::FromRgba8(170, 30, 30, 200))->raycastTarget = false;
    // The watcher stands on the outer object, which stays active, while the notice it shows and
    // hides is the child. Hiding the outer object would take the watcher with it.
    auto* watch = saveWatch->AddComponent<NoticeCannotSave>();
    watch->notice = saveNotice;
    watch->text = Text(saveNotice, "Text", "", 16, {430, 26}, {0, 0});
    saveNotice->SetActive(false);

    IconButton(menu, "ButtonSettingClick", 50, {-32, -32}, {1, 1}, kPanel, GearIcon(),
               call(&PageMainGame::ButtonSettingClick));

    // One variable is reused for the buttons that follow: each CaptionButton call overwrites it,
    // so it has to be copied into its own field before the next call.
    ui::Label* caption = nullptr;
    CaptionButton(menu, "ButtonMissionsClick", {136, 54}, {76, 90}, {0, 0.5f}, kOrange, &caption, "", 18,
                  call(&PageMainGame::ButtonMissionsClick));
    out.textButMission = caption;
    CaptionButton(menu, "ButtonChallengeClick", {136, 54}, {76, 24}, {0, 0.5f}, kPurple, &caption, "", 18,
                  call(&PageMainGame::ButtonChallengeClick));
    out.textButChallenge = caption;
    CaptionButton(menu, "ButtonRankingClick", {136, 54}, {-76, 90}, {1, 0.5f}, kBlue, &caption, "", 18,
                  call(&PageMainGame::ButtonRankingClick));
    out.textButTopRun = caption;
    IconButton(menu, "ButtonShareFacebook", 54, {-76, 24}, {1, 0.5f}, Color::FromRgba8(59, 89, 152),
               ShareIcon(), call(&PageMainGame::ButtonShareFacebook));
    // The invite button beside it: the coins for inviting friends.
    IconButton(menu, "ButtonInviteFacebook", 54, {-136, 24}, {1, 0.5f}, Color::FromRgba8(59, 89, 152),
               ShareIcon(), call(&PageMainGame::ButtonInviteFacebook));

    // The screen recorder under the challenge button: record (or pause), stop, and upload what
    // was recorded; the upload greys out once it has been used.
    ui::Image* recordIcon = nullptr;
    // Record at 35 and stop at 117 lie 41 to either side of 76, the middle of the column that the
    // mission, challenge and upload buttons form. The icon is handed out separately from its disc
    // so that it can change colour alone.
    IconButton(menu, "ButtonRecord", 54, {35, -42}, {0, 0.5f}, kPanel, RecordIcon(),
               call(&PageMainGame::ButtonRecord), &recordIcon);
    out.imgRecordIcon = recordIcon;
    IconButton(menu, "ButtonStopRecord", 54, {117, -42}, {0, 0.5f}, kPanel, StopIcon(),
               call(&PageMainGame::ButtonStopRecord));
    // This method takes an argument, so it cannot go through PageCall. The button is read from the
    // page at the moment of the press, because the page's butShareVideo is not filled until
    // BuildMenu has returned and its result has been assigned.
    GameObject* upload =
        CaptionButton(menu, "UploadVideo", {136, 54}, {76, -108}, {0, 0.5f}, kRed, &caption, "", 16, [self] {
            if (PageMainGame* p = self.get()) p->ButtonUploadVideo(p->butShareVideo.get());
        });
    // ButtonStatus is given the parts it recolours and the colours to use. This button has a
    // caption and no icon; the pause button is the reverse and sets myIcon instead of myText.
    auto* uploadStatus = upload->AddComponent<ButtonStatus>();
    uploadStatus->myBackground = upload->GetComponent<ui::Image>();
    uploadStatus->myText = caption;
    uploadStatus->enableColorBackground = kRed;
    uploadStatus->disableColorBackground = Color::FromRgba8(60, 60, 70, 150);
    uploadStatus->disableColorText = Color::FromRgba8(150, 150, 150);
    out.butShareVideo = upload;
    out.textButUpVideo = caption;

    // Tap to play: the middle of the screen, with its caption breathing above the bottom row.
    GameObject* play = UiObject("ClickPlayGame", menu, {300, 300}, {0, -70});
    // The image is invisible but gives the button a surface of 300 by 300 that a tap can hit.
    AddImage(play, nullptr, Color::Clear());
    Clickable(play, nullptr, [self] {
        if (PageMainGame* p = self.get()) p->ClickPlayGame(true);
    });
    // Wide enough for the longest language on one line.
    GameObject* tapBack = UiObject("TapToPlay", menu, {420, 64}, {0, 176}, {0.5f, 0});
    AddImage(tapBack, RoundedPanel(), Color::FromRgba8(0, 0, 0, 160))->raycastTarget = false;
    ui::Label* tap = AddLabel(UiFill("Text", tapBack, 4), "", 32, kGold);
    tap->bold = true;
    tap->wrap = false;
    // The pulse is put on the strip and not on the label, so plate and words grow and shrink
    // together.
    AddPulse(tapBack);
    out.textTapToPlay = tap;

    // The three buttons are 140 wide and 150 apart, which leaves gaps of 10 and takes up 440 of
    // the canvas's 480.
    const float rowY = 64;
    CaptionButton(menu, "ButtonHeroClick", {140, 66}, {-150, rowY}, {0.5f, 0}, kGreen, &caption, "", 22,
                  call(&PageMainGame::ButtonHeroClick));
    out.textButHero = caption;
    CaptionButton(menu, "ButtonShopClick", {140, 66}, {0, rowY}, {0.5f, 0}, kOrange, &caption, "", 22,
                  call(&PageMainGame::ButtonShopClick));
    out.textButShop = caption;
    CaptionButton(menu, "ButtonOnlineClick", {140, 66}, {150, rowY}, {0.5f, 0}, kBlue, &caption, "", 22,
                  call(&PageMainGame::ButtonOnlineClick));
    out.textButOnline = caption;
    return out;
}

RunInterfaceParts BuildRunInterface(GameObject* root, const engine::Ref<PageMainGame>& self) {
    GameResources& r = GameResources::Get();
    const auto call = [&self](void (PageMainGame::*method)()) { return PageCall(self, method); };
    RunInterfaceParts out;
    // ---- In-run interface ----
    GameObject* run = UiFill("ContainUIPlay", root);
    out.containUIPlay = run;
    // With a negative rise the run's interface comes down from 20 units above its place, whereas
    // the menu comes up from 30 below.
    AddShowAnimation(run, -20);

    ui::Image* pauseIcon = nullptr;
    GameObject* pause = IconButton(run, "ButtonPauseGameClick", 58, {38, -40}, {0, 1}, kPanel, PauseIcon(),
                                   call(&PageMainGame::ButtonPauseGameClick), &pauseIcon);
    auto* status = pause->AddComponent<ButtonStatus>();
    status->myBackground = pause->GetComponent<ui::Image>();
    status->myIcon = pauseIcon;
    status->enableColorBackground = kPanel;
    status->disableColorBackground = Color::FromRgba8(60, 60, 70, 150);
    status->disableColorText = Color::FromRgba8(150, 150, 150);
    out.buttonPause = pause;

    // Measured from the right edge, the score panel covers 10 to 210 and the multiplier beside it
    // 219 to 281. Only 9 units lie between them, so a wider score box means moving the multiplier
    // as well.
    GameObject* scoreBox = UiObject("PanelScore", run, {200, 50}, {-110, -36}, {1, 1});
    AddImage(scoreBox, RoundedPanel(), kPanel);
    ui::Label* score = Text(scoreBox, "TextScorePlay", "0000000", 30, {180, 46}, {0, 0});
    score->bold = true;
    out.textScorePlay = score;
    GameObject* xBox = UiObject("PanelXPoint", run, {62, 50}, {-250, -36}, {1, 1});
    AddImage(xBox, RoundedPanel(), kOrange);
    out.textXPointPlay = Text(xBox, "TextXPointPlay", "x1", 26, {60, 46}, {0, 0});
    GameObject* coinBox = UiObject("PanelCoin", run, {160, 44}, {-90, -92}, {1, 1});
    AddImage(coinBox, RoundedPanel(), kPanel);
    AddImage(UiObject("Icon", coinBox, {34, 34}, {22, 0}, {0, 0.5f}), r.rewardIcons()[0])->raycastTarget =
        false;
    ui::Label* coins = Text(coinBox, "TextCoinPlay", "0", 28, {110, 40}, {14, 0}, {0.5f, 0.5f}, kGold);
    coins->bold = true;
    out.textCoinPlay = coins;

    // The rival to beat.
    GameObject* rival = UiObject("PanelHighScoreNow", run, {210, 58}, {113, -104}, {0, 1});
    AddImage(rival, RoundedPanel(), kPanel);
    AddImage(UiObject("Avatar", rival, {46, 46}, {29, 0}, {0, 0.5f}), MakeAvatarNull())->raycastTarget =
        false;
    Text(rival, "TextHighScore", "", 18, {150, 26}, {30, 11}, {0.5f, 0.5f}, kInk, ui::TextAnchor::middleLeft);
    out.textHighScore = Text(rival, "TextPointToBeat", "", 18, {150, 24}, {30, -13}, {0.5f, 0.5f}, kGold,
                             ui::TextAnchor::middleLeft);
    rival->SetActive(false);
    out.panelHighScoreNow = rival;
    // The banner is made here to lie inside the run's interface. BuildMainPage passes it on to
    // BuildRace once this struct has been assigned to the page.
    out.panelViewEnemy = BuildRaceBanner(run);

    // The first-run guide: one band just under the counters, clear of the hero at the top of its
    // jump; the arrow (or the picture of the button it asks for) beside the prompt.
    GameObject* guide = UiObject("PanelGameGuide", run, {460, 76}, {0, -178}, {0.5f, 1});
    AddImage(UiFill("Back", guide), RoundedPanel(), Color::FromRgba8(0, 0, 0, 140))->raycastTarget = false;
    ui::Label* prompt = Text(guide, "TextGuide", "Swipe left", 20, {370, 70}, {40, 0}, {0.5f, 0.5f}, kInk);
    prompt->bold = true;
    // The arrow and the head-start picture below are centred on the same spot, x = -183, so they
    // are to be shown one at a time.
    AddImage(UiObject("ArrowGuide", guide, {84, 56}, {-183, 0}), ArrowIcon(), kGold)->raycastTarget = false;
    // Shown when the guide asks for a head start: the picture of the head-start button.
    AddImage(UiObject("IconItemBuy", guide, {60, 60}, {-183, 0}), MakeHeadStartIcon())->raycastTarget = false;
    guide->SetActive(false);
    out.panelGameGuide = guide;

    // The missions and challenge progress panels (filled by their features).
    GameObject* missions = UiObject("PanelMissions", run, {220, 52}, {120, -170}, {0, 1});
    AddImage(missions, RoundedPanel(), kPanel);
    AddImage(UiObject("IconMissions", missions, {40, 40}, {26, 0}, {0, 0.5f}), nullptr)->raycastTarget =
        false;
    // A holder and the label inside it carry the same name, so a search for "TextMissions" meets
    // the holder first, and the holder has no label of its own.
    GameObject* missionText = UiObject("TextMissions", missions, {160, 44}, {26, 0});
    AddLabel(UiFill("TextMissions", missionText), "", 20);
    missions->SetActive(false);
    out.panelMissions = missions;
    // Below the mission's panel: the word's letters side by side, the first one the template.
    GameObject* challenge = UiObject("PanelChallenge", run, {300, 52}, {0, -232}, {0.5f, 1});
    AddImage(challenge, RoundedPanel(), kPanel);
    GameObject* content = UiFill("Content", challenge, 6);
    auto* row = content->AddComponent<ui::LayoutGroup>();
    row->kind = ui::LayoutKind::horizontal;
    row->spacing = 2;
    row->paddingLeft = 8;
    // Each letter is 28 wide with 2 between neighbours. A word of nine letters needs 8 + 9 * 28 +
    // 8 * 2 = 276 of the panel's 300, so much longer words would not fit.
    AddLabel(UiObject("Text", content, {28, 40}, {0, 0}), "", 30, kGold)->bold = true;
    challenge->SetActive(false);
    out.panelChallenge = challenge;

    // Timer bars (two columns) and consumable buttons (bottom left) stand on one floor.
    GameObject* floor = UiObject("FloorItems", run, {480, 12}, {0, 84}, {0.5f, 0});
    // Static, so it holds up the bars and buttons without falling itself. It is 12 high and
    // centred at 84, which puts its top at 90, the height at which both containers below begin.
    floor->AddComponent<ui::Body2D>()->isStatic = true;
    GameObject* bars = UiObject("ContainMesItems", run, {498, 320}, {249, 90}, {0, 0});
    // With the pivot at the middle of the lower edge, the position (249, 90) makes the container
    // reach from 0 to 498 across and from the floor upwards. The button container uses its lower
    // left corner in the same way.
    bars->GetComponent<ui::RectTransform>()->pivot = {0.5f, 0};
    out.containMesItems = bars;
    GameObject* buttons = UiObject("ContainButtonBuy", run, {110, 320}, {8, 90}, {0, 0});
    buttons->GetComponent<ui::RectTransform>()->pivot = {0, 0};
    out.containButtonBuy = buttons;
    GameObject* effects = UiFill("ContainEffectAddPoint", run);
    out.containEffectAddPoint = effects;

    // Made after the rest of the run's interface, so the cracks lie over it. The picture takes no
    // presses, and what is underneath can still be touched.
    GameObject* crack = UiFill("PanelCrackGlass", run);
    AddImage(crack, CrackPicture())->raycastTarget = false;
    crack->SetActive(false);
    out.panelCrackGlass = crack;

    // ---- Templates ----
    out.panelShowEatItemsLeft = TimerBarTemplate("PanelShowEatItemsLeft", true);
    out.panelShowEatItemsRight = TimerBarTemplate("PanelShowEatItemsRight", false);
    out.panelShowBuyItems = ConsumableTemplate();
    out.panelEffectAddPoint = PlusNoticeTemplate();
    return out;
}

// The bonus road's backdrop: it covers the screen ("BGEffectBonusRoadShow") after "TriOpen".
GameObject* BuildBonusBackdrop(GameObject* root) {
    GameObject* bonusBack = UiFill("PanelBGEffectBonus", root);
    // The alpha of this group is what the fades below change; at 0 the cream sheet is invisible
    // even when the object is active.
    bonusBack->AddComponent<ui::CanvasGroup>()->alpha = 0;
    AddImage(bonusBack, nullptr, Color::FromRgba8(255, 250, 235));
    {
        auto c = std::make_shared<engine::AnimatorController>();
        const auto fade = [](float from, float to) {
            return [from, to](GameObject& target, float t, float length) {
                // The idle and the shown state have length 0. The check avoids dividing by it and
                // goes straight to the end value, which lets the same helper hold a constant
                // alpha.
                const float u = length > 0 ? std::clamp(t / length, 0.0f, 1.0f) : 1;
                if (auto* g = target.GetComponent<ui::CanvasGroup>()) g->alpha = from + (to - from) * u;
            };
        };
        c->AddState("BGEffectBonusIdle", 0).tracks.push_back(fade(0, 0));
        // The sheet fades in over 0.35 seconds and moves on by itself to the shown state, where it
        // stays until "TriClose". It then fades out in 0.4 seconds and returns to idle.
        auto& open = c->AddState("BGEffectBonusRoadOpen", 0.35f);
        open.tracks.push_back(fade(0, 1));
        open.next = "BGEffectBonusRoadShow";
        c->AddState("BGEffectBonusRoadShow", 0).tracks.push_back(fade(1, 1));
        auto& close = c->AddState("BGEffectBonusRoadClose", 0.4f);
        close.tracks.push_back(fade(1, 0));
        close.next = "BGEffectBonusIdle";
        c->entryState = "BGEffectBonusIdle";
        c->AddTransition("", "TriOpen", "BGEffectBonusRoadOpen");
        c->AddTransition("", "TriClose", "BGEffectBonusRoadClose");
        bonusBack->AddComponent<engine::Animator>()->controller = c;
    }
    bonusBack->SetActive(false);
    return bonusBack;
}

// A notice that scales in, stays `hold` seconds and leaves the screen by itself: the reward of a
// mission or challenge, and the bonus road's announcement ("TextEffectBonusRoadRun").
void AddNoticeAnimation(GameObject* panel, std::string_view state, float hold) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle", 0);
    auto& run = controller->AddState(std::string(state), hold);
    run.tracks.push_back([](GameObject& go, float t, float) {
        // Grows from 0.6 to full size in the first 0.3 seconds, for instance 0.8 at 0.15 seconds;
        // the minimum keeps it at 1 for the rest of the hold.
        const float s = 0.6f + 0.4f * std::min(1.0f, t / 0.3f);
        go.transform().SetLocalScale({s, s, 1});
    });
    // The event falls on the very end of the state, so the panel is put away after the whole hold.
    // It is sent by name, and the DeactiveMessageBox added to the same panel below is there to
    // answer it.
    run.events.push_back({hold, "DeactiveBox", {}});
    run.next = "Idle";
    // The notice starts in its playing state and not in "Idle", so showing the panel is enough to
    // run it, with no trigger needed.
    controller->entryState = std::string(state);
    panel->AddComponent<engine::Animator>()->controller = controller;
    panel->AddComponent<DeactiveMessageBox>();
}

// The reward of a finished mission or challenge: its second child holds the reward's icon, the
// amount and the title, in that order.
GameObject* BuildRewardNotice(GameObject* root) {
    GameObject* panel = UiObject("PanelBonus", root, {340, 150}, {0, 120});
    // This background has to be made before the content holder: the holder is found by its
    // position, and another child in front of it would shift it.
    AddImage(UiFill("Back", panel), RoundedPanel(), kPanel)->raycastTarget = false;
    GameObject* holder = UiFill("Content", panel, 8);
    AddImage(UiObject("Icon", holder, {72, 72}, {-100, -12}), nullptr)->raycastTarget = false;
    Text(holder, "Amount", "", 34, {170, 60}, {50, -12}, {0.5f, 0.5f}, kGold)->bold = true;
    Text(holder, "Title", "", 22, {320, 34}, {0, 46});
    AddNoticeAnimation(panel, "BonusShow", 2.5f);
    panel->SetActive(false);
    return panel;
}

// The bonus road's announcement: two words, each with a two-colour gradient.
GameObject* BuildBonusRoadNotice(GameObject* root) {
    GameObject* panel = UiObject("PanelTextEffectBonus", root, {480, 200}, {0, 180});
    // The clear image draws nothing, but it makes "Texts" the second child, the same layout as in
    // the reward notice.
    AddImage(UiFill("Back", panel), nullptr, Color::Clear())->raycastTarget = false;
    GameObject* holder = UiFill("Texts", panel);
    // The two boxes are 80 high and centred 40 above and 40 below the middle, so the words meet
    // there without overlapping.
    for (const auto& [name, y] : {std::pair{"TextBonus", 40.0f}, std::pair{"TextRoad", -40.0f}}) {
        ui::Label* label = Text(holder, name, "", 56, {470, 80}, {0, y});
        label->bold = true;
        auto* gradient = label->gameObject().AddComponent<ui::Gradient>();
        gradient->colorTop = Color::White();
        gradient->colorBottom = Color{1, 0.59f, 0, 1};
    }
    AddNoticeAnimation(panel, "TextEffectBonusRoadRun", 1.8f);
    panel->SetActive(false);
    return panel;
}

// The rival just passed in a run: their picture and name rise from the rival panel and go (the
// streaming destroys each copy after a second).
GameObject* RivalPassedTemplate() {
    GameObject* effect = engine::World::Current().CreateTemplate("EffectAvatar");
    auto* rt = effect->AddComponent<ui::RectTransform>();
    rt->sizeDelta = {210, 58};
    rt->anchorMin = rt->anchorMax = {0, 1};
    // The same corner and position as "PanelHighScoreNow", so a copy starts right over the rival
    // shown there. The animation below repeats these numbers; all three places have to change
    // together.
    rt->SetAnchoredPosition({113, -104});
    AddImage(UiObject("Avatar", effect, {46, 46}, {29, 0}, {0, 0.5f}), nullptr)->raycastTarget = false;
    Text(effect, "TextHighScore", "", 18, {150, 26}, {30, 0}, {0.5f, 0.5f}, kGold, ui::TextAnchor::middleLeft)
        ->bold = true;
    effect->AddComponent<ui::CanvasGroup>();
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Rise", 1.0f).tracks.push_back([](GameObject& target, float t, float length) {
        const float u = length > 0 ? std::clamp(t / length, 0.0f, 1.0f) : 1;
        if (auto* r = target.GetComponent<ui::RectTransform>()) r->SetAnchoredPosition({113, -104 - 60 * u});
        if (auto* g = target.GetComponent<ui::CanvasGroup>()) g->alpha = 1 - u;
    });
    c->entryState = "Rise";
    effect->AddComponent<engine::Animator>()->controller = c;
    return effect;
}

// The dialogs of the page, in the order they stack; the menu's counters are the labels the free
// offers refresh.
PageDialogParts BuildPageDialogs(GameObject* root, GameObject& mainCamera, MainMenuParts& menu) {
    PageDialogParts out;
    // The name matters: BuildMainPage looks this object up as "Dialogs" to put the race dialogs
    // under it.
    GameObject* dialogs = UiFill("Dialogs", root);
    // The offers receive the menu's counter labels, so the menu must already have been built and
    // assigned; otherwise they would be given empty references.
    out.getSkisBox = BuildOfferDialog(dialogs, false, menu.textSkis.get());
    out.getKeysBox = BuildOfferDialog(dialogs, true, menu.textKey.get());
    const MissionsDialogs missions = BuildMissionsDialogs(dialogs, mainCamera);
    out.missionsBox = missions.missionsBox;
    out.challengeBox = missions.challengeBox;
    const RunDialogs run = BuildRunDialogs(dialogs);
    out.mesSaveMeBox = run.mesSaveMeBox;
    out.mesNotEnoughKey = run.mesNotEnoughKey;
    out.bonusFirstBox = run.bonusFirstBox;
    out.mesPauseGame = run.mesPauseGame;
    out.mesCountTime = run.mesCountTime;
    out.rateBox = run.rateBox;
    out.textNeedKeys = run.textNeedKeys;
    // These two labels are made with the run's dialogs but belong to the menu's parts, so they are
    // written straight into the caller's struct. Assigning a fresh MainMenuParts to the page after
    // this point would lose them.
    menu.textButApply = run.textButApply;
    menu.textButCancel = run.textButCancel;
    out.textTotalKeySave = run.textTotalKeySave;
    out.textTitleBonusFirst = run.textBonusTitle;
    out.textContentBonusFirst = run.textBonusContent;
    out.textButtonBonusFirst = run.textBonusButton;
    // The settings and the language list open over the pause dialog, so they lie above it.
    const SettingsDialogs settings = BuildSettingsDialogs(dialogs, mainCamera);
    out.mesSetting = settings.mesSetting;
    out.listLanguageBox = settings.listLanguageBox;
    const OnlineDialogs online = BuildOnlineDialogs(dialogs);
    out.shareFBBox = online.shareFBBox;
    out.inviteFBBox = online.inviteFBBox;
    // The controllers are reached through the shared state, not through the page.
    Modules::facebookController = online.facebookController;
    return out;
}

PageRootParts BuildPageRoots(GameObject* mainRoot) {
    PageRootParts out;
    out.containMainGame = mainRoot;
    // The builders of the other pages are not given mainRoot, so only the main page's own root is
    // recorded from it.
    const ShopPages shop = BuildShopPages();
    out.containHeroConstruct = shop.containHeroConstruct;
    out.containShopItem = shop.containShopItem;
    out.containAchievement = BuildLeaderboardPage();
    out.containHighScore = BuildScorePage();
    out.containOpenBox = shop.containOpenBox;
    return out;
}

}  // namespace

void BuildMainPage(PageMainGame& page, GameObject* root) {
    const engine::Ref<PageMainGame> self(&page);

    // The touch surface lies under everything else of the page.
    GameObject* touch = UiFill("TouchSurface", root);
    // Nothing is drawn, but the image gives the surface an area on which touches can land.
    AddImage(touch, nullptr, Color::Clear());
    touch->AddComponent<TouchSurface>()->page = self;

    // Each such assignment replaces one whole base of the page, every field of it. The menu
    // therefore has to come first: BuildPageDialogs later reads its counters and adds two labels
    // to it.
    static_cast<MainMenuParts&>(page) = BuildMenu(root, self);
    static_cast<RunInterfaceParts&>(page) = BuildRunInterface(root, self);
    // The backdrop covers the menu and the run's interface but is made before the two notices and
    // the dialogs, so the bonus road's announcement still shows on top of it.
    page.panelBGEffectBonus = BuildBonusBackdrop(root);
    page.panelBonus = BuildRewardNotice(root);
    page.panelTextEffectBonus = BuildBonusRoadNotice(root);
    // The streaming is optional: without a TerrainController on the page's object, neither the
    // container nor the template for passed rivals is made. The container goes under the run's
    // interface, so this must follow BuildRunInterface.
    if (auto* streaming = page.gameObject().GetComponent<TerrainController>()) {
        GameObject* rivals = UiFill("ContainEffectAvatar", page.containUIPlay.get());
        streaming->containEffectAvatar = rivals;
        streaming->effectAvatar = RivalPassedTemplate();
    }
    // The page goes in twice: its object serves as the main camera, and the page itself as the
    // MainMenuParts to read and complete. The result fills a different base, so the labels written
    // into the menu's parts during the call survive the assignment.
    static_cast<PageDialogParts&>(page) = BuildPageDialogs(root, page.gameObject(), page);
    // Depends on two earlier steps: the "Dialogs" object from BuildPageDialogs and the banner from
    // BuildRunInterface.
    const RaceParts race =
        BuildRace(root->FindChild("Dialogs"), root, page.gameObject(), page.panelViewEnemy.get());
    page.findOpponentsBox = race.findOpponentsBox;
    page.networkBox = race.networkBox;
    page.roomBox = race.roomBox;
    page.resultOnlineBox = race.resultOnlineBox;
    page.panelTextEffectWinLose = race.panelTextEffectWinLose;
    page.parentResultOnline = race.parentResultOnline;
    // Like the Facebook controller, the network manager is handed to the shared modules and not
    // kept in the page.
    Modules::networkManager = race.networkManager;
    static_cast<PageRootParts&>(page) = BuildPageRoots(root);
}

}  // namespace content
