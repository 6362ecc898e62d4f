/*
 * Builds the two-player race's objects in code and wires them to their behaviours. BuildRace is
 * the hub: it makes the lobby, then the room browser that needs it, then the find-opponent dialog
 * that leads to the browser, then the result pieces, and last the network object that is handed
 * most of them. BuildRaceBanner runs separately and earlier, because BuildRace looks inside the
 * banner for the live picture. The dialogs and the result pieces are built hidden, and the
 * behaviours find their labels and images through fields filled here. Child names and animation
 * event names are plain strings, so a rename has to be made at both ends.
 */
#include "content/RaceContent.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/GameResources.h"
#include "content/Pictures.h"
#include "content/UiBuild.h"
#include "core/Modules.h"
#include "core/TextLoading.h"
#include "localization/AllLanguages.h"
#include "pages/DeactiveMessageBox.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/render/SceneComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogAnimations.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "race/AutoDisableMe.h"
#include "race/ButtonRoom.h"
#include "race/ColorBGWinLose.h"
#include "race/MessageFindOpponent.h"
#include "race/MessageNetwork.h"
#include "race/MessageResultOnline.h"
#include "race/MessageRoom.h"
#include "race/NetworkMagnager.h"
#include "race/RaceScoresOnline.h"
#include "race/RunEffectViewEnemy.h"
#include "race/SendViewEnemyNew.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;

namespace {

const Color kDim = Color::FromRgba8(4, 8, 20, 170);
const Color kCard = Color::FromRgba8(26, 36, 74);
const Color kEdge = Color::FromRgba8(80, 160, 255);
const Color kInset = Color::FromRgba8(14, 20, 44);
const Color kText = Color::FromRgba8(236, 240, 255);
const Color kGold = Color::FromRgba8(255, 214, 90);
const Color kBlue = Color::FromRgba8(30, 105, 200);
const Color kRed = Color::FromRgba8(190, 40, 40);
const Color kGreen = Color::FromRgba8(28, 122, 56);
const Color kGrey = Color::FromRgba8(80, 88, 116);

// The font of the current language is fetched once, while the label is built. The anchor defaults
// to the middle of the parent, so positions in these dialogs are offsets from the centre of the
// card.
ui::Label* Caption(GameObject* parent, std::string_view name, std::string_view text, int size, Vec2 box,
                   Vec2 position, Color color = kText, Vec2 anchor = {0.5f, 0.5f}) {
    ui::Label* label = AddLabel(UiObject(name, parent, box, position, anchor), text, size, color);
    label->font = GameResources::Get().LanguageFont();
    return label;
}

// Binds a method and its arguments into a click handler. The argument types are deduced from both
// the method and the values passed, so they must agree exactly or the call does not compile.
template <class B, class... A>
std::function<void()> Call(B* behaviour, void (B::*method)(A...), A... args) {
    // The handler holds a Ref instead of a bare pointer and asks it again on each click, so a
    // click after the behaviour has gone does nothing.
    return [target = Ref<B>(behaviour), method, args...] {
        if (B* b = target.get()) (b->*method)(args...);
    };
}

// The caption always becomes a child called "Text", and BuildResultDialog depends on that name.
// Its box is inset from the button: a size of 170 x 58 gives a caption box of 158 x 52. An empty
// handler is allowed here when the real one is assigned later.
ui::Button* Button(GameObject* parent, std::string_view name, Vec2 size, Vec2 position, Color color,
                   std::function<void()> onClick, std::string_view caption, int fontSize = 24) {
    GameObject* go = UiObject(name, parent, size, position);
    ui::Image* image = AddImage(go, RoundedPanel(), color);
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = image;
    button->onClick = std::move(onClick);
    Caption(go, "Text", caption, fontSize, {size.x - 12, size.y - 6}, {0, 0})->bold = true;
    return button;
}

// The root carries the behaviours and the animator and is what gets shown or hidden; the panel is
// the parent for the visible content.
struct Card {
    GameObject* root;
    GameObject* panel;
};

// A hidden full-screen dialog with a dim backdrop and a card; it pops open and hides itself once
// closed.
Card MakeCard(GameObject* canvas, std::string_view name, Vec2 size) {
    // Children are added from back to front: backdrop, edge, panel. The edge is 8 larger than the
    // panel in both directions, so a rim of 4 shows on each side.
    GameObject* root = UiFill(name, canvas);
    AddImage(UiFill("Backdrop", root), nullptr, kDim);
    AddImage(UiObject("Edge", root, {size.x + 8, size.y + 8}, {0, 0}), RoundedPanel(), kEdge);
    GameObject* panel = UiObject("Panel", root, size, {0, 0});
    AddImage(panel, RoundedPanel(), kCard);
    root->AddComponent<DeactiveMessageBox>();
    ui::DialogAnimationOptions animation;
    // The animator knows its open and close events only by these strings. The compiler cannot
    // check them, so they must keep matching the handlers on the root.
    animation.openEvent = "PlayAudioShow";
    animation.closeEvent = "DeactiveBox";
    ui::AddDialogAnimator(*root, animation);
    // Hidden already when it is returned, so callers add their own behaviours and content to an
    // inactive dialog.
    root->SetActive(false);
    return {root, panel};
}

// The gold frame is a separate sibling 8 larger than the picture and made first, so it lies behind
// with a rim of 4. The returned image starts with a placeholder sprite that its owner can replace;
// the aspect is kept, so a picture that is not square is not stretched.
ui::Image* Avatar(GameObject* parent, std::string_view name, Vec2 position, float size) {
    AddImage(UiObject(std::string(name) + "Frame", parent, {size + 8, size + 8}, position), RoundedPanel(),
             kGold);
    ui::Image* image = AddImage(UiObject(name, parent, {size, size}, position), MakeAvatarNull());
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// callOnStart is left at its default here, unlike in the find-opponent dialog, which sets it for
// its own loading text.
GameObject* LoadingLabel(GameObject* parent, std::string_view name, Vec2 position) {
    GameObject* go = UiObject(name, parent, {300, 40}, position);
    auto* dots = go->AddComponent<TextLoading>();
    dots->textLoading = Caption(go, "Text", "Loading", 26, {300, 40}, {0, 0}, kText);
    return go;
}

// The typed text and the hint share one box, 280 wide inside a field of 300, which leaves 10 free
// at each side.
ui::InputField* NameInput(GameObject* parent, std::string_view name, std::string_view hint, Vec2 position) {
    GameObject* go = UiObject(name, parent, {300, 46}, position);
    ui::Image* back = AddImage(go, RoundedPanel(), kInset);
    // The background is the surface that receives the tap for the whole field, so it has to take
    // raycasts.
    back->raycastTarget = true;
    auto* field = go->AddComponent<ui::InputField>();
    field->textComponent = Caption(go, "Text", "", 24, {280, 40}, {0, 0}, kText);
    field->placeholder =
        Caption(go, "Placeholder", hint, 22, {280, 40}, {0, 0}, Color::FromRgba8(150, 160, 190));
    // Caps the player name and the room name alike, as both fields are made here.
    field->characterLimit = 24;
    return field;
}

// ---- The find-opponent dialog ----

GameObject* BuildFindOpponent(GameObject* canvas, GameObject*& openBrowser) {
    // Returns the dialog's root and hands its ROOMS button back through openBrowser, so that
    // BuildRace can connect it to the browser.
    const Card card = MakeCard(canvas, "FindOpponentsBox", {420, 430});
    auto* find = card.root->AddComponent<MessageFindOpponent>();
    // The title's language is picked at build time. The label is also stored in the behaviour,
    // which gives it a way to change the text later.
    ui::Label* title =
        Caption(card.panel, "TextTitle", AllLanguages::menuFindOpponents[Modules::indexLanguage], 34,
                {380, 56}, {0, 170});
    title->bold = true;
    find->textTitle = title;
    find->myAvatar = Avatar(card.panel, "MyAvatar", {-110, 40}, 120);
    find->enemyAvatar = Avatar(card.panel, "EnemyAvatar", {110, 40}, 120);
    Caption(card.panel, "TextVersus", "VS", 40, {80, 60}, {0, 40}, kGold)->bold = true;
    GameObject* loading = UiObject("IconLoading", card.panel, {200, 40}, {0, -60});
    auto* dots = loading->AddComponent<TextLoading>();
    dots->textLoading = Caption(loading, "Text", "Loading", 26, {200, 40}, {0, 0});
    // This loading text is set to start by itself, since the dialog opens in its waiting state.
    dots->callOnStart = true;
    find->iconLoading = loading;
    // The number sits at the same place as the loading text, {0, -60}. It begins hidden so that
    // the two do not overlap; whoever shows one should hide the other.
    ui::Label* count = Caption(card.panel, "NumLoading", "3", 64, {120, 80}, {0, -60}, kGold);
    count->bold = true;
    count->gameObject().SetActive(false);
    find->numLoading = count;
    Button(card.panel, "ButtonCloseBox", {170, 58}, {-95, -160}, kRed,
           Call(find, &MessageFindOpponent::ButtonCloseBox), "X", 30);
    // The handler is left empty on purpose of order: BuildRace assigns it once the dialog has its
    // networkBox.
    openBrowser =
        &Button(card.panel, "ButtonRoomsClick", {170, 58}, {95, -160}, kBlue, {}, "ROOMS", 24)->gameObject();
    return card.root;
}

// ---- The room browser ----

GameObject* BuildRoomBrowser(GameObject* canvas, GameObject* roomBox) {
    // Takes the finished lobby as an argument, so the lobby has to be built before the browser.
    const Card card = MakeCard(canvas, "NetworkBox", {440, 640});
    auto* net = card.root->AddComponent<MessageNetwork>();
    net->roomBox = roomBox;
    Caption(card.panel, "TextTitle", AllLanguages::topTopMultiplayer[Modules::indexLanguage], 30, {400, 50},
            {0, 285})
        ->bold = true;
    Button(card.panel, "ButtonNetwork", {190, 48}, {-100, 235}, kBlue,
           Call(net, &MessageNetwork::ButtonNetwork), "ROOMS", 22);
    Button(card.panel, "ButtonRanking", {190, 48}, {100, 235}, kBlue,
           Call(net, &MessageNetwork::ButtonRanking), "RANKING", 22);

    // The room page and the ranking page share one size and position and are meant to be shown one
    // at a time. The room page starts active and the ranking page is switched off below.
    GameObject* rooms = UiObject("PanelNetwork", card.panel, {420, 520}, {0, -40});
    net->panelNetwork = rooms;
    net->inputNamePlay = NameInput(rooms, "InputNamePlay", "Player name", {-50, 200});
    net->inputNameRoom = NameInput(rooms, "InputNameRoom", "Room name", {-50, 146});
    Button(rooms, "ButtonCreateRoom", {100, 46}, {160, 146}, kGreen,
           Call(net, &MessageNetwork::ButtonCreateRoom), "+", 28);
    Button(rooms, "ButtonJoinRandom", {100, 46}, {160, 200}, kGreen,
           Call(net, &MessageNetwork::ButtonJoinRandom), "?", 28);
    GameObject* full = UiObject("ContentFullA", rooms, {400, 380}, {0, -80});
    AddImage(full, RoundedPanel(), kInset);
    net->contentFullA = full;
    GameObject* list = UiObject("ContentListRoom", full, {390, 370}, {0, 0});
    // The layout stacks the rows. With 4 of padding, rows of 33 and gaps of 4, ten rows fill the
    // list exactly: 4 + 10 x 33 + 9 x 4 = 370.
    auto* layout = list->AddComponent<ui::LayoutGroup>();
    layout->spacing = 4;
    layout->paddingTop = 4;
    net->contentListRoom = list;
    // A pattern for one room row, with its texts in the children "Name" and "Member". It is
    // switched off once it is complete, so an empty list does not show a blank row.
    GameObject* item = UiObject("Item", list, {380, 33}, {0, 0});
    AddImage(item, RoundedPanel(), kCard);
    auto* row = item->AddComponent<ButtonRoom>();
    // The row is given the browser's root object, which carries MessageNetwork, and not the
    // behaviour itself.
    row->networkManagerBox = card.root;
    auto* rowButton = item->AddComponent<ui::Button>();
    // The lookup relies on the image having been added to the item a few lines earlier; before
    // that it would find nothing to tint.
    rowButton->targetGraphic = item->GetComponent<ui::Image>();
    rowButton->onClick = Call(row, &ButtonRoom::ClickButton);
    Caption(item, "Name", "", 20, {280, 30}, {-40, 0}, kText)->alignment = ui::TextAnchor::middleLeft;
    Caption(item, "Member", "0/2", 20, {80, 30}, {145, 0}, kGold);
    item->SetActive(false);
    // Centred on the same point as the list frame, {0, -80}, so the loading text appears in the
    // middle of the list.
    net->loadingTextA = LoadingLabel(rooms, "LoadingTextA", {0, -80});

    GameObject* ranking = UiObject("PanelRanking", card.panel, {420, 520}, {0, -40});
    net->panelRanking = ranking;
    GameObject* fullB = UiObject("ContentFullB", ranking, {400, 500}, {0, 0});
    AddImage(fullB, RoundedPanel(), kInset);
    // The same stacking as for the rooms, with rows of 32. Thirteen rows take 4 + 13 x 32 + 12 x 4
    // = 468 of the 500 available; a fourteenth would end at 504.
    auto* rankLayout = fullB->AddComponent<ui::LayoutGroup>();
    rankLayout->spacing = 4;
    rankLayout->paddingTop = 4;
    net->contentFullB = fullB;
    // The ranking row needs no button or behaviour, only the three texts, found by their names.
    // Like the room row it stays inactive as a pattern.
    GameObject* rankItem = UiObject("Item", fullB, {390, 32}, {0, 0});
    Caption(rankItem, "Rank", "", 20, {50, 30}, {-165, 0}, kGold);
    Caption(rankItem, "Name", "", 20, {230, 30}, {-15, 0}, kText)->alignment = ui::TextAnchor::middleLeft;
    Caption(rankItem, "Score", "", 20, {100, 30}, {140, 0}, kGold);
    rankItem->SetActive(false);
    // The table starts hidden while its loading text stays active, so opening the ranking page
    // first shows the loading text until the table is switched on.
    fullB->SetActive(false);
    net->loadingTextB = LoadingLabel(ranking, "LoadingTextB", {0, 0});
    ranking->SetActive(false);

    // Made after both pages and parented to the card, so the message can lie over either of them
    // and does not vanish when the page behind it is switched off.
    GameObject* quick = UiObject("QuickMessageBox", card.panel, {400, 110}, {0, 0});
    AddImage(quick, RoundedPanel(), Color::FromRgba8(0, 0, 0, 220));
    net->textContentMessage = Caption(quick, "TextContentMessage", "", 22, {380, 100}, {0, 0});
    quick->SetActive(false);
    net->quickMessageBox = quick;
    Button(card.panel, "ButtonCloseBox", {160, 50}, {0, -295}, kRed,
           Call(net, &MessageNetwork::ButtonCloseBox), "X", 28);
    return card.root;
}

// ---- The room lobby ----

GameObject* BuildRoomLobby(GameObject* canvas) {
    // The behaviour keeps the kick and start buttons so it can change them while the lobby is
    // open. The close button is only wired to its handler and not stored.
    const Card card = MakeCard(canvas, "RoomBox", {420, 330});
    auto* room = card.root->AddComponent<MessageRoom>();
    room->textTitleMessage = Caption(card.panel, "TextTitleMessage", "", 28, {380, 50}, {0, 120});
    room->textTitleMessage->bold = true;
    room->nameCompetitor = Caption(card.panel, "NameCompetitor", "COMPETITOR", 30, {380, 60}, {0, 40}, kGold);
    room->butKick = Button(card.panel, "ButtonKick", {170, 56}, {-95, -50}, kRed,
                           Call(room, &MessageRoom::ButtonKick), "KICK");
    room->butStart = Button(card.panel, "ButtonStart", {170, 56}, {95, -50}, kGreen,
                            Call(room, &MessageRoom::ButtonStart), "START");
    Button(card.panel, "ButtonClose", {160, 50}, {0, -125}, kGrey, Call(room, &MessageRoom::ButtonClose), "X",
           28);
    return card.root;
}

// ---- The result ----

// The result notice as the shared helper fills it: its second child holds the result, the
// bonus title and the bonus coins.
GameObject* BuildWinLoseNotice(GameObject* pageRoot) {
    // Above the pose model's head: the result, then the bonus title and coins.
    GameObject* panel = UiObject("PanelTextEffectWinLose", pageRoot, {480, 240}, {0, 260});
    // The clear plate draws nothing, but it must stay: it is the first child and so keeps "Texts"
    // in second place, where the notice is filled by position. With raycasts off it does not block
    // taps on what lies beneath.
    AddImage(UiFill("Back", panel), nullptr, Color::Clear())->raycastTarget = false;
    GameObject* holder = UiFill("Texts", panel);
    ui::Label* result = Caption(holder, "TextResult", "", 46, {470, 100}, {0, 85});
    result->bold = true;
    auto* gradient = result->gameObject().AddComponent<ui::Gradient>();
    gradient->colorTop = Color::White();
    gradient->colorBottom = Color{0, 1, 0, 1};
    Caption(holder, "TextTitle", "", 32, {460, 46}, {0, 10}, kGold)->bold = true;
    Caption(holder, "TextBonus", "", 32, {460, 46}, {0, -36}, kGold)->bold = true;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->entryState = "Idle";
    // The controller has no transitions, so nothing inside it leaves "Idle". The run state has to
    // be started by its name.
    controller->AddState("Idle", 0);
    controller->AddState("TextEffectWinLoseRun", 0.4f)
        .tracks.push_back([](GameObject& go, float t, float length) {
            // Grows the notice from 0.6 to full size over the state's 0.4 seconds: 0.6 at the
            // start, 0.8 at 0.2 seconds, 1.0 at the end. The min keeps a late frame from
            // overshooting.
            const float s = 0.6f + 0.4f * std::min(1.0f, t / length);
            go.transform().SetLocalScale({s, s, 1});
        });
    panel->AddComponent<engine::Animator>()->controller = controller;
    panel->SetActive(false);
    return panel;
}

// Being a child of the camera, the whole screen moves with it and needs no placing when the race
// ends.
GameObject* BuildResultScreen(GameObject& mainCamera) {
    // In front of the run camera, turned to face it: the pose model stands on its origin.
    GameObject* parent = engine::CreateObject("ParentResultOnline", &mainCamera);
    parent->transform().SetLocalPosition({0, -1.45f, 4.8f});
    // After the half turn the children's negative z points away from the camera. The background at
    // -3.0 therefore lies 4.8 + 3.0 = 7.8 ahead of it, behind the pose model at 4.8.
    parent->transform().SetLocalEulerAngles({0, 180, 0});
    auto* colors = parent->AddComponent<ColorBGWinLose>();
    colors->winBackground = Color::FromRgba8(30, 120, 60);
    colors->loseBackground = Color::FromRgba8(120, 30, 36);
    colors->winGlow = Color::FromRgba8(150, 255, 160);
    colors->loseGlow = Color::FromRgba8(255, 140, 130);
    // Each call makes a new material, so the background and the glow can be coloured
    // independently. Lighting, fog and the world's curve are switched off, which keeps the colours
    // even and the shapes in place.
    auto flat = [] {
        auto m = std::make_shared<render::Material>();
        m->lit = false;
        m->fog = false;
        m->curved = false;
        m->doubleSided = true;
        return m;
    };
    // The materials must exist before the renderers are set up. Each renderer then shares its
    // material with the ColorBGWinLose component, so a colour set there shows on the mesh.
    colors->matBackground = flat();
    colors->matGlow = flat();
    auto back = engine::CreateObject("Background", parent);
    back->transform().SetLocalPosition({0, 1.2f, -3.0f});
    auto* backRenderer = back->AddComponent<render::MeshRenderer>();
    backRenderer->mesh = render::MakeMeshAsset(render::MeshData::Quad({14, 14}));
    backRenderer->material = colors->matBackground;
    auto glow = engine::CreateObject("Glow", parent);
    // 0.1 nearer to the camera than the background, so the two surfaces do not fight for the same
    // depth.
    glow->transform().SetLocalPosition({0, 1.0f, -2.9f});
    auto* glowRenderer = glow->AddComponent<render::MeshRenderer>();
    glowRenderer->mesh = render::MakeMeshAsset(render::MeshData::Cylinder(1.6f, 0.02f, 32));
    // The quarter turn about x stands the thin cylinder up so that its round face looks at the
    // camera.
    glow->transform().SetLocalEulerAngles({90, 0, 0});
    glowRenderer->material = colors->matGlow;
    parent->SetActive(false);
    return parent;
}

// Unlike the other dialogs this one has no backdrop, card or opening animation: just the button on
// a full-screen root, which leaves the view behind it uncovered.
GameObject* BuildResultDialog(GameObject* canvas) {
    GameObject* root = UiFill("ResultOnlineBox", canvas);
    auto* result = root->AddComponent<MessageResultOnline>();
    ui::Label* caption = nullptr;
    ui::Button* okay = Button(root, "ButtonOkayClick", {220, 70}, {0, -300}, kGreen,
                              Call(result, &MessageResultOnline::ButtonOkayClick),
                              AllLanguages::playBonusButton[Modules::indexLanguage], 30);
    // Button returns the button and not its label, so the label is fetched by the child name
    // "Text". The result is used without a check, so that name must not change.
    caption = okay->gameObject().FindChild("Text")->GetComponent<ui::Label>();
    result->textButOkay = caption;
    root->SetActive(false);
    return root;
}

// ---- The live view ----

GameObject* BuildCarrier(const char* name) {
    // Makes a template and not an object in the scene. BuildRace calls this twice, giving the
    // server side and the client side a template each.
    GameObject* carrier = engine::World::Current().CreateTemplate(name);
    carrier->AddComponent<SendViewEnemyNew>();
    return carrier;
}

}  // namespace

// Anchored to the upper left corner of the run interface. With a width of 150 and its centre at x
// 85, the panel starts 10 from the left edge.
GameObject* BuildRaceBanner(GameObject* run) {
    GameObject* panel = UiObject("PanelViewEnemy", run, {150, 236}, {85, -230}, {0, 1});
    AddImage(panel, RoundedPanel(), Color::FromRgba8(14, 20, 44, 220));
    auto* banner = panel->AddComponent<RunEffectViewEnemy>();
    // The live view: 60 x 80 frames shown at twice their size.
    GameObject* live = UiObject("ImageCheck", panel, {120, 160}, {0, 22});
    // Starts without a sprite. BuildRace later finds this object by the name "ImageCheck" and
    // hands its image to the network object, which supplies the picture.
    ui::Image* liveImage = AddImage(live, nullptr, Color::White());
    liveImage->raycastTarget = false;
    banner->imageCheck = liveImage;
    GameObject* waiting = UiObject("ImageLoading", panel, {120, 160}, {0, 22});
    AddImage(waiting, nullptr, Color::FromRgba8(40, 50, 90));
    Caption(waiting, "Text", "...", 40, {120, 60}, {0, 0}, kText);
    // The cover has the same box as the live view and lies over it. The component on it is given
    // the live image, so it can tell from that when the cover is no longer needed.
    waiting->AddComponent<AutoDisableMe>()->imageCheck = liveImage;
    banner->imageLoading = waiting;
    banner->avatarEnemy = Avatar(panel, "AvatarEnemy", {0, -88}, 44);
    // The animation tracks below look this label up by the name "TextMessage".
    ui::Label* message = Caption(panel, "TextMessage", "", 34, {150, 110}, {0, 22});
    message->bold = true;
    banner->textMessage = message;
    banner->colorWin = Color{0, 1, 0, 1};
    banner->colorLose = Color{1, 0, 0, 1};

    // Closed: the live view. Win and lose: the result over it, then the result screen. Notice:
    // the lost link, then the panel goes.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->entryState = "Closed";
    // Makes a track that sets both the label's visibility and its scale, so each state puts the
    // label fully right whatever state came before. The scale swings once per state: in a state of
    // 2.5 seconds it is 1.15 at 0.625, 1 at 1.25, 0.85 at 1.875 and 1 again at the end.
    auto showText = [](bool shown) {
        return [shown](GameObject& go, float t, float length) {
            if (GameObject* text = go.FindChild("TextMessage")) {
                text->SetActive(shown);
                const float s = shown ? 1.0f + 0.15f * std::sin(t / std::max(length, 0.01f) * 6.283f) : 1.0f;
                text->transform().SetLocalScale({s, s, 1});
            }
        };
    };
    controller->AddState("Closed", 0).tracks.push_back(showText(false));
    for (const char* state : {"Win", "Lose"}) {
        // The state is filled in before the next AddState call, so the reference is not used after
        // another state has been added.
        engine::AnimatorState& s = controller->AddState(state, 2.5f);
        s.tracks.push_back(showText(true));
        // Raised 0.05 seconds before the state's end, so that it falls inside the state. The
        // handler is found by its name.
        s.events.push_back({2.45f, "HideEffect", {}});
    }
    engine::AnimatorState& notice = controller->AddState("Notice", 2.0f);
    notice.tracks.push_back(showText(true));
    notice.events.push_back({1.95f, "HideNotice", {}});
    // None of the four transitions names a source state, so each trigger depends only on where it
    // leads. A result or a lost link can therefore replace what is showing.
    controller->AddTransition("", "TriWin", "Win");
    controller->AddTransition("", "TriLose", "Lose");
    controller->AddTransition("", "TriNotice", "Notice");
    controller->AddTransition("", "TriClose", "Closed");
    auto* animator = panel->AddComponent<engine::Animator>();
    animator->controller = controller;
    banner->myAni = animator;
    banner->audioEffect = GameResources::Get().Clip("audioShowMessage");
    panel->SetActive(false);
    return panel;
}

// The order matters: the browser takes the lobby, and the find-opponent dialog is linked to the
// browser. The banner may be null, in which case only the live picture is left unconnected.
RaceParts BuildRace(GameObject* dialogs, GameObject* pageRoot, GameObject& mainCamera, GameObject* banner) {
    RaceParts out;
    GameObject* openBrowser = nullptr;
    out.roomBox = BuildRoomLobby(dialogs);
    out.networkBox = BuildRoomBrowser(dialogs, out.roomBox);
    out.findOpponentsBox = BuildFindOpponent(dialogs, openBrowser);
    auto* find = out.findOpponentsBox->GetComponent<MessageFindOpponent>();
    find->networkBox = out.networkBox;
    // Completes the ROOMS button that BuildFindOpponent returned with an empty handler.
    openBrowser->GetComponent<ui::Button>()->onClick = Call(find, &MessageFindOpponent::ButtonRoomsClick);
    out.resultOnlineBox = BuildResultDialog(dialogs);
    out.panelTextEffectWinLose = BuildWinLoseNotice(pageRoot);
    out.parentResultOnline = BuildResultScreen(mainCamera);

    GameObject* manager = engine::CreateObject("NetworkMagnager", dialogs);
    auto* network = manager->AddComponent<NetworkMagnager>();
    // The race's counters and the two-player list go to the score server through the game's
    // one request helper.
    manager->AddComponent<RaceScoresOnline>();
    network->messageFindBox = out.findOpponentsBox;
    network->messageRoomBox = out.roomBox;
    // The templates are held by the network object alone and are not part of the returned
    // RaceParts.
    network->tranSyncServer = BuildCarrier("PreSyncServer");
    network->tranSyncClient = BuildCarrier("PreSyncClient");
    if (GameObject* live = banner ? banner->FindChild("ImageCheck") : nullptr)
        network->imageShowLive = live->GetComponent<ui::Image>();
    // The player's own view for the opponent: the run camera's picture, drawn small.
    GameObject* render = engine::CreateObject("CameraRender", &mainCamera);
    // The new object gets no position of its own, so it stays at the run camera's place and looks
    // the same way.
    auto* camera = render->AddComponent<render::SceneCamera>();
    // The settings are copied once, here. A later change to the run camera's field of view,
    // colour, layers or fog does not reach this camera.
    if (auto* main = mainCamera.GetComponent<render::SceneCamera>()) {
        camera->fieldOfView = main->fieldOfView;
        camera->clearColor = main->clearColor;
        camera->layerMask = main->layerMask;
        camera->fog = main->fog;
    }
    camera->depth = -10;
    // Starts switched off, so no second view is drawn until the network object, which receives it
    // next, turns it on.
    render->SetActive(false);
    network->cameraRender = render;
    out.networkManager = manager;
    return out;
}

}  // namespace content
