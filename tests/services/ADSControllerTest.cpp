// The advertising owner over the scripted back end: the load states of each ad kind, the
// auto-show flags, who hears how a rewarded video went, and the log lines of every notice.
#include "AdsTestSupport.h"

#include "platform/sdk/ads/ScriptedAds.h"

using ads::AdFormat;
using Load = ads::ScriptedAds::Load;
using Watch = ads::ScriptedAds::Watch;

// Drives ADSController over a scripted back end that counts calls and plays out loads and watches
// as told. A test scripts the outcomes, creates the controller, makes requests, and pumps frames
// so that the notices arrive; it then compares the controller's state, the back end's counts, the
// callback's record and the log. Scripts have to be in place before the load or watch they shape,
// which for the banner and the first interstitial means before MakeController. Checks made without
// a frame in between show what a call does at once.
class AdsOwner : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // Must come before a test creates its controller, which starts loading on creation. The
        // ads layer owns the back end; the pointer kept here is borrowed and good until SetBackend
        // replaces it.
        backend = Install<ads::ScriptedAds>();
    }
    ads::ScriptedAds* backend = nullptr;
};

TEST_F(AdsOwner, OnCreationTheBannerLoadsAndTheFirstInterstitialShowsItselfOnce) {
    ADSController* ads = MakeController();
    EXPECT_EQ(ADSController::Instance, ads);
    // No frame has run yet, so both loads were started by the creation itself.
    EXPECT_EQ(backend->calls(AdFormat::banner).adUnits, std::vector<std::string>{ads->bannerAndroid});
    EXPECT_EQ(backend->calls(AdFormat::interstitial).adUnits,
              std::vector<std::string>{ads->interstitialAndroid});
    EXPECT_EQ(ads->interstitialState, AdsState::Loading);
    EXPECT_TRUE(ads->interstitialAutoShow);
    // Two frames are enough for the scripted ad to load, show itself and close, which is why the
    // state is already back at None.
    Frames(2);
    EXPECT_EQ(backend->calls(AdFormat::interstitial).shows, 1);
    EXPECT_EQ(ads->interstitialState, AdsState::None);
    EXPECT_FALSE(ads->interstitialAutoShow);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Banner: Đã load xong", "Interstitial: Đã load xong",
                                                     "Interstitial: Đã show", "Interstitial: Đã đóng"}));
    // Once shown, nothing is left to show until a new request has loaded one.
    ads->ShowInterstitial();
    ads->ShowInterstitial();
    Frames(2);
    EXPECT_EQ(backend->calls(AdFormat::interstitial).shows, 1);
    EXPECT_EQ(backend->calls(AdFormat::interstitial).loads, 1);
}

TEST_F(AdsOwner, AFailedInterstitialIsLoadedAgainByTheNextRequestAndTwoShowsShowOne) {
    // One outcome is scripted and the second load below succeeds, so a load past the end of the
    // script goes well.
    backend->ScriptLoads(AdFormat::interstitial, {Load::fails});
    ADSController* ads = MakeController();
    Frames(2);
    EXPECT_EQ(ads->interstitialState, AdsState::Error);
    EXPECT_EQ(Lines("Interstitial"), std::vector<std::string>{"Interstitial: Load lỗi"});
    // In the Error state a show does nothing and does not start a new load; that takes a request.
    ads->ShowInterstitial();
    EXPECT_EQ(backend->calls(AdFormat::interstitial).shows, 0);

    ads->RequestInterstitial(false);
    EXPECT_EQ(ads->interstitialState, AdsState::Loading);
    Frames(2);
    EXPECT_EQ(backend->calls(AdFormat::interstitial).loads, 2);
    EXPECT_EQ(ads->interstitialState, AdsState::Loaded);
    EXPECT_EQ(backend->calls(AdFormat::interstitial).shows, 0);  // not asked to show itself
    // A loaded one is not replaced by a request that does not show it.
    ads->RequestInterstitial(false);
    EXPECT_EQ(backend->calls(AdFormat::interstitial).loads, 2);
    // The first call takes the state out of Loaded at once, with no frame needed, so the second
    // finds nothing to show.
    ads->ShowInterstitial();
    ads->ShowInterstitial();
    EXPECT_EQ(backend->calls(AdFormat::interstitial).shows, 1);
    EXPECT_EQ(ads->interstitialState, AdsState::None);
}

TEST_F(AdsOwner, AnInterstitialRequestWhileLoadingOnlyChangesWhetherItShowsItself) {
    ADSController* ads = MakeController();
    // The request lands in the Loading state, so it starts no second load. It does clear the
    // auto-show flag set at creation, and the ad then stays Loaded instead of appearing.
    ads->RequestInterstitial(false);  // the creation's load is still under way
    EXPECT_EQ(backend->calls(AdFormat::interstitial).loads, 1);
    EXPECT_FALSE(ads->interstitialAutoShow);
    Frames(2);
    EXPECT_EQ(ads->interstitialState, AdsState::Loaded);
    EXPECT_EQ(backend->calls(AdFormat::interstitial).shows, 0);
    // Loaded and asked to show: it shows now, without another load.
    ads->RequestInterstitial(true);
    EXPECT_EQ(backend->calls(AdFormat::interstitial).shows, 1);
    EXPECT_EQ(backend->calls(AdFormat::interstitial).loads, 1);
}

TEST_F(AdsOwner, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    // The outcomes are used up in order: the first video is watched to the end, the second is
    // closed early.
    backend->ScriptWatches({Watch::toTheEnd, Watch::closedEarly});
    ADSController* ads = MakeController();
    Frames(1);
    std::vector<bool> told;
    // The overload without a flag behaves like a request with auto-show set.
    ads->RequestRewardBasedVideo(Recorder(told));  // the free offers: plays once loaded
    EXPECT_EQ(ads->rewardState, AdsState::Loading);
    EXPECT_EQ(backend->calls(AdFormat::rewarded).adUnits, std::vector<std::string>{ads->rewardAndroid});
    Frames(3);
    // Loaded says false (nothing watched yet), then the video plays and pays.
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    EXPECT_EQ(ads->rewardState, AdsState::None);
    // Compared before the second video runs, so the list holds the five notices of the first one.
    EXPECT_EQ(Lines("Reward"),
              (std::vector<std::string>{"Reward Based Video: Đã load xong", "Reward Based Video: Đã mở",
                                        "Reward Based Video: Đã bắt đầu chạy",
                                        "Reward Based Video: Đã xem hoàn thành = Xử lý trả thưởng",
                                        "Reward Based Video: Đã đóng"}));

    std::vector<bool> early;
    ads->RequestRewardBasedVideo(true, Recorder(early));
    Frames(3);
    // The single false comes from the load. Closing early adds no further call, so a caller cannot
    // wait for a second answer to learn that the video was abandoned.
    EXPECT_EQ(early, std::vector<bool>{false});
    EXPECT_EQ(backend->calls(AdFormat::rewarded).shows, 2);
}

TEST_F(AdsOwner, AFailedRewardedLoadSaysFalseAndTheNextRequestLoadsAgain) {
    backend->ScriptLoads(AdFormat::rewarded, {Load::fails});
    ADSController* ads = MakeController();
    Frames(1);
    std::vector<bool> told;
    ads->RequestRewardBasedVideo(true, Recorder(told));
    Frames(2);
    // A failed load and a finished load both report false to the callback; rewardState tells them
    // apart.
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(ads->rewardState, AdsState::Error);
    EXPECT_EQ(Lines("Reward"), std::vector<std::string>{"Reward Based Video: Load lỗi"});
    ads->ShowRewardBasedVideo();  // nothing loaded: nothing shown
    EXPECT_EQ(backend->calls(AdFormat::rewarded).shows, 0);
    ads->RequestRewardBasedVideo(true, Recorder(told));
    Frames(3);
    EXPECT_EQ(backend->calls(AdFormat::rewarded).loads, 2);
    // The same record is used for both requests: false from the failed load, false from the good
    // load, then true from the watched video.
    EXPECT_EQ(told, (std::vector<bool>{false, false, true}));
}

TEST_F(AdsOwner, ARewardedRequestWhileLoadingHandsTheOutcomeToTheNewCaller) {
    ADSController* ads = MakeController();
    Frames(1);
    std::vector<bool> first, second;
    ads->RequestRewardBasedVideo(false, Recorder(first));
    // Replaces both the callback and the auto-show flag of the load under way. The first caller is
    // dropped without a word, not even the false for the finished load.
    ads->RequestRewardBasedVideo(true, Recorder(second));
    EXPECT_EQ(backend->calls(AdFormat::rewarded).loads, 1);
    EXPECT_TRUE(ads->rewardVideoAutoShow);
    Frames(3);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<bool>{false, true}));
}

TEST_F(AdsOwner, ALoadedVideoWaitsUntilARequestAsksToShowIt) {
    ADSController* ads = MakeController();
    Frames(1);
    std::vector<bool> told;
    ads->RequestRewardBasedVideo(false, Recorder(told));
    Frames(3);
    EXPECT_EQ(ads->rewardState, AdsState::Loaded);
    EXPECT_EQ(backend->calls(AdFormat::rewarded).shows, 0);
    EXPECT_EQ(told, std::vector<bool>{false});
    std::vector<bool> offer;
    // The video is already loaded, so this shows it in the call itself and adds no load.
    ads->RequestRewardBasedVideo(true, Recorder(offer));
    EXPECT_EQ(backend->calls(AdFormat::rewarded).shows, 1);
    EXPECT_EQ(backend->calls(AdFormat::rewarded).loads, 1);
    Frames(2);
    // The load's false went to the earlier recorder, so the new caller hears just the true.
    EXPECT_EQ(offer, std::vector<bool>{true});
}

TEST_F(AdsOwner, TheNativeAdLoadsOnceUntilItFailsAndTheBannerPassesStraightThrough) {
    backend->ScriptLoads(AdFormat::native, {Load::succeeds, Load::fails});
    backend->ScriptLoads(AdFormat::banner, {Load::fails});
    ADSController* ads = MakeController();
    // The second of these requests is ignored because the first is still loading. The view
    // measures 320 by 150 although the position passed is 100 by 100.
    ads->RequestNativeExpressAdView({0, 0, 100, 100});
    ads->RequestNativeExpressAdView({0, 0, 100, 100});
    EXPECT_EQ(ads->nativeState, AdsState::Loading);
    ASSERT_TRUE(ads->nativeExpressAdView);
    EXPECT_EQ(ads->nativeExpressAdView->width(), 320);
    EXPECT_EQ(ads->nativeExpressAdView->height(), 150);
    Frames(2);
    EXPECT_EQ(ads->nativeState, AdsState::Loaded);
    ads->RequestNativeExpressAdView({});
    EXPECT_EQ(backend->calls(AdFormat::native).loads, 1);
    // Sets the state by hand, since a Loaded ad would make the next request do nothing.
    ads->nativeState = AdsState::None;  // as after it was opened
    ads->RequestNativeExpressAdView({});
    Frames(2);
    EXPECT_EQ(ads->nativeState, AdsState::Error);
    // Error allows another load, the third. Its notice needs a frame that has not run yet, so the
    // log below still has two native lines.
    ads->RequestNativeExpressAdView({});
    EXPECT_EQ(backend->calls(AdFormat::native).loads, 3);
    EXPECT_EQ(Lines("Native"),
              (std::vector<std::string>{"Native express: Đã load xong", "Native express: Load lỗi"}));
    EXPECT_EQ(Lines("Banner"), std::vector<std::string>{"Banner: Lỗi khi load"});

    // A new banner takes the place of the old one, which goes.
    ads->RequestBanner();
    EXPECT_EQ(backend->calls(AdFormat::banner).destroys, 1);
    Frames(2);
    ads->HideBanner();
    ads->ShowBanner();
    ads->DestroyBanner();
    // The call does not reach the back end: shows stays at 1, from the call made before the banner
    // was destroyed. The view object itself remains and reports that it is not visible.
    ads->ShowBanner();  // a destroyed banner stays gone
    EXPECT_EQ(backend->calls(AdFormat::banner).loads, 2);
    EXPECT_EQ(backend->calls(AdFormat::banner).hides, 1);
    EXPECT_EQ(backend->calls(AdFormat::banner).shows, 1);
    EXPECT_EQ(backend->calls(AdFormat::banner).destroys, 2);
    EXPECT_FALSE(ads->bannerView->visible());
}

TEST_F(AdsOwner, NoticesForAControllerThatIsGoneAreDropped) {
    ADSController* ads = MakeController();
    Frames(1);
    std::vector<bool> told;
    ads->RequestRewardBasedVideo(true, Recorder(told));
    // The load is still under way, so its notices arrive when the controller that asked has gone.
    // They must not reach its callback.
    engine::Destroy(&ads->gameObject());
    Frames(3);
    EXPECT_EQ(ADSController::Instance, nullptr);
    EXPECT_TRUE(told.empty());
    // The next scene's controller takes over the shared video.
    ADSController* next = MakeController();
    Frames(1);
    next->RequestRewardBasedVideo(true, Recorder(told));
    Frames(3);
    // Both values come from the new request; a late notice from the first would have added one
    // more.
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST_F(AdsOwner, WithoutABackEndEveryAdFailsQuietly) {
    // Removes the back end that SetUp installed, which leaves the fixture's own pointer unusable
    // for the rest of this test.
    ads::SetBackend(nullptr);
    ADSController* ads = MakeController();
    Frames(1);
    std::vector<bool> told;
    ads->RequestRewardBasedVideo(Recorder(told));
    Frames(2);
    EXPECT_EQ(ads->interstitialState, AdsState::Error);
    EXPECT_EQ(ads->rewardState, AdsState::Error);
    // The caller still gets its false, so code waiting for an answer is not left hanging.
    EXPECT_EQ(told, std::vector<bool>{false});
    ads->ShowInterstitial();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Banner: Lỗi khi load", "Interstitial: Load lỗi",
                                                     "Reward Based Video: Load lỗi"}));
}
