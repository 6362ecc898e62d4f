// The owner of the game's advertisements: a banner along the top, an interstitial that pages
// and dialogs show at their own moments, a fixed-size native ad and the rewarded video that pays
// the free keys, boards and coins. It keeps a small load state per kind and tells the caller of
// a rewarded video how it went. Every notice of the ads layer is written to the debug log.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/sdk/ads/AdsBackend.h"
#include "platform/ui/RectTransform.h"

enum class AdsState { None = 0, Created = 1, Loading = 2, Loaded = 3, Error = 4 };

class ADSController : public engine::BehaviourT<ADSController> {
public:
    static inline ADSController* Instance = nullptr;

    // The ads themselves, made on demand (the rewarded video is the ads layer's shared one).
    std::shared_ptr<ads::Ad> bannerView, interstitial, nativeExpressAdView, rewardBasedVideo;
    ads::AdRequest adRequest;  // built once, reused for every load

    // Ad unit identifiers (scene settings). The desktop game shows its own house ads under
    // these names; the second set belongs to the other phone platform and is not read here.
    std::string bannerAndroid = "kestrovan-house-banner";
    std::string interstitialAndroid = "kestrovan-house-interstitial";
    std::string nativeAndroid = "kestrovan-house-native";
    std::string rewardAndroid = "kestrovan-house-reward";
    std::string bannerIOS = "kestrovan-house-banner";
    std::string interstitialIOS = "kestrovan-house-interstitial";
    std::string nativeIOS = "kestrovan-house-native";
    std::string rewardIOS = "kestrovan-house-reward";

    // Show the ad as soon as it has loaded.
    bool interstitialAutoShow = false;
    bool rewardVideoAutoShow = false;
    AdsState interstitialState = AdsState::None;
    AdsState nativeState = AdsState::None;
    AdsState rewardState = AdsState::None;
    // Told how the rewarded video went: true only once it was watched to the end.
    std::function<void(bool)> callBack;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();

    void RequestInterstitial(bool autoShow);
    void ShowInterstitial();
    void DestroyInterstitial();

    // The native ad is always 320 x 150 at the top of the screen, whatever rectangle is asked for.
    void RequestNativeExpressAdView(ui::Rect rect);
    void ShowNativeExpress();
    void HideNativeExpress();
    void DestroyNativeExpress();

    void RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> callReward);
    // The free board and key offers: the video plays as soon as it has loaded.
    void RequestRewardBasedVideo(std::function<void(bool)> callReward) {
        RequestRewardBasedVideo(true, std::move(callReward));
    }
    void ShowRewardBasedVideo();

    // Notices of the banner.
    void HandleAdLoaded();
    void HandleAdFailedToLoad();
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // Notices of the interstitial.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad();
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    // Notices of the native ad.
    void HandleNativeExpressAdLoaded();
    void HandleNativeExpresseAdFailedToLoad();
    void HandleNativeExpressAdOpened();
    void HandleNativeExpressAdClosed();
    void HandleNativeExpressAdLeftApplication();
    // Notices of the rewarded video.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoLeftApplication();

private:
    std::shared_ptr<ads::Ad> replacedBanner_;  // on the screen until its successor has loaded
    // Routes the notices of one ad to this controller's handlers for as long as it lives.
    void Subscribe(ads::Ad& ad);
    void HandleEvent(ads::AdFormat format, ads::AdEvent event);
    void Reward(bool watched);
};
