/*
 * Builds the share and invite dialogs, the social network's controller object and the whole
 * leaderboard page. Small helpers make fonted labels, buttons, list templates and notices; the two
 * public builders place them and store the results in the fields of the component that will drive
 * them. On the leaderboard that component is PageAchievement, which is created before the
 * interface because each later block writes into it or binds a click to it. Four boards share one
 * place on that page, so visibility decides which is seen. The builders set the starting state:
 * dialog captions empty, the country board open, the page itself hidden.
 */
#include "content/OnlineContent.h"

#include "content/ComingSoonLayout.h"
#include "content/GameResources.h"
#include "content/Pictures.h"
#include "content/UiBuild.h"
#include "core/Modules.h"
#include "core/TextLoading.h"
#include "online/PageAchievement.h"
#include "platform/engine/World.h"
#include "platform/render/SceneComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "shop/EffectUpScore.h"
#include "social/FacebookController.h"
#include "social/MessageInviteFB.h"
#include "social/MessageShareFB.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {
const Color kBlue = Color::FromRgba8(30, 105, 200);
const Color kSocial = Color::FromRgba8(59, 89, 152);
const Color kSky = Color::FromRgba8(58, 96, 176);
const Color kPanel = Color::FromRgba8(16, 24, 52, 225);
const Color kBoard = Color::FromRgba8(250, 250, 252);
const Color kInk = Color::FromRgba8(255, 255, 255);
const Color kDark = Color::FromRgba8(30, 34, 48);
const Color kGold = Color::FromRgba8(255, 196, 40);
const Color kGreen = Color::FromRgba8(28, 122, 56);
const Color kOrange = Color::FromRgba8(180, 85, 10);

// The font is looked up again for each label rather than kept, so labels get the language font
// that is current when they are built.
const text::Font* Font() {
    return GameResources::Get().LanguageFont();
}

ui::Label* Text(GameObject* parent, std::string_view name, int size, Vec2 box, Vec2 at, Color color = kInk,
                Vec2 anchor = {0.5f, 0.5f}, ui::TextAnchor align = ui::TextAnchor::middleCenter) {
    // The text starts empty; callers keep the returned pointer where the wording is to be set
    // later.
    ui::Label* label = AddLabel(UiObject(name, parent, box, at, anchor), "", size, color, align);
    label->font = Font();
    return label;
}

ui::Button* Button(GameObject* parent, std::string_view name, Vec2 size, Vec2 at, Color color,
                   Vec2 anchor = {0.5f, 0.5f}) {
    GameObject* go = UiObject(name, parent, size, at, anchor);
    ui::Image* back = AddImage(go, RoundedPanel(), color);
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = back;
    return button;
}

// Adds the caption that Button leaves out, filling the button with a margin of 4. It is separate
// so that a caller can choose the size and colour, or use a plain label for a fixed sign.
ui::Label* ButtonText(ui::Button* button, int size, Color color = kInk) {
    ui::Label* label = AddLabel(UiFill("Text", &button->gameObject(), 4), "", size, color);
    label->font = Font();
    label->bold = true;
    return label;
}

// The list template of a server board: a scrolling panel whose "Content" column holds the row
// template "Item" with its "Index", "Avatar", "Name" and "Score".
GameObject* ListTemplate(std::string_view name, Vec2 size) {
    GameObject* list = engine::World::Current().CreateTemplate(name);
    // A template is created outside any canvas and not through UiObject, so its rectangle has to
    // be added by hand before it can be sized.
    auto* rect = list->AddComponent<ui::RectTransform>();
    rect->sizeDelta = size;
    AddImage(list, nullptr, Color::Clear());
    list->AddComponent<ui::RectMask>();
    GameObject* content = UiObject("Content", list, {size.x, size.y}, {0, 0}, {0.5f, 1});
    // With both anchor and pivot at the top, the column grows downwards as rows are added and the
    // first row stays at the top edge. A centred pivot would make it grow both ways.
    ui::GetRect(*content)->pivot = {0.5f, 1};
    auto* column = content->AddComponent<ui::LayoutGroup>();
    column->kind = ui::LayoutKind::vertical;
    // The column's height follows its rows, which gives the scroll its range. A row of 54 with a
    // spacing of 2 takes 56, so a list 350 high shows a little over six rows at once.
    column->fitContent = true;
    column->spacing = 2;
    auto* scroll = list->AddComponent<ui::ScrollRect>();
    scroll->content = content;

    // No position is given because the layout group places the rows. The names of the row and its
    // four children are how they can be looked up in a copy, so they should change only together
    // with the code that reads them.
    GameObject* item = UiObject("Item", content, {size.x - 8, 54});
    AddImage(item, RoundedPanel(), Color::White());
    Text(item, "Index", 24, {46, 50}, {28, 0}, kDark, {0, 0.5f})->bold = true;
    GameObject* avatar = UiObject("Avatar", item, {44, 44}, {80, 0}, {0, 0.5f});
    // The shared placeholder picture is used when it is there at build time; otherwise one is
    // made, so the avatar does not start without a picture.
    AddImage(avatar, Modules::iconAvatarNull ? Modules::iconAvatarNull : MakeAvatarNull());
    // The centre is derived so that the left edge stays at 110, just past the avatar, for any list
    // width. For a width of 456 the name is 206 wide and centred at 213, covering 110 to 316; the
    // score box begins at 318 in the 448-wide row.
    Text(item, "Name", 22, {size.x - 250, 50}, {110 + (size.x - 250) / 2, 0}, kDark, {0, 0.5f},
         ui::TextAnchor::middleLeft);
    Text(item, "Score", 22, {120, 50}, {-70, 0}, kDark, {1, 0.5f}, ui::TextAnchor::middleRight)->bold = true;
    return list;
}

// A loading notice with its dots, and the no-network notice beside it (hidden).
std::pair<GameObject*, GameObject*> Notices(GameObject* board, ui::Label*& loadingText,
                                            ui::Label*& noNetworkText, std::string_view letter) {
    // The letter keeps the object names of the boards apart, for example "PanelLoadingB". The
    // labels go out through the reference parameters, which are overwritten on each call, so a
    // caller has to store them before calling again.
    GameObject* loading =
        UiObject(std::string("PanelLoading") + std::string(letter), board, {420, 60}, {0, -20});
    loadingText = Text(loading, "TextLoading", 26, {420, 60}, {0, 0}, kDark);
    loading->AddComponent<TextLoading>()->textLoading = loadingText;
    GameObject* none =
        UiObject(std::string("PanelNoNetwork") + std::string(letter), board, {420, 90}, {0, -20});
    noNetworkText = Text(none, "TextNoNetwork", 24, {420, 90}, {0, 0}, kDark);
    noNetworkText->wrap = true;
    // Only the no-network notice is hidden: both notices lie in the same place, and a board
    // therefore starts out showing that it is loading.
    none->SetActive(false);
    return {loading, none};
}

// The share or invite dialog: the shared dialog layout with the offer's note and its action
// button beside the close button.
template <class Dialog>
engine::GameObject* SocialDialog(engine::GameObject* canvas, std::string_view name, std::string_view action,
                                 void (Dialog::*click)()) {
    // Dialog has to offer ButtonCloseClick and the three text fields filled at the end; the click
    // to run for the action is passed in, since its name differs between the two classes.
    const ComingSoonDialogLayout layout = ComingSoonDialog(canvas, name, kSocial);
    auto* dialog = layout.box->AddComponent<Dialog>();
    layout.closeButton->onClick = CallOn(dialog, &Dialog::ButtonCloseClick);
    // The children are found by the names the shared layout gives them. A missing "Note" is
    // tolerated and leaves textNote null, but "Panel" has to exist: the action button is placed in
    // it and is later looked up through it.
    engine::GameObject* panel = layout.box->FindChild("Panel");
    engine::GameObject* note = panel ? panel->FindChild("Note") : nullptr;
    if (ui::Label* label = note ? note->GetComponent<ui::Label>() : nullptr) label->fontSize = 22;
    // The close button moves left to make room for the action.
    layout.closeButton->gameObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition({-100, 50});
    // The button object is named after the action, and BuildOnlineDialogs finds it again by the
    // same string, so the two have to be renamed together. At x 100 it mirrors the close button at
    // -100.
    engine::GameObject* go = UiObject(action, panel, {180, 60}, {100, 50}, {0.5f, 0});
    ui::Image* back = AddImage(go, RoundedPanel(), kSocial);
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = back;
    button->onClick = CallOn(dialog, click);
    ui::Label* caption = AddLabel(UiFill("Text", go, 6), "", 26);
    caption->bold = true;
    dialog->textTitle = engine::Ref<ui::Label>(layout.title);
    dialog->textNote = engine::Ref<ui::Label>(note ? note->GetComponent<ui::Label>() : nullptr);
    dialog->textButton = engine::Ref<ui::Label>(caption);
    return layout.box;
}

// The friends list the social network fills: "Content" with the row template "Item".
engine::GameObject* FriendListTemplate() {
    // Unlike ListTemplate, this one has no mask, scroll or layout group, so nothing here arranges
    // copied rows or clips them. Positions inside the row are measured from its centre, not from
    // its edges.
    engine::GameObject* panel = engine::World::Current().CreateTemplate("PanelListFriend");
    panel->AddComponent<ui::RectTransform>()->sizeDelta = {440, 600};
    engine::GameObject* content = UiObject("Content", panel, {440, 600});
    engine::GameObject* item = UiObject("Item", content, {440, 70});
    AddImage(item, nullptr, Color::FromRgba8(255, 255, 255));
    AddImage(UiObject("Avatar", item, {56, 56}, {-170, 0}), MakeAvatarNull());
    AddLabel(UiObject("Index", item, {40, 60}, {-210, 0}), "", 22, Color::FromRgba8(30, 30, 30));
    AddLabel(UiObject("Name", item, {200, 60}, {-20, 0}), "", 24, Color::FromRgba8(30, 30, 30));
    AddLabel(UiObject("Score", item, {120, 60}, {160, 0}), "", 24, Color::FromRgba8(30, 30, 30));
    return panel;
}
}  // namespace

OnlineDialogs BuildOnlineDialogs(engine::GameObject* canvas) {
    OnlineDialogs out;
    // The dialog class is the template argument and its action method is passed as a pointer; the
    // string names the button object.
    out.shareFBBox = SocialDialog<MessageShareFB>(canvas, "ShareFBBox", "ButtonShareClick",
                                                  &MessageShareFB::ButtonShareClick);
    out.inviteFBBox = SocialDialog<MessageInviteFB>(canvas, "InviteFBBox", "ButtonInviteClick",
                                                    &MessageInviteFB::ButtonInviteClick);
    // The dialogs keep the action button as a whole object besides its caption, so it can be shown
    // or hidden. This is done here because the field's name differs between the two classes, which
    // the shared template cannot express.
    if (auto* share = out.shareFBBox->GetComponent<MessageShareFB>())
        share->buttonShare = engine::Ref<engine::GameObject>(
            out.shareFBBox->FindChild("Panel")->FindChild("ButtonShareClick"));
    if (auto* invite = out.inviteFBBox->GetComponent<MessageInviteFB>())
        invite->buttonInvite = engine::Ref<engine::GameObject>(
            out.inviteFBBox->FindChild("Panel")->FindChild("ButtonInviteClick"));
    // A root of its own: it is kept across scene loads, and only a root can be.
    out.facebookController = engine::CreateObject("FacebookController");
    auto* facebook = out.facebookController->AddComponent<FacebookController>();
    // The controller gets the template itself, which belongs to no canvas.
    facebook->panelListFriend = engine::Ref<engine::GameObject>(FriendListTemplate());
    return out;
}

// Builds the page under a canvas root of its own and returns that root hidden. The camera and the
// PageAchievement on it are children of the root, so switching the root on or off takes the view,
// the logic and the interface together.
engine::GameObject* BuildLeaderboardPage() {
    GameObject* root = UiCanvas("ContainAchievement", 1);

    // The character stands at the upper right, beside the scores.
    GameObject* camera = engine::CreateObject("MainCamera", root);
    camera->tag = "MainCamera";
    camera->transform().SetLocalPosition({0, 0, -6});
    auto* view = camera->AddComponent<render::SceneCamera>();
    view->fieldOfView = 50;
    view->clearColor = kSky;
    auto* page = camera->AddComponent<PageAchievement>();
    page->pageRoot = root;
    page->pointShowHero = {1.0f, 0.8f, 0};
    page->scaleShowHero = {0.6f, 0.6f, 0.6f};
    // The A and B colours go in pairs so that the text stays readable in both: dark on white, then
    // white on green. The offer button below is built in the A pair, white with dark text.
    page->colorBlinkCoinA = Color::White();
    page->colorBlinkCoinB = kGreen;
    page->colorBlinkTextA = kDark;
    page->colorBlinkTextB = kInk;

    // Totals along the top.
    GameObject* top = UiObject("TopBar", root, {480, 56}, {0, -28}, {0.5f, 1});
    AddImage(top, nullptr, kPanel);
    // The key counter is anchored to the bar's left edge and the coin counter to its right edge,
    // so each keeps its distance from its own side if the bar's width changes.
    AddImage(UiObject("IconKey", top, {30, 30}, {28, 0}, {0, 0.5f}), Disc(), kOrange);
    page->textKey =
        Text(top, "TextKey", 26, {150, 44}, {125, 0}, kInk, {0, 0.5f}, ui::TextAnchor::middleLeft);
    AddImage(UiObject("IconCoin", top, {30, 30}, {-170, 0}, {1, 0.5f}), Disc(), kGold);
    page->textCoin =
        Text(top, "TextCoin", 26, {150, 44}, {-75, 0}, kInk, {1, 0.5f}, ui::TextAnchor::middleLeft);

    // The score and coins of the last run (or the best and the totals), the coin offer.
    GameObject* scores = UiObject("PanelScore", root, {290, 200}, {160, -162}, {0, 1});
    AddImage(scores, RoundedPanel(), kPanel);
    page->textScore = Text(scores, "TextScore", 24, {270, 34}, {0, 72}, kGold);
    page->textScore->bold = true;
    page->textHighScore = Text(scores, "TextHighScore", 46, {270, 56}, {0, 28});
    page->textHighScore->bold = true;
    // The effect sits on the same object as the label it belongs to; the coin figure below gets
    // one of its own.
    page->textHighScore->gameObject().AddComponent<EffectUpScore>();
    AddImage(UiObject("IconCoin", scores, {26, 26}, {-60, -18}), Disc(), kGold);
    page->textHighCoin = Text(scores, "TextHighCoin", 30, {150, 40}, {20, -18}, kInk);
    page->textHighCoin->gameObject().AddComponent<EffectUpScore>();
    ui::Button* offer = Button(scores, "DoubleCoins", {250, 46}, {0, -68}, Color::White());
    page->doubleCoin = offer;
    page->textDoubleCoin = ButtonText(offer, 22, kDark);
    // The offer's wording is set later and may be long, so it may break into lines within the
    // 250-wide button.
    page->textDoubleCoin->wrap = true;
    offer->onClick = CallOn(page, &PageAchievement::DoubleCoins);

    // The board tabs.
    GameObject* tabs = UiObject("Tabs", root, {472, 56}, {0, -290}, {0.5f, 1});
    // Makes one tab, binds its click and returns the caption for the page to keep. Tabs are 114
    // wide with centres 118 apart, which leaves gaps of 4: four tabs take 468 of the 472 units.
    const auto tab = [&](std::string_view name, float x, Color color, void (PageAchievement::*click)()) {
        ui::Button* b = Button(tabs, name, {114, 56}, {x, 0}, color);
        b->onClick = CallOn(page, click);
        ui::Label* label = ButtonText(b, 15);
        label->wrap = true;
        label->lineSpacing = 0.9f;  // two lines of a long caption (Arabic, German) fit the tab
        return label;
    };
    page->textTopFriendA =
        tab("ButtonTopFacebookClick", -177, kSocial, &PageAchievement::ButtonTopFacebookClick);
    page->textTopCountryA = tab("ButtonTopCountryClick", -59, kBlue, &PageAchievement::ButtonTopCountryClick);
    page->textTopWorldA = tab("ButtonTopWorldClick", 59, kGreen, &PageAchievement::ButtonTopWorldClick);
    page->textTopMultiplayerA =
        tab("ButtonTopMultiplayerClick", 177, kOrange, &PageAchievement::ButtonTopMultiplayerClick);

    // The boards: one shown at a time, the country board first.
    const Vec2 boardSize{464, 404};
    const Vec2 listSize{456, 350};
    // The heading is taken by reference to the page's own field, so the call fills it directly.
    // The fields ending in B are these headings, while those ending in A are the tab captions.
    const auto board = [&](std::string_view name, Color accent, engine::Ref<ui::Label>& heading) {
        GameObject* b = UiObject(name, root, boardSize, {0, -522}, {0.5f, 1});
        AddImage(b, RoundedPanel(), kBoard);
        GameObject* band = UiObject("Heading", b, {boardSize.x, 40}, {0, -20}, {0.5f, 1});
        AddImage(band, RoundedPanel(), accent);
        heading = Text(band, "TextHeading", 22, {boardSize.x - 20, 36}, {0, 0});
        heading->bold = true;
        // Each board starts hidden since they all cover the same area; the one to open first is
        // switched on after all four exist.
        b->SetActive(false);
        return b;
    };
    page->parentListFriend = board("BoardFriend", kSocial, page->textTopFriendB);
    page->parentListCountry = board("BoardCountry", kBlue, page->textTopCountryB);
    page->parentListWorld = board("BoardWorld", kGreen, page->textTopWorldB);
    page->parentListMultiplayer = board("BoardMultiplayer", kOrange, page->textTopMultiplayerB);
    page->parentListCountry->SetActive(true);
    // A list 350 high centred 22 below the board's middle spans 153 down to -197. The heading's
    // lower edge is at 162 and the board's bottom at -202, so the list fits between them.
    const engine::Vec3 listPoint{0, -22, 0};
    page->pointListFriend = listPoint;
    page->pointListCountry = listPoint;
    page->pointListWorld = listPoint;
    page->pointListMultiplayer = listPoint;
    // Each board has its own template object, although all four are built alike, so changing one
    // leaves the others as they are.
    page->listTempCountry = ListTemplate("ListTopCountry", listSize);
    page->listTempWorld = ListTemplate("ListTopWorld", listSize);
    page->listTempMultiplayer = ListTemplate("ListTopMultiplayer", listSize);
    page->listTempFriend = ListTemplate("ListTopFriend", listSize);

    ui::Label* loading = nullptr;
    ui::Label* none = nullptr;
    // The letters do not follow the order of the tabs: A is friends, B world, C country and D
    // multiplayer. The two local pointers are reused for the next board, so they are stored before
    // the next call.
    auto [loadingB, noneB] = Notices(page->parentListWorld.get(), loading, none, "B");
    page->panelLoadingB = loadingB;
    page->panelNoNetworkB = noneB;
    page->textLoadingB = loading;
    // The no-network labels go in the order world, country, multiplayer, which is the order of the
    // letters and not of the tabs. The friends board adds none.
    page->textNoNetwork.push_back(none);
    auto [loadingC, noneC] = Notices(page->parentListCountry.get(), loading, none, "C");
    page->panelLoadingC = loadingC;
    page->panelNoNetworkC = noneC;
    page->textLoadingC = loading;
    page->textNoNetwork.push_back(none);
    auto [loadingD, noneD] = Notices(page->parentListMultiplayer.get(), loading, none, "D");
    page->panelLoadingD = loadingD;
    page->panelNoNetworkD = noneD;
    page->textLoadingD = loading;
    page->textNoNetwork.push_back(none);

    // The friends board: the player's own line, the log-in notice and the friends' loading.
    GameObject* friends = page->parentListFriend.get();
    // The line covers 43 to 97 below the board's top, just clear of the heading's 40. Its columns
    // repeat those of a list row, so the player's own entry lines up with the entries of others.
    GameObject* own = UiObject("PanelMyScore", friends, {boardSize.x - 8, 54}, {0, -70}, {0.5f, 1});
    AddImage(own, RoundedPanel(), Color::FromRgba8(255, 236, 170));
    page->fbIndex = Text(own, "Index", 24, {46, 50}, {28, 0}, kDark, {0, 0.5f});
    GameObject* myAvatar = UiObject("Avatar", own, {44, 44}, {80, 0}, {0, 0.5f});
    // The page keeps the image itself, so the placeholder can be replaced by the player's picture.
    page->fbAvatar = AddImage(myAvatar, Modules::iconAvatarNull ? Modules::iconAvatarNull : MakeAvatarNull());
    page->fbName = Text(own, "Name", 22, {200, 50}, {210, 0}, kDark, {0, 0.5f}, ui::TextAnchor::middleLeft);
    page->fbScore =
        Text(own, "Score", 22, {120, 50}, {-70, 0}, kDark, {1, 0.5f}, ui::TextAnchor::middleRight);
    GameObject* login = UiObject("PanelFBLogin", friends, {440, 250}, {0, -20});
    page->panelFBLogin = login;
    // The note, button and code are stacked in the 250-high panel: 95 to 5, -8 to -72, and -75 to
    // -125, which is the panel's lower edge. A taller code label would run out of it.
    page->textNoteBonus = Text(login, "TextNoteBonus", 24, {420, 90}, {0, 50}, kDark);
    page->textNoteBonus->wrap = true;
    ui::Button* loginButton = Button(login, "ButtonLoginFacebook", {300, 64}, {0, -40}, kSocial);
    page->textLoginFB = ButtonText(loginButton, 24);
    page->textLoginFB->wrap = true;
    loginButton->onClick = CallOn(page, &PageAchievement::ButtonLoginFacebook);
    page->textLoginCode = Text(login, "TextLoginCode", 20, {420, 50}, {0, -100}, kDark);
    page->textLoginCode->wrap = true;
    // The code line starts hidden, so the panel opens with just the note and the button.
    page->textLoginCode->gameObject().SetActive(false);
    // Built by hand because Notices would add a no-network label too. It starts hidden, unlike the
    // loading notices of the other boards, since here the log-in panel is what shows first.
    GameObject* loadingA = UiObject("PanelLoadingA", friends, {420, 60}, {0, -20});
    page->textLoadingA = Text(loadingA, "TextLoading", 26, {420, 60}, {0, 0}, kDark);
    loadingA->AddComponent<TextLoading>()->textLoading = page->textLoadingA;
    loadingA->SetActive(false);
    page->panelLoadingA = loadingA;

    // The way on: home, play, shop.
    GameObject* bottom = UiObject("BottomBar", root, {480, 84}, {0, 46}, {0.5f, 0});
    ui::Button* home = Button(bottom, "ButtonGoHomeClick", {110, 64}, {-170, 0}, kBlue);
    // The sign needs no translation, so the page keeps no reference to this label and it is made
    // without the language font.
    AddLabel(UiFill("Text", &home->gameObject(), 4), "<", 38, kInk)->bold = true;
    home->onClick = CallOn(page, &PageAchievement::ButtonGoHomeClick);
    ui::Button* play = Button(bottom, "ButtonPlayClick", {200, 70}, {0, 0}, kGreen);
    // This caption is kept by the page because its wording is set later, unlike the fixed signs on
    // either side.
    page->textPlay = ButtonText(play, 30);
    play->onClick = CallOn(page, &PageAchievement::ButtonPlayClick);
    ui::Button* shop = Button(bottom, "ButtonShopClick", {110, 64}, {170, 0}, kOrange);
    ui::Label* shopText = ButtonText(shop, 20);
    // The fixed sign replaces the empty text, and the size of 20 given above gives way to 34 on
    // the next line.
    shopText->text = std::string(1, '$');
    shopText->fontSize = 34;
    shop->onClick = CallOn(page, &PageAchievement::ButtonShopClick);

    // The root is switched off only after everything is built and bound, so whoever shows the page
    // finds it complete.
    root->SetActive(false);
    return root;
}

}  // namespace content
