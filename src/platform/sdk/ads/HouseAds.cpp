/*
 * Builds the ads out of ordinary interface objects and moves them forward from Advance, which
 * completes due loads, animates what is on show and updates the height kept free at the top.
 * Showing an ad hangs its objects under one canvas made on first use. The animation code finds
 * those objects again by name, so the names must agree between the two. There is room for one
 * full-screen page, one banner and one native card at a time, each held beside a weak pointer to
 * the ad it belongs to.
 */
#include "platform/sdk/ads/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace ads {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBannerHeight = 50;
// A sixth row would be centred at 130 - 82 * 5 = -280 on the card and cover the footer.
// AnimatePage cycles through this same number.
constexpr int kFeatureRows = 5;  // the rows the interstitial's card has room for

// An interface rectangle of `size` centred on the anchor point, offset by `position`.
GameObject* Box(std::string_view name, GameObject* parent, Vec2 size, Vec2 position = {0, 0},
                Vec2 anchor = {0.5f, 0.5f}) {
    GameObject* go = engine::CreateObject(name, parent);
    auto* rt = go->AddComponent<ui::RectTransform>();
    // With both anchors on one point, sizeDelta is the whole size of the box. ShowStrip pulls them
    // apart again for the banner.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return go;
}

GameObject* FillBox(std::string_view name, GameObject* parent) {
    GameObject* go = engine::CreateObject(name, parent);
    go->AddComponent<ui::RectTransform>()->Stretch();
    return go;
}

// A plain coloured rectangle; only the page backgrounds take taps (so nothing below does).
ui::Image* Paint(GameObject* go, Color color, bool takesTaps = false) {
    auto* image = go->AddComponent<ui::Image>();
    image->color = color;
    image->raycastTarget = takesTaps;
    return image;
}

// The text is copied into the label, so callers may pass views of a local HouseAdTexts.
ui::Label* Text(GameObject* go, std::string_view text, int size, Color color,
                const text::Font* font = nullptr) {
    auto* label = go->AddComponent<ui::Label>();
    label->text = std::string(text);
    label->fontSize = size;
    label->color = color;
    label->font = font;
    return label;
}

// Fills in the first "{n}" only, the 3 being the length of that marker: "Reward in {n} s" with 4
// gives "Reward in 4 s". A text without the marker comes back unchanged.
std::string WithSeconds(std::string text, int seconds) {
    const std::size_t at = text.find("{n}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
    return text;
}

// A null object is skipped, which lets AnimateVideo pass the result of FindChild straight in.
void Place(GameObject* go, Vec2 position) {
    if (auto* rt = go ? go->GetComponent<ui::RectTransform>() : nullptr) rt->SetAnchoredPosition(position);
}

// Folds a value into the range from 0 up to `length`, which must be positive. std::fmod keeps the
// sign of its first argument, hence the correction: -30 with length 490 becomes 460.
float Wrap(float value, float length) {
    float r = std::fmod(value, length);
    return r < 0 ? r + length : r;
}

// What the rewarded video animates, found by name on its page.
struct VideoScene {
    GameObject* scene = nullptr;
    ui::Image* fill = nullptr;
    ui::Label* countdown = nullptr;
};

// Looks the parts up afresh on each call, by the names ShowRewardedVideo gives them. A part that
// is not found stays null and AnimateVideo leaves it out.
VideoScene FindVideo(GameObject* page) {
    VideoScene v;
    if (!page) return v;
    v.scene = page->FindPath("Scene");
    if (GameObject* f = page->FindPath("ProgressBack/Progress")) v.fill = f->GetComponent<ui::Image>();
    if (GameObject* c = page->FindPath("Countdown")) v.countdown = c->GetComponent<ui::Label>();
    return v;
}

}  // namespace

// Also the source of the lists Texts() falls back on, so features and slogans must not be empty
// here.
HouseAdTexts HouseAdTexts::English() {
    HouseAdTexts t;
    t.subtitle = "Run. Dodge. Fly.";
    t.features = {
        "Three lanes, one endless track: how far can you run?",
        "Hoverboards carry you through one crash",
        "Jetpacks, magnets and super sneakers",
        "Race a friend in a two-player room",
        "New missions and a challenge word every day",
    };
    t.footer = "Free to play on the menu, right behind this page";
    t.videoNote = "Close early and the reward is lost";
    t.rewardIn = "Reward in {n} s";
    t.rewardEarned = "Reward earned! Close with ✕";
    t.slogans = {"Kestrovan Dash: new boards in the shop!", "Watch a video for a free key",
                 "Beat your friends' best runs"};
    t.nativeText = "Six runners and nine hoverboards to unlock";
    return t;
}

HouseAds::HouseAds() = default;

// Guarantees at least one feature and one slogan whatever the callback returns. ShowStrip reads
// slogans[0] and AnimateStrips divides by the number of slogans, so both rely on it. Other texts
// left empty stay empty.
HouseAdTexts HouseAds::Texts() const {
    HouseAdTexts t = texts ? texts() : HouseAdTexts::English();
    if (t.features.empty()) t.features = HouseAdTexts::English().features;
    if (t.slogans.empty()) t.slogans = HouseAdTexts::English().slogans;
    return t;
}

HouseAds::~HouseAds() {
    // The reserved height is a static of ui::Canvas and would outlast this object, leaving a gap
    // above the game's canvases.
    ui::Canvas::reservedTop = 0;
    // The pages go with the back end that drew them.
    if (GameObject* c = canvas_.get(); c && engine::World::HasCurrent()) engine::Destroy(c);
}

// Makes the canvas with its two layers on first use, and makes it again if the reference has come
// back empty.
GameObject* HouseAds::Canvas() {
    if (GameObject* c = canvas_.get()) return c;
    GameObject* c = engine::CreateObject(kCanvasName);
    auto* canvas = c->AddComponent<ui::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->drawsReservedStrip = true;
    // An ad on the screen stays there through a change of scene.
    c->DontDestroyOnLoad();
    // The strips (banner, native ad) lie under the full-screen pages.
    FillBox("Strips", c);
    FillBox("Pages", c);
    canvas_ = c;
    return c;
}

GameObject* HouseAds::Layer(const char* name) {
    return Canvas()->FindChild(name);
}

// ---- loading ----

void HouseAds::StartLoad(Ad& ad) {
    // The due time is measured on clock_, which moves only in Advance: a load begun at 2.0 with
    // loadSeconds 0.4 finishes in the first Advance that reaches 2.4. The weak pointer keeps a
    // waiting load from holding its ad alive.
    pending_.push_back({ad.weak_from_this(), clock_ + loadSeconds});
}

void HouseAds::Advance(float unscaledSeconds) {
    // Time never runs backwards here: a negative step counts as 0.
    float dt = unscaledSeconds > 0 ? unscaledSeconds : 0;
    clock_ += dt;
    // Due loads are taken out of pending_ before any result is reported, so a load started in
    // answer to one cannot disturb this loop.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= clock_) {
            due.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& p : due) {
        std::shared_ptr<Ad> ad = p.ad.lock();
        // An ad released while it was loading gets no result.
        if (!ad) continue;
        FinishLoad(*ad, true);
        // A banner or native ad that was asked to be visible before its load finished appears now.
        if ((ad->format() == AdFormat::banner || ad->format() == AdFormat::native) && ad->visible())
            ShowStrip(*ad);
    }
    if (page_.get()) {
        // Must come before the animation, which takes its positions from pageTime_.
        pageTime_ += dt;
        if (pageIsVideo_)
            AnimateVideo(dt);
        else
            AnimatePage();
    } else if (std::shared_ptr<Ad> ad = pageAd_.lock()) {
        // The page went without its close button (its canvas was taken down): it is closed.
        Raise(*ad, AdEvent::closed);
        pageAd_.reset();
    }
    AnimateStrips();
    KeepBannerStrip();
}

// Works the height out from the banner's present state, so it may be called at any time. Advance
// repeats it to catch a banner that was hidden or removed by other means.
void HouseAds::KeepBannerStrip() {
    const GameObject* banner = banner_.get();
    ui::Canvas::reservedTop = banner && banner->activeInHierarchy() ? kBannerHeight : 0;
}

// ---- showing ----

void HouseAds::ShowAd(Ad& ad) {
    switch (ad.format()) {
        case AdFormat::interstitial:
            ShowInterstitialPage(ad);
            break;
        case AdFormat::rewarded:
            ShowRewardedVideo(ad);
            break;
        case AdFormat::banner:
        case AdFormat::native:
            ShowStrip(ad);
            break;
    }
}

void HouseAds::HideAd(Ad& ad) {
    // Only the ad that owns the strip may hide it; an older banner that has been replaced changes
    // nothing. The strip is switched off and kept, ready for ShowStrip to switch on again.
    if (ad.format() == AdFormat::banner && bannerAd_.lock().get() == &ad) {
        if (GameObject* b = banner_.get()) b->SetActive(false);
        KeepBannerStrip();
    }
    if (ad.format() == AdFormat::native && nativeAd_.lock().get() == &ad) {
        if (GameObject* n = native_.get()) n->SetActive(false);
    }
}

void HouseAds::DestroyAd(Ad& ad) {
    // weak_ptr::lock fails while the ad is being released: compare by the stored pointer too.
    auto owns = [&ad](const std::weak_ptr<Ad>& weak) {
        std::shared_ptr<Ad> held = weak.lock();
        // A live owner must be this very ad, so destroying a replaced banner spares the strip of
        // the newer one. Without a live owner the strip goes with whichever ad of its format is
        // destroyed.
        return held ? held.get() == &ad : weak.expired();
    };
    if (ad.format() == AdFormat::banner && owns(bannerAd_)) {
        engine::Destroy(banner_.get());
        banner_ = nullptr;
        bannerAd_.reset();
        KeepBannerStrip();
    }
    if (ad.format() == AdFormat::native && owns(nativeAd_)) {
        engine::Destroy(native_.get());
        native_ = nullptr;
        nativeAd_.reset();
    }
    // A full-screen ad already on the screen stays until the player closes it.
}

void HouseAds::AddCloseButton(GameObject* page) {
    // Anchored to the page's top right corner: centred 44 in from both edges and 64 wide, it
    // covers 12 to 76 from each.
    GameObject* close = Box(kCloseButtonName, page, {64, 64}, {-44, -44}, {1, 1});
    ui::Image* back = Paint(close, Color::FromRgba8(30, 30, 40, 230), true);
    auto* button = close->AddComponent<ui::Button>();
    button->targetGraphic = back;
    // The click handler holds a bare `this` and can outlast the back end. alive_ dies with the
    // back end, so an expired copy tells the handler to do nothing.
    std::weak_ptr<int> alive = alive_;
    button->onClick = [this, alive] {
        if (!alive.expired()) CloseFullScreen();
    };
    Text(FillBox("Text", close), "✕", 36, Color::White());
}

void HouseAds::CloseFullScreen() {
    GameObject* page = page_.get();
    // With the page already gone there is nothing to close and no event is raised.
    if (!page) return;
    engine::Destroy(page);
    page_ = nullptr;
    if (std::shared_ptr<Ad> ad = pageAd_.lock()) Raise(*ad, AdEvent::closed);
    pageAd_.reset();
}

void HouseAds::ShowInterstitialPage(Ad& ad) {
    // One full-screen ad at a time: a newer one takes the place of the one on show.
    if (page_.get()) CloseFullScreen();
    GameObject* page = FillBox("HouseAdInterstitial", Layer("Pages"));
    Paint(page, Color(0.02f, 0.03f, 0.08f, 0.92f), true);
    GameObject* card = Box("Card", page, {420, 640}, {0, -10});
    Paint(card, Color::FromRgba8(36, 52, 110));
    GameObject* band = Box("Band", card, {420, 150}, {0, -75}, {0.5f, 1});
    Paint(band, Color::FromRgba8(255, 150, 40));
    // Read once: an interstitial already open keeps its language until it is closed.
    const HouseAdTexts texts = Texts();
    Text(Box("Title", band, {400, 60}, {0, 20}), "KESTROVAN DASH", 40, Color::White());
    Text(Box("Subtitle", band, {400, 44}, {0, -35}), texts.subtitle, 24, Color::FromRgba8(40, 20, 10),
         texts.font);
    const int rows = std::min(int(texts.features.size()), kFeatureRows);
    // Mirrors each row: the icon sits at x -160 and the text at 26 when reading from the left, at
    // 160 and -26 from the right.
    const float side = texts.rightToLeft ? -1.0f : 1.0f;
    for (int i = 0; i < rows; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Feature%d", i);
        // Rows are 72 high and 82 apart, which leaves gaps of 10: their centres run 130, 48, -34,
        // -116, -198.
        GameObject* row = Box(name, card, {380, 72}, {0, 130 - 82.0f * float(i)});
        Paint(row, Color::FromRgba8(52, 72, 140));
        GameObject* icon = Box("Icon", row, {40, 40}, {-160 * side, 0});
        Paint(icon, Color::FromRgba8(90, 220, 90));
        icon->transform().SetLocalEulerAngles({0, 0, 45});
        ui::Label* line = Text(Box("Text", row, {300, 66}, {26 * side, 0}), texts.features[std::size_t(i)],
                               19, Color::White(), texts.font);
        line->alignment = texts.rightToLeft ? ui::TextAnchor::middleRight : ui::TextAnchor::middleLeft;
        line->minFontSize = 14;
    }
    Text(Box("Footer", card, {400, 44}, {0, 34}, {0.5f, 0}), texts.footer, 17,
         Color::FromRgba8(190, 200, 240), texts.font);
    AddCloseButton(page);
    // The page's state is complete before `opened` is raised, so whoever handles the event finds
    // this page in fullScreenPage().
    page_ = page;
    pageAd_ = ad.weak_from_this();
    pageIsVideo_ = false;
    pageTime_ = 0;
    Raise(ad, AdEvent::opened);
}

void HouseAds::ShowRewardedVideo(Ad& ad) {
    if (page_.get()) CloseFullScreen();
    GameObject* page = FillBox("HouseAdRewarded", Layer("Pages"));
    Paint(page, Color(0.01f, 0.01f, 0.03f, 0.96f), true);
    Text(Box("Title", page, {440, 50}, {0, 300}), "Kestrovan Dash", 36, Color::FromRgba8(255, 200, 80));

    // The scene: sky, sun, skyline, the three lanes streaming towards the viewer, coins and the
    // runner hopping from lane to lane. Clipped to its frame.
    GameObject* scene = Box("Scene", page, {420, 360}, {0, 60});
    scene->AddComponent<ui::RectMask>();
    Paint(FillBox("Sky", scene), Color::FromRgba8(120, 170, 230));
    GameObject* sun = Box("Sun", scene, {54, 54}, {150, 130});
    Paint(sun, Color::FromRgba8(255, 220, 90));
    for (int i = 0; i < 7; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Tower%d", i);
        // Gives uneven heights that are the same in every showing: tower 1 is 40 + 37 = 77 high,
        // tower 2 is 40 + 74 % 60 = 54.
        float h = 40 + float((i * 37) % 60);
        GameObject* tower = Box(name, scene, {44, h}, {-210 + 70.0f * float(i), 0}, {0.5f, 0.5f});
        Paint(tower, Color::FromRgba8(70, 90, 130));
        // Pivoting at the foot makes towers of different heights stand on y 0, the top edge of the
        // ground.
        tower->GetComponent<ui::RectTransform>()->pivot = {0.5f, 0};
    }
    GameObject* ground = Box("Ground", scene, {420, 180}, {0, -90});
    Paint(ground, Color::FromRgba8(90, 96, 104));
    for (int lane = 0; lane < 2; ++lane) {
        for (int d = 0; d < 4; ++d) {
            char name[16];
            std::snprintf(name, sizeof name, "Dash%d%d", lane, d);
            Paint(Box(name, ground, {8, 26}, {lane == 0 ? -70.0f : 70.0f, 0}),
                  Color::FromRgba8(235, 235, 220));
        }
    }
    // Coins and lane dashes all start out in one place; AnimateVideo(0) below spreads them before
    // the page is first seen.
    for (int c = 0; c < 6; ++c) {
        char name[16];
        std::snprintf(name, sizeof name, "Coin%d", c);
        GameObject* coin = Box(name, ground, {18, 18}, {0, 0});
        Paint(coin, Color::FromRgba8(255, 205, 40));
    }
    GameObject* runner = Box("Runner", ground, {30, 48}, {0, -40});
    Paint(runner, Color::FromRgba8(255, 120, 50));
    Paint(Box("Head", runner, {22, 22}, {0, 36}), Color::FromRgba8(255, 210, 170));

    GameObject* bar = Box("ProgressBack", page, {400, 26}, {0, -170});
    Paint(bar, Color::FromRgba8(40, 44, 60));
    GameObject* fillObject = FillBox("Progress", bar);
    ui::Image* fill = Paint(fillObject, Color::FromRgba8(90, 220, 90));
    fill->type = ui::ImageType::filled;
    fill->fillMethod = ui::FillMethod::horizontal;
    fill->fillAmount = 0;
    const HouseAdTexts texts = Texts();
    Text(Box("Countdown", page, {440, 60}, {0, -225}), "", 26, Color::White(), texts.font);
    Text(Box("Note", page, {440, 44}, {0, -280}), texts.videoNote, 18, Color::FromRgba8(170, 176, 200),
         texts.font);
    AddCloseButton(page);

    page_ = page;
    pageAd_ = ad.weak_from_this();
    pageIsVideo_ = true;
    pageTime_ = 0;
    // Progress and payment start over with each video; a leftover paid_ would withhold the next
    // reward.
    watched_ = 0;
    paid_ = false;
    // Sets the opening positions and the countdown. No reward can be raised ahead of `opened`,
    // because watched_ is 0 and the length is above 0.
    AnimateVideo(0);
    Raise(ad, AdEvent::opened);
    Raise(ad, AdEvent::started);
}

void HouseAds::ShowStrip(Ad& ad) {
    bool isBanner = ad.format() == AdFormat::banner;
    engine::Ref<GameObject>& slot = isBanner ? banner_ : native_;
    std::weak_ptr<Ad>& owner = isBanner ? bannerAd_ : nativeAd_;
    if (owner.lock().get() != &ad) {
        // A new banner (or native ad) replaces the one on the screen.
        engine::Destroy(slot.get());
        slot = nullptr;
        owner = ad.weak_from_this();
    }
    if (GameObject* existing = slot.get()) {
        // Showing the same ad again brings back its strip as it was. The banner's text is renewed
        // by AnimateStrips, while a native card keeps the texts it was built with.
        existing->SetActive(true);
        KeepBannerStrip();
        return;
    }
    GameObject* strip;
    if (isBanner) {
        strip = Box("HouseAdBanner", Layer("Strips"), {0, kBannerHeight}, {0, -kBannerHeight / 2}, {0.5f, 1});
        auto* rt = strip->GetComponent<ui::RectTransform>();
        // Anchored to both top corners, the strip's width of 0 means no difference from its
        // parent: it spans the whole screen.
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        Paint(strip, Color::FromRgba8(20, 24, 44, 235));
        const HouseAdTexts texts = Texts();
        Text(FillBox("Text", strip), texts.slogans[0], 20, Color::FromRgba8(255, 200, 80), texts.font);
    } else {
        // The card's top edge lies one banner height below the top, whether or not a banner is
        // showing. At a height of 150 its centre is at -125 and it covers -50 to -200.
        strip = Box("HouseAdNative", Layer("Strips"), {ad.width(), ad.height()},
                    {0, -kBannerHeight - ad.height() / 2}, {0.5f, 1});
        Paint(strip, Color::FromRgba8(36, 52, 110, 240));
        Text(Box("Title", strip, {ad.width() - 20, 50}, {0, 35}), "KESTROVAN DASH", 28, Color::White());
        const HouseAdTexts texts = Texts();
        Text(Box("Text", strip, {ad.width() - 20, 60}, {0, -25}), texts.nativeText, 18,
             Color::FromRgba8(190, 200, 240), texts.font);
    }
    slot = strip;
    KeepBannerStrip();
}

// ---- animation ----

void HouseAds::AnimateVideo(float dt) {
    VideoScene v = FindVideo(page_.get());
    // Keeps the division below away from zero when videoSeconds is 0 or negative.
    float length = videoSeconds > 0 ? videoSeconds : 0.01f;
    // Capped at the full length, so one long frame cannot push the bar past its end.
    watched_ = std::min(watched_ + dt, length);
    if (v.fill) v.fill->fillAmount = watched_ / length;
    if (v.countdown) {
        const HouseAdTexts texts = Texts();
        v.countdown->font = texts.font;
        // Rounding up keeps the count at 1 or more until the end: 1.2 s into a 5 s video leaves
        // 3.8 and shows 4.
        v.countdown->text = watched_ >= length
                                ? texts.rewardEarned
                                : WithSeconds(texts.rewardIn, int(std::ceil(length - watched_)));
    }
    if (v.scene) {
        float t = pageTime_;
        if (GameObject* sun = v.scene->FindChild("Sun"))
            sun->transform().SetLocalEulerAngles({0, 0, -t * 40});
        for (int i = 0; i < 7; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Tower%d", i);
            // Seven towers 70 apart fill a loop of 490. They jump from one end to the other at x
            // -245, where a tower 44 wide is wholly outside the frame's edge at -210.
            Place(v.scene->FindChild(name), {Wrap(70.0f * float(i) - t * 20, 490) - 245, 0});
        }
        if (GameObject* ground = v.scene->FindChild("Ground")) {
            for (int lane = 0; lane < 2; ++lane) {
                for (int d = 0; d < 4; ++d) {
                    char name[16];
                    std::snprintf(name, sizeof name, "Dash%d%d", lane, d);
                    // The ground reaches from 90 to -90. Four dashes 45 apart, like six coins 30
                    // apart, fill its 180 exactly, so the stream repeats without a gap.
                    float y = 90 - Wrap(45.0f * float(d) + t * 160, 180);
                    Place(ground->FindChild(name), {lane == 0 ? -70.0f : 70.0f, y});
                }
            }
            for (int c = 0; c < 6; ++c) {
                char name[16];
                std::snprintf(name, sizeof name, "Coin%d", c);
                GameObject* coin = ground->FindChild(name);
                if (!coin) continue;
                // Coins 0, 1 and 2 take the left, middle and right lanes, at x -140, 0 and 140,
                // and the next three do the same.
                float lane = float(c % 3 - 1);
                Place(coin, {lane * 140, 90 - Wrap(30.0f * float(c) + t * 160, 180)});
                // A spinning coin: it narrows and widens.
                coin->transform().SetLocalScale({std::fabs(std::cos(t * 5 + float(c))) * 0.8f + 0.2f, 1, 1});
            }
            if (GameObject* runner = ground->FindChild("Runner")) {
                // Hop every 0.8 s; change lane every 1.6 s, sliding across in the first 0.3 s.
                float hop = std::fabs(std::sin(t * kPi / 0.8f)) * 34;
                int step = int(t / 1.6f);
                static constexpr float kLanes[] = {0, 1, 0, -1};
                // The lane before the current one is (step + 3) % 4, which avoids a negative index
                // at step 0. At t = 1.75, step is 1 and k is 0.15 / 0.3 = 0.5, so the runner is
                // halfway from 0 to 140.
                float from = kLanes[(step + 3) % 4] * 140, to = kLanes[step % 4] * 140;
                float k = std::min(1.0f, (t - float(step) * 1.6f) / 0.3f);
                Place(runner, {from + (to - from) * k, -40 + hop});
            }
        }
    }
    // The finished video stays on the screen until it is closed and this runs every frame, so
    // paid_ limits the reward to one.
    if (!paid_ && watched_ >= length) {
        paid_ = true;
        if (std::shared_ptr<Ad> ad = pageAd_.lock()) Raise(*ad, AdEvent::rewarded);
    }
}

void HouseAds::AnimatePage() {
    GameObject* page = page_.get();
    if (!page) return;
    // The feature rows light up one after another.
    int lit = int(pageTime_ / 1.2f) % kFeatureRows;
    for (int i = 0; i < kFeatureRows; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "Card/Feature%d/Icon", i);
        GameObject* icon = page->FindPath(path);
        if (!icon) continue;
        float s = i == lit ? 1.2f + 0.1f * std::sin(pageTime_ * 8) : 1.0f;
        icon->transform().SetLocalScale({s, s, 1});
        if (auto* image = icon->GetComponent<ui::Image>())
            image->color = i == lit ? Color::FromRgba8(255, 200, 80) : Color::FromRgba8(90, 220, 90);
    }
    if (GameObject* title = page->FindPath("Card/Band/Title")) {
        float s = 1 + 0.04f * std::sin(pageTime_ * 3);
        title->transform().SetLocalScale({s, s, 1});
    }
}

void HouseAds::AnimateStrips() {
    GameObject* banner = banner_.get();
    if (!banner) return;
    const HouseAdTexts texts = Texts();
    // Each slogan stays for 4 s of clock_: with three of them, 9 s gives index 2 and 13 s is back
    // at 0.
    const std::size_t slogan = std::size_t(clock_ / 4) % texts.slogans.size();
    if (GameObject* text = banner->FindChild("Text")) {
        if (auto* label = text->GetComponent<ui::Label>()) {
            label->text = texts.slogans[slogan];
            label->font = texts.font;
        }
    }
}

}  // namespace ads
