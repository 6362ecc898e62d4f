// The desktop house ads driven headless through the world and the interface events: the
// interstitial page and its close button, the rewarded video's countdown in real time (paused
// game or not), closing it early, the banner strip that takes no taps, and the texts in the
// player's language.
#include "AdsTestSupport.h"

#include <algorithm>

#include "localization/AllLanguages.h"
#include "localization/HouseAdLanguages.h"
#include "platform/sdk/ads/HouseAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using engine::GameObject;

class HouseAdsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        house = Install<ads::HouseAds>();
    }

    GameObject* Canvas() const { return GameObject::Find(ads::HouseAds::kCanvasName); }
    GameObject* CloseButton() const {
        GameObject* page = house->fullScreenPage();
        return page ? page->FindChild(ads::HouseAds::kCloseButtonName) : nullptr;
    }
    // A finger on the middle of an object, as the player taps it (screen origin top left).
    void Tap(GameObject* go) {
        ui::Rect r = ui::GetRect(*go)->CanvasRect();
        input::Input::QueueTap({r.x + r.width / 2, ui::Canvas::kReferenceHeight - (r.y + r.height / 2)});
        Frames(3);
    }
    std::string Countdown() const {
        GameObject* c = house->fullScreenPage()->FindChild("Countdown");
        return c ? c->GetComponent<ui::Label>()->text : "";
    }
    float Progress() const {
        return house->fullScreenPage()
            ->FindPath("ProgressBack/Progress")
            ->GetComponent<ui::Image>()
            ->fillAmount;
    }

    ads::HouseAds* house = nullptr;
};

TEST_F(HouseAdsTest, TheFirstInterstitialCoversTheScreenUntilItsCloseButtonIsTapped) {
    MakeController();
    Seconds(0.6f);
    GameObject* page = house->fullScreenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->name, "HouseAdInterstitial");
    EXPECT_EQ(Canvas()->GetComponent<ui::Canvas>()->sortingOrder, ads::HouseAds::kSortingOrder);
    EXPECT_TRUE(Canvas()->survivesSceneLoad());
    // The page takes every tap: the game below gets none.
    EXPECT_EQ(ui::EventSystem::HitTest({100, 100}), page);
    ASSERT_NE(CloseButton(), nullptr);
    EXPECT_EQ(CloseButton()->FindChild("Text")->GetComponent<ui::Label>()->text, "✕");
    EXPECT_EQ(Lines("Interstitial").back(), "Interstitial: Đã show");
    Tap(CloseButton());
    EXPECT_EQ(house->fullScreenPage(), nullptr);
    EXPECT_EQ(Lines("Interstitial").back(), "Interstitial: Đã đóng");
}

TEST_F(HouseAdsTest, TheRewardedVideoCountsDownInRealTimeAndPaysAtTheEnd) {
    ADSController* ads = MakeController();
    Seconds(0.6f);
    Tap(CloseButton());  // the start-up interstitial
    std::vector<bool> told;
    ads->RequestRewardBasedVideo(Recorder(told));
    engine::Time::timeScale = 0;  // a paused game does not stop the video
    Seconds(0.6f);
    ASSERT_NE(house->fullScreenPage(), nullptr);
    EXPECT_EQ(house->fullScreenPage()->name, "HouseAdRewarded");
    EXPECT_EQ(told, std::vector<bool>{false});  // loaded
    float earlier = Progress();
    EXPECT_EQ(Countdown(), "Reward in 5 s");
    Seconds(2);
    EXPECT_GT(Progress(), earlier);
    EXPECT_NEAR(house->videoWatched(), 2.2f, 0.1f);
    EXPECT_EQ(Countdown(), "Reward in 3 s");
    EXPECT_EQ(told, std::vector<bool>{false});
    // The runner moves across the drawn scene.
    GameObject* runner = house->fullScreenPage()->FindPath("Scene/Ground/Runner");
    ASSERT_NE(runner, nullptr);
    engine::Vec2 before = ui::GetRect(*runner)->anchoredPosition();
    Seconds(0.25f);
    engine::Vec2 after = ui::GetRect(*runner)->anchoredPosition();
    EXPECT_TRUE(before.x != after.x || before.y != after.y);
    Seconds(3);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    EXPECT_FLOAT_EQ(Progress(), 1);
    EXPECT_EQ(Countdown(), "Reward earned! Close with ✕");
    // Paid once; the video waits for the player to close it.
    Seconds(2);
    EXPECT_EQ(told.size(), 2u);
    Tap(CloseButton());
    EXPECT_EQ(house->fullScreenPage(), nullptr);
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(Lines("Reward Based Video").back(), "Reward Based Video: Đã đóng");
}

TEST_F(HouseAdsTest, ClosingTheVideoEarlyPaysNothing) {
    ADSController* ads = MakeController();
    Seconds(0.6f);
    Tap(CloseButton());
    std::vector<bool> told;
    ads->RequestRewardBasedVideo(true, Recorder(told));
    Seconds(2.5f);
    Tap(CloseButton());
    EXPECT_EQ(house->fullScreenPage(), nullptr);
    Seconds(6);
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(Lines("Reward Based Video: Đã xem").size(), 0u);
    EXPECT_EQ(ads->rewardState, AdsState::None);
    // The next request brings a fresh video.
    ads->RequestRewardBasedVideo(true, Recorder(told));
    Seconds(6);
    EXPECT_EQ(told, (std::vector<bool>{false, false, true}));
}

TEST_F(HouseAdsTest, TheBannerIsAStripAlongTheTopThatTakesNoTaps) {
    ADSController* ads = MakeController();
    Seconds(0.6f);
    Tap(CloseButton());
    GameObject* banner = Canvas()->FindDescendant("HouseAdBanner");
    ASSERT_NE(banner, nullptr);
    ui::Rect r = ui::GetRect(*banner)->CanvasRect();
    EXPECT_FLOAT_EQ(r.width, ui::Canvas::kReferenceWidth);
    EXPECT_FLOAT_EQ(r.y + r.height, ui::Canvas::kReferenceHeight);
    EXPECT_EQ(ui::EventSystem::HitTest(r.center()), nullptr);
    ads->HideBanner();
    EXPECT_FALSE(banner->activeSelf());
    ads->ShowBanner();
    EXPECT_TRUE(banner->activeSelf());
    // A new request replaces the strip; destroying the banner takes it away.
    ads->RequestBanner();
    Seconds(0.6f);
    EXPECT_NE(Canvas()->FindDescendant("HouseAdBanner"), nullptr);
    ads->DestroyBanner();
    Frames(1);
    EXPECT_EQ(Canvas()->FindDescendant("HouseAdBanner"), nullptr);
}

// The ads speak the player's language: the page, the video and the banner read their texts
// from the tables when drawn, so the banner follows a change of language at once.
TEST_F(HouseAdsTest, TheAdsSpeakThePlayersLanguage) {
    int language = 7;  // Japanese
    house->texts = [&language] { return HouseAdTextsIn(language); };
    ADSController* ads = MakeController();
    Seconds(0.6f);
    GameObject* page = house->fullScreenPage();
    ASSERT_NE(page, nullptr);
    auto textOf = [](GameObject* root, const char* path) {
        GameObject* go = root ? root->FindPath(path) : nullptr;
        return go ? go->GetComponent<ui::Label>()->text : std::string("(missing)");
    };
    EXPECT_EQ(textOf(page, "Card/Feature1/Text"), HouseAdTextsIn(7).features[1]);
    EXPECT_EQ(textOf(page, "Card/Footer"), HouseAdTextsIn(7).footer);
    Tap(CloseButton());

    ads->RequestRewardBasedVideo(true, [](bool) {});
    Seconds(0.6f);
    EXPECT_EQ(Countdown(), "報酬まであと5秒");
    Tap(CloseButton());

    GameObject* banner = Canvas()->FindDescendant("HouseAdBanner");
    const std::vector<std::string> japanese = HouseAdTextsIn(7).slogans;
    EXPECT_NE(std::find(japanese.begin(), japanese.end(), textOf(banner, "Text")), japanese.end());
    language = 10;  // Vietnamese
    Frames(1);
    const std::vector<std::string> vietnamese = HouseAdTextsIn(10).slogans;
    EXPECT_NE(std::find(vietnamese.begin(), vietnamese.end(), textOf(banner, "Text")), vietnamese.end());
    // Every language has a text for every line, and an index outside the tables reads English.
    for (int i = 0; i < AllLanguages::languageCount; ++i) {
        const ads::HouseAdTexts t = HouseAdTextsIn(i);
        EXPECT_EQ(t.features.size(), 5u);
        EXPECT_EQ(t.slogans.size(), 3u);
        EXPECT_NE(t.rewardIn.find("{n}"), std::string::npos) << i;
        for (const std::string* s : {&t.subtitle, &t.footer, &t.videoNote, &t.rewardEarned, &t.nativeText})
            EXPECT_FALSE(s->empty()) << i;
    }
    EXPECT_EQ(HouseAdTextsIn(-1).footer, HouseAdTextsIn(0).footer);
    EXPECT_EQ(HouseAdTextsIn(11).footer, HouseAdTextsIn(0).footer);
    EXPECT_TRUE(HouseAdTextsIn(6).rightToLeft);
}
