// The shop, the character page and the mystery-box page laid out on the 480 x 800 canvas.
//
//   shared     counters, buttons and labels of the three pages
//   shop       the buy-items tab (four rows) and the upgrades tab (six rows that open when held)
//   cast       the preview, the card, the buy-or-choose button and the two lists
//   box        the box, its glow and burst, the five rewards
#include "content/ShopPages.h"

#include <algorithm>
#include <array>
#include <string>

#include "content/GameResources.h"
#include "content/Painter.h"
#include "content/Pictures.h"
#include "content/UiBuild.h"
#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/render/SceneComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogAnimations.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "shop/ButtonBuyItem.h"
#include "shop/ButtonDownItem.h"
#include "shop/ButtonUpgradesItem.h"
#include "shop/BuyItemController.h"
#include "shop/Catalogue.h"
#include "shop/ChangeImageClick.h"
#include "shop/EffectUpScore.h"
#include "shop/ItemBonusInformation.h"
#include "shop/PageConstructHero.h"
#include "shop/PageOpenMysteryBox.h"
#include "shop/PageShopItems.h"
#include "shop/UpgradesController.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;

namespace {

const Color kBack = Color::FromRgba8(22, 30, 58);
const Color kBand = Color::FromRgba8(14, 22, 48);
const Color kRow = Color::FromRgba8(34, 46, 86);
const Color kInk = Color::FromRgba8(255, 255, 255);
const Color kNote = Color::FromRgba8(200, 210, 240);
const Color kGold = Color::FromRgba8(255, 210, 60);
const Color kGreen = Color::FromRgba8(28, 122, 56);
const Color kOrange = Color::FromRgba8(180, 85, 10);
const Color kBlue = Color::FromRgba8(30, 105, 200);
const Color kGrey = Color::FromRgba8(80, 88, 116);
const Color kRed = Color::FromRgba8(190, 40, 40);

// Anchors as fractions of the parent, with y growing upwards: from kTop a negative y moves down
// into the parent, from kBottom a positive one moves up, and from kRight a negative x moves left.
constexpr Vec2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f}, kLeft{0, 0.5f}, kRight{1, 0.5f};

// The font is looked up afresh for each label, so it is the one for the language in force when the
// pages are built. `b` is passed through unchanged; the cards and the reward note ask for true.
const text::Font* Font(bool b = false) {
    return GameResources::Get().LanguageFont(b);
}

// The label starts empty, and `name` is only the object's name. `at` is the offset of the box's
// centre from the anchor.
ui::Label* Text(GameObject* parent, std::string_view name, Vec2 box, Vec2 at, int size, Vec2 anchor = kCentre,
                Color color = kInk, ui::TextAnchor align = ui::TextAnchor::middleCenter) {
    ui::Label* label = AddLabel(UiObject(name, parent, box, at, anchor), "", size, color, align);
    label->font = Font();
    return label;
}

// The handler's type is a template parameter, so lambdas and std::function both move straight in.
// Without `caption` no label is made, which suits the home and rank buttons, as they show a
// picture instead.
template <class F>
GameObject* Button(GameObject* parent, std::string_view name, Vec2 size, Vec2 at, Vec2 anchor, Color color,
                   F onClick, ui::Label** caption = nullptr, int fontSize = 24) {
    GameObject* go = UiObject(name, parent, size, at, anchor);
    ui::Image* back = AddImage(go, RoundedPanel(), color);
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = back;
    button->onClick = std::move(onClick);
    if (caption) {
        *caption = AddLabel(UiFill("Text", go, 6), "", fontSize, kInk);
        (*caption)->bold = true;
        (*caption)->font = Font();
    }
    return go;
}

// Turns a method without arguments into a click handler. The Ref is tested at the click, so a
// handler that outlives its behaviour does nothing. Methods that take an argument need their own
// lambda, as the two tabs of the character page do.
template <class T>
auto Call(T* behaviour, void (T::*method)()) {
    return [ref = Ref<T>(behaviour), method] {
        if (T* b = ref.get()) (b->*method)();
    };
}

ui::SpritePtr CoinPicture() {
    Painter p(48, 48);
    p.FillCircle(24, 24, 22, Color::FromRgba8(200, 140, 20));
    p.FillCircle(24, 24, 18, kGold);
    p.FillRect(21, 13, 6, 22, Color::FromRgba8(200, 140, 20));
    return p.ToSprite("IconCoin");
}

// The shaft starts at x 26 while the ring reaches 16 + 12 = 28, so they overlap by 2 and no gap
// shows between them. The tooth hangs from the shaft's lower edge at 27, since y grows downwards
// in these pictures.
ui::SpritePtr KeyPicture() {
    Painter p(48, 48);
    p.FillRing(16, 24, 12, 6, Color::FromRgba8(120, 200, 255));
    p.FillRect(26, 21, 20, 6, Color::FromRgba8(120, 200, 255));
    p.FillRect(38, 27, 5, 8, Color::FromRgba8(120, 200, 255));
    return p.ToSprite("IconKey");
}

ui::SpritePtr TrophyPicture() {
    Painter p(48, 48);
    p.FillStar(24, 24, 22, 10, 5, 0, kGold);
    return p.ToSprite("IconBest");
}

// Painted from back to front. The lid ends at 24 + 34 = 58, below the body's top at 50, and the
// band from 52 to 60 covers the overlap. The upright strap runs from 24 to 116, the full height of
// lid and body, with the lock and the star over it.
ui::SpritePtr ChestPicture() {
    Painter p(128, 128);
    const Color wood = Color::FromRgba8(150, 80, 200), rim = kGold;
    p.FillRoundedRect(10, 50, 108, 66, 8, wood);
    p.FillRoundedRect(10, 24, 108, 34, 14, Color::FromRgba8(180, 110, 230));
    p.FillRect(10, 52, 108, 8, rim);
    p.FillRect(56, 24, 16, 92, rim);
    p.FillCircle(64, 66, 9, Color::FromRgba8(255, 240, 170));
    p.FillStar(64, 84, 12, 5, 5, 0, Color::White());
    return p.ToSprite("MysteryBox");
}

// Eight circles share one centre, the largest first: radii fall by 7 from 62 to 13 while alpha
// rises from 0.08 to 0.22. Smaller circles therefore land on top, and the glow grows stronger
// towards the middle.
ui::SpritePtr GlowPicture() {
    Painter p(128, 128);
    for (int i = 0; i < 8; ++i)
        p.FillCircle(64, 64, 62 - i * 7.0f, Color(1, 0.9f, 0.4f, 0.08f + i * 0.02f));
    return p.ToSprite("BoxAura");
}

// The white star must come second: its radius of 40 covers the middle and leaves the yellow
// points, which reach 62, showing around it.
ui::SpritePtr BurstPicture() {
    Painter p(128, 128);
    p.FillStar(64, 64, 62, 22, 12, 0, Color(1, 0.95f, 0.6f, 0.9f));
    p.FillStar(64, 64, 40, 16, 8, 22, Color::White());
    return p.ToSprite("BoxBurst");
}

// The door has the home button's own blue, so it looks like an opening in the white house. Change
// the button's colour in TopBand and this one has to follow.
ui::SpritePtr HomePicture() {
    Painter p(64, 64);
    p.FillPolygon({{32, 6}, {60, 32}, {4, 32}}, Color::White());
    p.FillRect(12, 30, 40, 28, Color::White());
    p.FillRect(27, 40, 10, 18, kBlue);
    return p.ToSprite("IconHome");
}

// The counters of a page's top band: coins, keys and the best score, each behind its icon.
struct Counters {
    // `best` stays null on a page whose band is built without the best score, so test it before
    // use there.
    ui::Label *coin = nullptr, *key = nullptr, *best = nullptr;
};
// An empty `home` leaves the button out, and `homeName` is then unused. The labels are returned
// empty for the caller to store in its page; the band does not keep them.
Counters TopBand(GameObject* root, std::string_view homeName, std::function<void()> home,
                 bool withBest = true) {
    GameObject* band = UiObject("Band", root, {480, 100}, {0, -50}, kTop);
    AddImage(band, nullptr, kBand);
    if (home) {
        GameObject* homeButton = Button(band, homeName, {64, 64}, {44, 0}, kLeft, kBlue, std::move(home));
        AddImage(UiFill("Icon", homeButton, 14), HomePicture())->raycastTarget = false;
    }
    Counters c;
    // `x` is the icon's centre and the label follows it. For coins at 100 the icon spans 84 to 116
    // and the text 122 to 214, just where the key's icon begins, so a wider coin label would run
    // into it.
    const auto counter = [&](std::string_view name, float x, ui::SpritePtr icon) {
        AddImage(UiObject(std::string(name) + "Icon", band, {32, 32}, {x, 0}, kLeft), std::move(icon))
            ->raycastTarget = false;
        return Text(band, name, {92, 40}, {x + 68, 0}, 26, kLeft, kInk, ui::TextAnchor::middleLeft);
    };
    c.coin = counter("TextCoin", 100, CoinPicture());
    c.key = counter("TextKey", 230, KeyPicture());
    if (withBest) {
        c.best = counter("TextHighScore", 340, TrophyPicture());
        c.best->gameObject().AddComponent<EffectUpScore>();
    }
    c.coin->gameObject().AddComponent<EffectUpScore>();
    return c;
}

// The background is the first child, so whatever is added later lies over it. The root is hidden
// before its contents are made, which means that the page is never visible half built.
GameObject* PageRoot(std::string_view name) {
    GameObject* root = UiCanvas(name, 1);
    AddImage(UiFill("Background", root), nullptr, kBack);
    root->SetActive(false);
    return root;
}

// The camera object is a child of the page's root and therefore goes on and off with the page. It
// also carries the page's behaviour, so that is where to look for it.
GameObject* PageCamera(GameObject* root) {
    GameObject* camera = engine::CreateObject("MainCamera", root);
    camera->tag = "MainCamera";
    return camera;
}

// ---- shop ----

struct ShopRowLook {
    std::string_view name;  // the row's buy button is "Buy" + name
    ui::SpritePtr icon;
};

// `looks` is matched to catalogue::shopRows by position alone. The catalogue must keep the same
// order and have no more than four rows, or a row gets the wrong icon and name, or `looks` is read
// past its end.
void BuildBuyRows(GameObject* panel, PageShopItems* page, ui::Label* coin) {
    const std::array<ShopRowLook, 4> looks{{{"Hoverboard", MakePowerUpIcons()[0]},
                                            {"ChestBox", MakeRewardIcons()[0]},
                                            {"HeadStart", MakeHeadStartIcon()},
                                            {"ScoreBooster", MakeScoreBoosterIcon()}}};
    ui::Label* heading = Text(panel, "TextSingleUse", {440, 36}, {0, -24}, 24, kTop, kGold);
    heading->bold = true;
    page->textSingleUse = heading;
    for (std::size_t i = 0; i < catalogue::shopRows.size(); ++i) {
        const catalogue::ShopRow& data = catalogue::shopRows[i];
        // Row centres step by 122 for a height of 116, leaving a gap of 6. The fourth sits at -104
        // - 366 = -470 and ends at -528, inside the panel's 540; a fifth would not fit.
        GameObject* row = UiObject(std::string("Row") + std::string(looks[i].name), panel, {456, 116},
                                   {0, -104 - float(i) * 122}, kTop);
        AddImage(row, RoundedPanel(), kRow)->raycastTarget = false;
        AddImage(UiObject("Icon", row, {64, 64}, {44, 8}, kLeft), looks[i].icon)->raycastTarget = false;
        // Title, three lines of description and the stock line, which may take two lines.
        ui::Label* title =
            Text(row, "Title", {244, 28}, {206, 42}, 17, kLeft, kInk, ui::TextAnchor::middleLeft);
        title->bold = true;
        ui::Label* note =
            Text(row, "Note", {244, 46}, {206, 7}, 12, kLeft, kNote, ui::TextAnchor::middleLeft);
        note->lineSpacing = 0.9f;
        ui::Label* stock =
            Text(row, "Stock", {244, 30}, {206, -38}, 13, kLeft, kGold, ui::TextAnchor::middleLeft);
        stock->lineSpacing = 0.85f;

        GameObject* buy = nullptr;
        // Added before the button, because the click handler needs the behaviour to bind to.
        auto* buyItem = row->AddComponent<ButtonBuyItem>();
        ui::Label* caption = nullptr;
        buy = Button(row, std::string("Buy") + std::string(looks[i].name), {100, 90}, {-58, 0}, kRight,
                     kGreen, Call(buyItem, &ButtonBuyItem::ButtonClick), &caption, 20);
        // Narrows the caption to the button's upper part. The price box is centred 22 above the
        // bottom and 34 high, so it ends at 39, and the caption starts at 40.
        caption->gameObject().GetComponent<ui::RectTransform>()->Stretch(6, 40, 6, 6);
        ui::Label* cost = AddLabel(UiObject("Cost", buy, {96, 34}, {8, 22}, {0.5f, 0}), "", 20, kInk);
        cost->font = Font();
        cost->bold = true;
        AddImage(UiObject("Coin", buy, {20, 20}, {-40, 22}, {0.5f, 0}), CoinPicture())->raycastTarget = false;
        // The price is a plain number from the catalogue that needs no translation, so it can be
        // written here while the other labels stay empty.
        cost->text = std::to_string(data.price);

        buyItem->codeItem = data.codeItem;
        buyItem->price = data.price;
        buyItem->textCost = cost;
        // The stock label is shared: the buying behaviour holds it as its note and
        // BuyItemController, below, as its total. What either writes replaces the other's text.
        buyItem->textNote = stock;
        // The same coin label from the top band goes to every row, so a purchase in one can update
        // the page's single counter.
        buyItem->textCoin = coin;
        auto* total = row->AddComponent<BuyItemController>();
        total->codeItem = data.codeItem;
        total->textTotal = stock;
        // Both lists grow once per row, so entry i in each belongs to catalogue row i.
        page->listSingleItems.push_back(total);
        page->textBuy.push_back(caption);
        // Title and note are matched by item code, not by position. A code without its own case
        // ends up in the score booster's fields, so a new item needs a case here as well as labels
        // in the page.
        switch (data.codeItem) {
            case catalogue::hoverboard:
                page->textHoverboard = title, page->textHoverboardNote = note;
                break;
            case catalogue::mysteryBox:
                page->textChestBox = title, page->textChestBoxNote = note;
                break;
            case catalogue::headStart:
                page->textHeadStart = title, page->textHeadStartNote = note;
                break;
            default:
                page->textScoreBooster = title, page->textScoreBoosterNote = note;
                break;
        }
    }
}

// Row i is put together from four tables that must agree by position: the names, the icon numbers,
// catalogue::upgradeRows and the title fields at the end of the loop. Adding or moving an upgrade
// means changing all of them.
void BuildUpgradeRows(GameObject* panel, PageShopItems* page, ui::Label* coin) {
    static constexpr std::array<std::string_view, 6> kNames{"Jetpack",    "SuperSneaker", "Magnet",
                                                            "Multiplier", "Hoverbike",    "HoverboardU"};
    // The power-up icons are in the order hoverboard, sneakers, magnet, jetpack, multiplier, hoverbike.
    static constexpr std::array<int, 6> kIcon{3, 1, 2, 4, 5, 0};
    // Drawn once for all rows and picked through kIcon: row 0, Jetpack, takes icon 3, and row 5,
    // HoverboardU, takes icon 0.
    const std::vector<ui::SpritePtr> icons = MakePowerUpIcons();
    GameObject* list = UiObject("ListUpgrades", panel, {456, 500}, {0, -8}, kTop);
    // The top edge is the pivot, so the list's position of -8 sets where it begins. Six closed
    // rows need 6 * 72 + 5 * 6 = 462; with one row opened to 112 that becomes 502, still within
    // the 532 left in the panel.
    list->GetComponent<ui::RectTransform>()->pivot = {0.5f, 1};
    auto* layout = list->AddComponent<ui::LayoutGroup>();
    layout->spacing = 6;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const int code = catalogue::upgradeRows[i];
        GameObject* row = UiObject(std::string("Row") + std::string(kNames[i]), list, {456, 72});
        row->AddComponent<ui::LayoutElement>()->preferredHeight = 72;
        // Clips the row to its present height. The note spans 75 to 109 below the row's top, so it
        // is hidden at 72 and shown in full at 112. Without the mask it would be drawn over the
        // next row.
        row->AddComponent<ui::RectMask>();
        AddImage(row, RoundedPanel(), kRow)->raycastTarget = false;
        auto* controller = row->AddComponent<UpgradesController>();
        controller->codeItem = code;

        GameObject* all = UiFill("AllElements", row);
        // An unseen surface over the whole row that takes the press which opens it. It is made
        // first, so the buy button added later lies above it and gets its own taps.
        GameObject* down = UiFill("ButDown", all);
        AddImage(down, nullptr, Color::Clear());
        auto* opener = down->AddComponent<ButtonDownItem>();
        opener->listItems = list;
        // Must equal the row's size and preferred height above, and the maximum must reach past
        // the note's lower edge at 109.
        opener->minHeightItem = 72;
        opener->maxHeightItem = 112;
        opener->timeRun = 10;

        // Everything that shows is laid from the row's top, so an open row shows its note below.
        GameObject* top = UiObject("Top", all, {456, 72}, {0, -36}, kTop);
        AddImage(UiObject("Icon", top, {52, 52}, {38, 0}, kLeft), icons[std::size_t(kIcon[i])])
            ->raycastTarget = false;
        ui::Label* title =
            Text(top, "Title", {250, 30}, {199, 14}, 18, kLeft, kInk, ui::TextAnchor::middleLeft);
        title->bold = true;
        GameObject* barBack = UiObject("Bar", top, {200, 14}, {174, -14}, kLeft);
        AddImage(barBack, RoundedPanel(), Color::FromRgba8(12, 16, 34))->raycastTarget = false;
        ui::Image* bar = AddImage(UiFill("Fill", barBack, 2), nullptr, kGreen);
        bar->type = ui::ImageType::filled;
        bar->raycastTarget = false;
        // Sits at the same place as the progress bar and is made after it, so any text written
        // here appears across the bar.
        ui::Label* message =
            Text(top, "Message", {200, 26}, {174, -14}, 16, kLeft, kRed, ui::TextAnchor::middleLeft);
        // Below the row's top, seen only while the row is held open.
        ui::Label* note = Text(all, "Note", {420, 34}, {0, -92}, 15, kTop, kNote, ui::TextAnchor::middleLeft);

        // The buy button sits two levels below the row: row / AllElements / button.
        auto* buyer = Button(all, std::string("Upgrade") + std::string(kNames[i]), {116, 60}, {-64, -36},
                             {1, 1}, kGreen, std::function<void()>{});
        ui::Label* cost = AddLabel(UiObject("Cost", buyer, {80, 40}, {12, 0}), "", 20, kInk);
        cost->font = Font();
        cost->bold = true;
        AddImage(UiObject("Coin", buyer, {20, 20}, {-42, 0}), CoinPicture())->raycastTarget = false;
        auto* upgrade = buyer->AddComponent<ButtonUpgradesItem>();
        buyer->GetComponent<ui::Button>()->onClick = Call(upgrade, &ButtonUpgradesItem::ButtonClick);
        upgrade->codeItem = code;
        // Bar, price and message are given to the button's behaviour here and to the row's
        // controller below, so both work on the same three objects.
        upgrade->progressBox = bar;
        upgrade->textCost = cost;
        upgrade->textNote = message;
        upgrade->textCoin = coin;
        controller->progressBox = bar;
        controller->textCost = cost;
        controller->textNote = message;
        page->listUpgrades.push_back(controller);
        // Pointers to the page's own fields, in the order of kNames, so that the row number
        // selects which title and note to set.
        Ref<ui::Label>* titles[6][2] = {{&page->textJetpack, &page->textJetpackNote},
                                        {&page->textSuperSneaker, &page->textSuperSneakerNote},
                                        {&page->textMagnet, &page->textMagnetNote},
                                        {&page->textMultiplier, &page->textMultiplierNote},
                                        {&page->textHoverbike, &page->textHoverbikeNote},
                                        {&page->textHoverboardU, &page->textHoverboardUNote}};
        *titles[i][0] = title;
        *titles[i][1] = note;
    }
}

// The top band comes first because its coin label is passed on to both sets of rows.
GameObject* BuildShop() {
    GameObject* root = PageRoot("ContainShopItem");
    auto* page = PageCamera(root)->AddComponent<PageShopItems>();
    const Counters counters =
        TopBand(root, "ButtonGoHomeClick", Call(page, &PageShopItems::ButtonGoHomeClick));
    page->textCoin = counters.coin;
    page->textKey = counters.key;
    page->textHighScore = counters.best;

    ui::Label* tabA = nullptr;
    ui::Label* tabB = nullptr;
    Button(root, "ButtonBuyItemClick", {224, 56}, {-114, -136}, kTop, kOrange,
           Call(page, &PageShopItems::ButtonBuyItemClick), &tabA, 22);
    Button(root, "ButtonUpgradesClick", {224, 56}, {114, -136}, kTop, kBlue,
           Call(page, &PageShopItems::ButtonUpgradesClick), &tabB, 22);
    page->textBuyItemA = tabA;
    page->textUpgradeA = tabB;

    // Both panels fill the same area and are shown in turn. It runs from 170 to 710 below the top,
    // between the tabs, which end at 164, and the lower buttons, which begin at 715 on a canvas
    // 800 high.
    GameObject* buy = UiObject("PanelBuyItem", root, {480, 540}, {0, -440}, kTop);
    GameObject* upgrades = UiObject("PanelUpgrades", root, {480, 540}, {0, -440}, kTop);
    page->panelBuyItem = buy;
    page->panelUpgrades = upgrades;
    BuildBuyRows(buy, page, counters.coin);
    BuildUpgradeRows(upgrades, page, counters.coin);
    // Hidden only after its rows are complete, which leaves the buy tab as the one the page opens
    // with.
    upgrades->SetActive(false);

    ui::Label* play = nullptr;
    Button(root, "ButtonPlayClick", {220, 70}, {-80, 50}, kBottom, kGreen,
           Call(page, &PageShopItems::ButtonPlayClick), &play, 30);
    page->textPlay = play;
    // Has no caption. The trophy is laid over it as a separate child of the root and ignores taps,
    // so they still reach the button; moving one means moving the other.
    Button(root, "ButtonRankClick", {120, 70}, {120, 50}, kBottom, kBlue,
           Call(page, &PageShopItems::ButtonRankClick));
    AddImage(UiObject("IconRank", root, {40, 40}, {120, 50}, kBottom), TrophyPicture())->raycastTarget =
        false;
    return root;
}

// ---- cast ----

GameObject* EntryTemplate(std::string_view name) {
    // Made as a template and not placed in the page's tree; BuildCastPage hands it to the page,
    // which keeps one for characters and one for boards.
    GameObject* entry = engine::World::Current().CreateTemplate(name);
    entry->AddComponent<ui::RectTransform>()->sizeDelta = {96, 96};
    AddImage(entry, RoundedPanel(), kRow);
    // First child: the badge; the thumbnail model becomes the second.
    GameObject* badge = UiObject("Badge", entry, {52, 22}, {-30, -15}, {1, 1});
    AddImage(badge, nullptr)->raycastTarget = false;
    // The item's name, under the badge so the entry keeps one child before its thumbnail.
    Text(badge, "Name", {88, 60}, {-18, -33}, 16, kCentre)->bold = true;
    // Both states use the same shape, so colour alone sets them apart: orange for the front state
    // and the row colour for the original one, which matches the entry's starting image.
    auto* click = entry->AddComponent<ChangeImageClick>();
    click->spriteFrontButton = RoundedPanel();
    click->spriteOriginButton = RoundedPanel();
    click->colorFontButton = kOrange;
    click->colorOriginButton = kRow;
    entry->AddComponent<ui::Button>();
    return entry;
}

// Carries the parts of one tab from BuildCastTab to the page's fields. It owns nothing; the
// objects belong to the page's tree.
struct CastTab {
    GameObject* panel = nullptr;
    GameObject* content = nullptr;
    ui::Label* card = nullptr;
    ui::Label* value = nullptr;
    ui::Image* badge = nullptr;
};

template <class F>
CastTab BuildCastTab(GameObject* root, std::string_view name, std::string_view buyName, F buy) {
    CastTab tab;
    tab.panel = UiObject(name, root, {480, 640}, {0, -480}, kTop);
    GameObject* cardBack = UiObject("Card", tab.panel, {214, 300}, {-12, -10}, {1, 1});
    // The pivot is the upper right corner, so the offset means 12 in from the panel's right edge
    // and 10 down.
    cardBack->GetComponent<ui::RectTransform>()->pivot = {1, 1};
    AddImage(cardBack, RoundedPanel(), Color::FromRgba8(14, 22, 48, 220))->raycastTarget = false;
    // The text ends 122 + 114 = 236 below the card's top, exactly where the button begins: 300 -
    // 36 - 28 = 236. A taller text box would run under the button.
    tab.card = Text(cardBack, "TextNote", {196, 228}, {0, -122}, 16, kTop, kNote, ui::TextAnchor::upperLeft);
    tab.card->font = Font(true);
    Button(cardBack, buyName, {196, 56}, {0, 36}, kBottom, kGreen, std::move(buy), &tab.value, 22);
    // Starts fully transparent because it has no picture yet; otherwise a plain white block would
    // show. Whoever sets a picture must also raise the alpha.
    tab.badge =
        AddImage(UiObject("Badge", tab.panel, {80, 34}, {70, -30}, {0, 1}), nullptr, Color(1, 1, 1, 0));
    tab.badge->raycastTarget = false;

    GameObject* view = UiObject("List", tab.panel, {460, 110}, {0, 238}, kBottom);
    AddImage(view, nullptr, Color::FromRgba8(10, 14, 30, 160));
    view->AddComponent<ui::RectMask>();
    tab.content = UiObject("Content", view, {460, 100}, {0, 0}, kLeft);
    // The left edge is the pivot, so the content grows to the right as entries are added and the
    // first entry stays in place.
    tab.content->GetComponent<ui::RectTransform>()->pivot = {0, 0.5f};
    auto* layout = tab.content->AddComponent<ui::LayoutGroup>();
    layout->kind = ui::LayoutKind::horizontal;
    layout->spacing = 8;
    layout->paddingLeft = 8;
    layout->fitContent = true;
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    scroll->content = tab.content;
    scroll->horizontal = true;
    scroll->vertical = false;
    return tab;
}

GameObject* BuildCastPage() {
    // No background picture: the interface is drawn over the scene, and the preview must show.
    GameObject* root = UiCanvas("ContainHeroConstruct", 1);
    root->SetActive(false);
    // The preview stands in the space under the top band, left of the card.
    GameObject* cameraObject = PageCamera(root);
    cameraObject->transform().SetLocalPosition({0, 0.7f, -8.5f});
    auto* camera = cameraObject->AddComponent<render::SceneCamera>();
    camera->fieldOfView = 45;
    camera->clearColor = kBack;
    // Only the preview is drawn: not the world the page hides, nor the list thumbnails.
    const int heroLayer = engine::Layers::NameToLayer("Trel-Hero");
    // One bit per layer: layer 9, for example, gives 1 << 9 = 512. A negative number means that
    // the layer is not defined; the mask is then 0 and the camera draws nothing, which also avoids
    // shifting by a negative amount.
    camera->layerMask = heroLayer >= 0 ? 1u << unsigned(heroLayer) : 0;
    cameraObject->AddComponent<audio::AudioSource>();
    auto* page = cameraObject->AddComponent<PageConstructHero>();

    const Counters counters =
        TopBand(root, "ButtonGoHomeClick", Call(page, &PageConstructHero::ButtonGoHomeClick));
    page->textCoin = counters.coin;
    page->textKey = counters.key;
    page->textHighScore = counters.best;

    ui::Label* tabA = nullptr;
    ui::Label* tabB = nullptr;
    // A lambda of its own, since ButtonBuyHeroClick takes an argument and Call only binds methods
    // without one.
    Button(
        root, "ButtonBuyHeroClick", {224, 56}, {-114, -136}, kTop, kOrange,
        [ref = Ref<PageConstructHero>(page)] {
            if (PageConstructHero* p = ref.get()) p->ButtonBuyHeroClick(true);
        },
        &tabA, 22);
    Button(
        root, "ButtonBuySkisClick", {224, 56}, {114, -136}, kTop, kBlue,
        [ref = Ref<PageConstructHero>(page)] {
            if (PageConstructHero* p = ref.get()) p->ButtonBuySkisClick(true);
        },
        &tabB, 22);
    page->textCharactersA = tabA;
    page->textHoverboardA = tabB;

    const CastTab heroes = BuildCastTab(root, "PanelBuyHero", "ButtonCoinHeroClick",
                                        Call(page, &PageConstructHero::ButtonCoinHeroClick));
    const CastTab boards = BuildCastTab(root, "PanelBuySkis", "ButtonCoinSkisClick",
                                        Call(page, &PageConstructHero::ButtonCoinSkisClick));
    // The two tabs occupy the same area, so one has to be hidden; the page opens with the
    // characters.
    boards.panel->SetActive(false);
    page->panelBuyHero = heroes.panel;
    page->panelBuySkis = boards.panel;
    page->contentHero = heroes.content;
    page->contentSkis = boards.content;
    page->textNoteHero = heroes.card;
    page->textNoteSkis = boards.card;
    page->textValueHero = heroes.value;
    page->textValueSkis = boards.value;
    page->iconHeroSale = heroes.badge;
    page->iconSkisSale = boards.badge;
    page->itemTempHero = EntryTemplate("ItemTempHero");
    page->itemTempSkis = EntryTemplate("ItemTempSkis");
    page->pointShowHero = {-1.1f, 0, 0};
    page->pointShowSkis = {-1.1f, 0.25f, 0};
    page->scaleShowHero = {1, 1, 1};
    page->scaleShowSkis = {0.85f, 0.85f, 0.85f};
    // Thumbnails stand among interface objects, where one unit is one canvas unit, so the models
    // are enlarged 40 times to be visible in a 96 square. The offset of -40 puts their origin 8
    // above its lower edge.
    page->pointShowThumHero = page->pointShowThumSkis = {0, -40, -20};
    page->scaleShowThumHero = page->scaleShowThumSkis = {40, 40, 40};
    // One scroll position per entry: the chosen entry is brought into view.
    for (std::size_t i = 0; i < catalogue::heroes.size(); ++i)
        page->valueScrollHero.push_back(-std::max(0.0f, float(i) * 104 - 200));
    // An entry and its gap take 96 + 8 = 104, and the content shifts left by i * 104 - 200, never
    // less than 0: entries 0 and 1 give 0, entry 2 gives -8. For boards the shift also stops at 9
    // * 104 + 8 - 460 = 484, so entry 6 gives -424 and entry 7 gives -484 instead of -528. The 9
    // is written out and does not follow the catalogue's size.
    for (std::size_t i = 0; i < catalogue::boards.size(); ++i)
        page->valueScrollSkis.push_back(
            -std::max(0.0f, std::min(float(i) * 104 - 200, 9 * 104.0f + 8 - 460)));

    ui::Label* play = nullptr;
    Button(root, "ButtonPlayClick", {220, 70}, {-80, 50}, kBottom, kGreen,
           Call(page, &PageConstructHero::ButtonPlayClick), &play, 30);
    page->textPlay = play;
    Button(root, "ButtonRankClick", {120, 70}, {120, 50}, kBottom, kBlue,
           Call(page, &PageConstructHero::ButtonRankClick));
    AddImage(UiObject("IconRank", root, {40, 40}, {120, 50}, kBottom), TrophyPicture())->raycastTarget =
        false;
    return root;
}

// ---- box ----

GameObject* RewardTemplate(std::size_t kind, const ui::SpritePtr& icon) {
    // `kind` is both the position in catalogue::boxRewards and the item code stored below, so
    // reordering that table changes the codes.
    GameObject* reward = engine::World::Current().CreateTemplate("ItemBonus" + std::to_string(kind));
    reward->AddComponent<ui::RectTransform>()->sizeDelta = {150, 150};
    AddImage(reward, icon)->raycastTarget = false;
    auto* info = reward->AddComponent<ItemBonusInformation>();
    info->codeItem = int(kind);
    info->indexInfo = catalogue::boxRewards[kind].indexInfo;
    info->valueItem = catalogue::boxRewards[kind].valueItem;
    return reward;
}

// A picture of the box page with two looks: `idle` until "TriOpen", then `open`. Each look is
// a pulse of scale and alpha over its length; the idle one loops.
struct Look {
    // Length of the look in seconds. Scale and alpha run between their two ends over this time,
    // and alpha stays within 0 to 1.
    float seconds;
    float scaleFrom, scaleTo;
    float alphaFrom, alphaTo;
};
GameObject* Effect(std::string_view name, ui::SpritePtr picture, Vec2 size, Look idle, Look open) {
    GameObject* go = engine::World::Current().CreateTemplate(name);
    go->AddComponent<ui::RectTransform>()->sizeDelta = size;
    // The tracks fade the picture through this group; without it they would still change the scale
    // but skip the alpha.
    go->AddComponent<ui::CanvasGroup>();
    AddImage(go, std::move(picture))->raycastTarget = false;
    const auto track = [](Look look, bool pingPong) {
        // Captures by value because the returned function outlives both the call and its
        // parameters.
        return [look, pingPong](GameObject& target, float t, float length) {
            // A length of zero goes straight to the end of the look, avoiding a division by zero.
            float u = length > 0 ? std::clamp(t / length, 0.0f, 1.0f) : 1;
            // Folds the course into there and back: 0.25 becomes 0.5, 0.5 becomes 1 and 1 becomes
            // 0. A looping look thus ends where it began and does not jump.
            if (pingPong) u = u < 0.5f ? u * 2 : 2 - u * 2;
            // In the glow's idle look, which lasts 2 seconds, time 0.5 gives 0.25, folded to 0.5,
            // so the scale is 0.8 + 0.15 * 0.5 = 0.875 and the alpha 0.475.
            const float scale = look.scaleFrom + (look.scaleTo - look.scaleFrom) * u;
            target.transform().SetLocalScale({scale, scale, 1});
            if (auto* group = target.GetComponent<ui::CanvasGroup>())
                group->alpha = look.alphaFrom + (look.alphaTo - look.alphaFrom) * u;
        };
    };
    auto c = std::make_shared<engine::AnimatorController>();
    // Idle loops and is the entry state; "TriOpen" leads to Open, which runs once. No way back is
    // defined, so an opened effect does not return to Idle by itself.
    c->AddState("Idle", idle.seconds, true).tracks.push_back(track(idle, true));
    c->AddState("Open", open.seconds).tracks.push_back(track(open, false));
    c->entryState = "Idle";
    c->AddTransition("", "TriOpen", "Open");
    go->AddComponent<engine::Animator>()->controller = c;
    return go;
}

GameObject* BuildBoxPage() {
    GameObject* root = PageRoot("ContainOpenBox");
    auto* page = PageCamera(root)->AddComponent<PageOpenMysteryBox>();
    // No way home from here: every box is opened first.
    const Counters counters = TopBand(root, "", {}, false);
    page->textCoin = counters.coin;
    page->textKey = counters.key;
    AddImage(UiObject("TextBoxIcon", root, {32, 32}, {-150, -50}, {1, 1}), ChestPicture())->raycastTarget =
        false;
    // The count of boxes stands apart from the band's counters, at its right end, in the space the
    // best score would otherwise take.
    page->textBox = Text(root, "TextBox", {80, 40}, {-90, -50}, 26, {1, 1}, kInk, ui::TextAnchor::middleLeft);

    // The tap anywhere lies under the rest of the page.
    GameObject* tap = UiFill("TapScene", root);
    AddImage(tap, nullptr, Color::Clear());
    tap->AddComponent<ui::Button>()->onClick = Call(page, &PageOpenMysteryBox::TapScene);
    tap->transform().SetLocalPosition({0, 0, 0});

    // The box and its glow are made under their stage, below the reward that replaces them.
    GameObject* stage = UiFill("BoxStage", root);
    page->containBox = stage;
    // The box bobs until it is tapped, then swells and fades; its glow breathes behind it and
    // flares when the reward comes out; the burst flies apart once.
    page->effectAura = Effect("EffectAura", GlowPicture(), {380, 380}, {2.0f, 0.8f, 0.95f, 0.35f, 0.6f},
                              {0.5f, 0.6f, 1.15f, 0.4f, 1.0f});
    // Opening takes 0.4 seconds, growing from 1 to 1.6 while alpha falls from 1 to 0, so the box
    // ends up invisible but is not removed by the animation.
    page->mysteryBox = Effect("MysteryBox", ChestPicture(), {220, 220}, {1.2f, 0.96f, 1.04f, 1, 1},
                              {0.4f, 1.0f, 1.6f, 1, 0});
    page->effectExplosion = Effect("EffectExplosion", BurstPicture(), {420, 420}, {0.8f, 0.2f, 1.3f, 1, 0},
                                   {0.8f, 0.2f, 1.3f, 1, 0});
    GameObject* holder = UiObject("ContainItemBonus", root, {160, 160}, {0, 60});
    ui::AddDialogAnimator(*holder, {0.35f, 0.2f, 0.3f, "", "", false});
    page->containItemBonus = holder;
    // Icons are matched to the rewards by position, so there must be at least as many of them as
    // catalogue::boxRewards has entries.
    const std::vector<ui::SpritePtr> icons = MakeRewardIcons();
    for (std::size_t kind = 0; kind < catalogue::boxRewards.size(); ++kind)
        page->listItemBonus.push_back(RewardTemplate(kind, icons[kind]));

    // An amount and a long name may take two lines.
    page->textTitleItem = Text(root, "TextTitleItem", {450, 84}, {0, -150}, 30, kCentre, kGold);
    page->textTitleItem->bold = true;
    // The box begins 195 below the centre, 3 under the title's lower edge at 192, so a title of
    // two lines does not reach the note.
    page->textNoteItem = Text(root, "TextNoteItem", {420, 90}, {0, -240}, 20, kCentre, kNote);
    page->textNoteItem->font = Font(true);
    page->textStatus = Text(root, "TextStatus", {440, 50}, {0, 80}, 28, kBottom, kInk);
    return root;
}

}  // namespace

// Gives null for an item without a badge, so the caller has to handle a missing picture. Sale is
// red, hot is orange and any other badge takes green. The picture is painted anew on every call.
ui::SpritePtr BadgePicture(catalogue::Badge badge) {
    if (badge == catalogue::Badge::none) return nullptr;
    const Color color = badge == catalogue::Badge::sale  ? kRed
                        : badge == catalogue::Badge::hot ? kOrange
                                                         : kGreen;
    Painter p(96, 40);
    p.FillRoundedRect(2, 2, 92, 36, 12, color);
    p.FillStar(20, 20, 14, 6, 5, 0, Color::White());
    p.FillStar(48, 20, 10, 4, 5, 0, Color(1, 1, 1, 0.8f));
    p.FillStar(72, 20, 7, 3, 5, 0, Color(1, 1, 1, 0.6f));
    return p.ToSprite("Badge");
}

// The three roots come back hidden, and showing one is left to the caller. The language's font
// must be available by now, because the labels take it while they are built.
ShopPages BuildShopPages() {
    ShopPages out;
    out.containShopItem = BuildShop();
    out.containHeroConstruct = BuildCastPage();
    out.containOpenBox = BuildBoxPage();
    return out;
}

}  // namespace content
