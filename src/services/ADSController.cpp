/*
 * Loads and shows the game's ads, driven by the notices they send back. A request starts a load;
 * the notice comes back through the listener set in Subscribe, HandleEvent picks the handler by
 * format and event, and a loaded interstitial or rewarded video goes straight on to its show call
 * when auto-show is set. Awake takes over Instance and the showInterstitial hook before it
 * requests the first ads, while the shared rewarded video is fetched only in Start, so a video
 * request made earlier starts no load. The rewarded callback is kept until the next request
 * replaces it.
 */
#include "services/ADSController.h"

#include "core/Modules.h"
#include "platform/engine/LayerLog.h"
#include "platform/engine/Ref.h"

using ads::AdEvent;
using ads::AdFormat;

void ADSController::Awake() {
    Instance = this;
    // The hook holds a Ref instead of a raw pointer, so a call made after this controller is gone
    // does nothing.
    engine::Ref<ADSController> self(this);
    Modules::showInterstitial = [self] {
        if (ADSController* ads = self.get()) ads->ShowInterstitial();
    };
    RequestBanner();
    // The first interstitial shows itself as soon as it has loaded.
    RequestInterstitial(true);
}

void ADSController::Start() {
    rewardBasedVideo = ads::Backend().RewardBasedVideo();
    // The rewarded video is subscribed once here and reloaded by later requests; the other kinds
    // get a listener with each new ad.
    Subscribe(*rewardBasedVideo);
}

void ADSController::OnDestroy() {
    // A newer controller may have taken over Instance and the hook in its own Awake, and an older
    // one going away must not clear them.
    if (Instance != this) return;
    Instance = nullptr;
    Modules::showInterstitial = nullptr;
}

void ADSController::Subscribe(ads::Ad& ad) {
    // The ad may outlive this controller (the rewarded video is shared): a notice for a
    // controller that is gone is dropped.
    engine::Ref<ADSController> self(this);
    AdFormat format = ad.format();
    ad.SetListener([self, format](AdEvent event) {
        if (ADSController* c = self.get()) c->HandleEvent(format, event);
    });
}

void ADSController::HandleEvent(AdFormat format, AdEvent event) {
    switch (format) {
        case AdFormat::banner:
            switch (event) {
                case AdEvent::loaded:
                    return HandleAdLoaded();
                case AdEvent::failedToLoad:
                    return HandleAdFailedToLoad();
                case AdEvent::opened:
                    return HandleAdOpened();
                case AdEvent::closed:
                    return HandleAdClosed();
                case AdEvent::leftApplication:
                    return HandleAdLeftApplication();
                default:
                    return;
            }
        case AdFormat::interstitial:
            switch (event) {
                case AdEvent::loaded:
                    return HandleInterstitialLoaded();
                case AdEvent::failedToLoad:
                    return HandleInterstitialFailedToLoad();
                case AdEvent::opened:
                    return HandleInterstitialOpened();
                case AdEvent::closed:
                    return HandleInterstitialClosed();
                case AdEvent::leftApplication:
                    return HandleInterstitialLeftApplication();
                default:
                    return;
            }
        case AdFormat::native:
            switch (event) {
                case AdEvent::loaded:
                    return HandleNativeExpressAdLoaded();
                case AdEvent::failedToLoad:
                    return HandleNativeExpresseAdFailedToLoad();
                case AdEvent::opened:
                    return HandleNativeExpressAdOpened();
                case AdEvent::closed:
                    return HandleNativeExpressAdClosed();
                case AdEvent::leftApplication:
                    return HandleNativeExpressAdLeftApplication();
                default:
                    return;
            }
        // This case has no default: an unlisted event just leaves the function because it is the
        // last case, so a format added after it needs a break here first.
        case AdFormat::rewarded:
            switch (event) {
                case AdEvent::loaded:
                    return HandleRewardBasedVideoLoaded();
                case AdEvent::failedToLoad:
                    return HandleRewardBasedVideoFailedToLoad();
                case AdEvent::opened:
                    return HandleRewardBasedVideoOpened();
                case AdEvent::started:
                    return HandleRewardBasedVideoStarted();
                case AdEvent::rewarded:
                    return HandleRewardBasedVideoRewarded();
                case AdEvent::closed:
                    return HandleRewardBasedVideoClosed();
                case AdEvent::leftApplication:
                    return HandleRewardBasedVideoLeftApplication();
            }
    }
}

// ---- banner ----

void ADSController::RequestBanner() {
    // A banner on the screen stays there until the new one has loaded (or failed), so a new
    // request at the start of a run does not leave the strip empty for a moment.
    replacedBanner_ = bannerView && bannerView->visible() ? bannerView : nullptr;
    // bannerView changes at once, so ShowBanner acts on the new banner while the old one stays up
    // in replacedBanner_.
    bannerView = ads::Backend().CreateBanner(bannerAndroid);
    Subscribe(*bannerView);
    bannerView->Load(adRequest);
}

void ADSController::ShowBanner() {
    if (bannerView) bannerView->Show();
}

void ADSController::HideBanner() {
    // During a reload the banner on the screen is the replaced one, so hiding bannerView alone
    // would leave it visible.
    if (replacedBanner_) replacedBanner_->Hide();
    if (bannerView) bannerView->Hide();
}

void ADSController::DestroyBanner() {
    replacedBanner_.reset();
    if (bannerView) bannerView->Destroy();
}

void ADSController::HandleAdLoaded() {
    replacedBanner_.reset();
    engine::Log("Banner: Đã load xong");
}
void ADSController::HandleAdFailedToLoad() {
    replacedBanner_.reset();
    engine::Log("Banner: Lỗi khi load");
}
void ADSController::HandleAdOpened() {
    engine::Log("Banner: Đã hiển thị");
}
void ADSController::HandleAdClosed() {
    engine::Log("Banner: Đã đóng");
}
void ADSController::HandleAdLeftApplication() {
    engine::Log("Banner: Rời khỏi ứng dụng");
}

// ---- interstitial ----

void ADSController::RequestInterstitial(bool autoShow) {
    // An ad loaded earlier without auto-show is waiting, so it is shown now and no load starts.
    if (interstitialState == AdsState::Loaded && autoShow) {
        ShowInterstitial();
        return;
    }
    if (interstitialState == AdsState::Loading) {
        // The load under way decides; only whether it shows itself changes.
        interstitialAutoShow = autoShow;
        return;
    }
    // A loaded ad asked for again without auto-show is kept; one that no longer reports itself
    // loaded, after a showing or a failure, is replaced by a new one.
    if (!interstitial || !interstitial->IsLoaded()) {
        interstitial = ads::Backend().CreateInterstitial(interstitialAndroid);
        Subscribe(*interstitial);
        interstitial->Load(adRequest);
        interstitialState = AdsState::Loading;
    }
    interstitialAutoShow = autoShow;
}

void ADSController::ShowInterstitial() {
    // An interstitial is shown once: the next one needs a new request.
    if (!interstitial || !interstitial->IsLoaded()) return;
    interstitial->Show();
    interstitialAutoShow = false;
    interstitialState = AdsState::None;
}

void ADSController::DestroyInterstitial() {
    if (interstitial) interstitial->Destroy();
}

void ADSController::HandleInterstitialLoaded() {
    engine::Log("Interstitial: Đã load xong");
    interstitialState = AdsState::Loaded;
    // Otherwise the ad waits as Loaded until ShowInterstitial or a request with auto-show brings
    // it up.
    if (interstitialAutoShow) ShowInterstitial();
}

void ADSController::HandleInterstitialFailedToLoad() {
    engine::Log("Interstitial: Load lỗi");
    interstitialState = AdsState::Error;
}

void ADSController::HandleInterstitialOpened() {
    engine::Log("Interstitial: Đã show");
}
void ADSController::HandleInterstitialClosed() {
    engine::Log("Interstitial: Đã đóng");
}
void ADSController::HandleInterstitialLeftApplication() {
    engine::Log("Interstitial: Rời khỏi ứng dụng");
}

// ---- native ad ----

void ADSController::RequestNativeExpressAdView(ui::Rect) {
    // One native ad at a time: a request is ignored while one is loading or loaded, and makes a
    // new ad after an error or once the last one has opened.
    if (nativeState == AdsState::Loading || nativeState == AdsState::Loaded) return;
    nativeExpressAdView = ads::Backend().CreateNative(nativeAndroid, 320, 150);
    Subscribe(*nativeExpressAdView);
    nativeExpressAdView->Load(adRequest);
    nativeState = AdsState::Loading;
}

void ADSController::ShowNativeExpress() {
    if (nativeExpressAdView) nativeExpressAdView->Show();
}

void ADSController::HideNativeExpress() {
    if (nativeExpressAdView) nativeExpressAdView->Hide();
}

void ADSController::DestroyNativeExpress() {
    if (nativeExpressAdView) nativeExpressAdView->Destroy();
}

void ADSController::HandleNativeExpressAdLoaded() {
    engine::Log("Native express: Đã load xong");
    nativeState = AdsState::Loaded;
}

void ADSController::HandleNativeExpresseAdFailedToLoad() {
    engine::Log("Native express: Load lỗi");
    nativeState = AdsState::Error;
}

void ADSController::HandleNativeExpressAdOpened() {
    engine::Log("Native express: Đã show");
    // Given up here and not in ShowNativeExpress, so a shown ad blocks new requests until its
    // opened notice arrives.
    nativeState = AdsState::None;
}

void ADSController::HandleNativeExpressAdClosed() {
    engine::Log("Native express: Đã đóng");
}
void ADSController::HandleNativeExpressAdLeftApplication() {
    engine::Log("Native express: Rời khỏi ứng dụng");
}

// ---- rewarded video ----

void ADSController::RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> callReward) {
    // The latest caller hears the outcome, even of a load an earlier request started.
    callBack = std::move(callReward);
    // callBack is already the new one, so this caller hears the reward of a video loaded for an
    // earlier request.
    if (rewardState == AdsState::Loaded && autoShow) {
        ShowRewardBasedVideo();
        return;
    }
    // A load under way is joined: only the callback and auto-show change. After an error, or in
    // the None state a showing leaves, this loads again.
    if (rewardState != AdsState::Loading && rewardBasedVideo) {
        rewardBasedVideo->Load(adRequest, rewardAndroid);
        rewardState = AdsState::Loading;
    }
    rewardVideoAutoShow = autoShow;
}

void ADSController::ShowRewardBasedVideo() {
    if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded()) return;
    rewardBasedVideo->Show();
    // Set at the showing, not at the closing, so a request made from inside the reward callback
    // can start the next load.
    rewardState = AdsState::None;
    rewardVideoAutoShow = false;
}

void ADSController::Reward(bool watched) {
    // callBack stays set, so one request can hear more than one outcome, such as false on loading
    // and then true on watching.
    if (!callBack) return;
    // A copy: the caller may ask for the next video from inside its callback.
    std::function<void(bool)> call = callBack;
    call(watched);
}

void ADSController::HandleRewardBasedVideoLoaded() {
    engine::Log("Reward Based Video: Đã load xong");
    rewardState = AdsState::Loaded;
    // Loaded is not watched: callers pay on true only.
    Reward(false);
    // Shown after the report, so the false of this load comes before the true of its own showing.
    if (rewardVideoAutoShow) ShowRewardBasedVideo();
}

void ADSController::HandleRewardBasedVideoFailedToLoad() {
    engine::Log("Reward Based Video: Load lỗi");
    rewardState = AdsState::Error;
    Reward(false);
}

void ADSController::HandleRewardBasedVideoRewarded() {
    engine::Log("Reward Based Video: Đã xem hoàn thành = Xử lý trả thưởng");
    Reward(true);
}

void ADSController::HandleRewardBasedVideoOpened() {
    engine::Log("Reward Based Video: Đã mở");
}
void ADSController::HandleRewardBasedVideoStarted() {
    engine::Log("Reward Based Video: Đã bắt đầu chạy");
}
// Closing reports nothing to callBack; only the rewarded notice brings a true.
void ADSController::HandleRewardBasedVideoClosed() {
    engine::Log("Reward Based Video: Đã đóng");
}
void ADSController::HandleRewardBasedVideoLeftApplication() {
    engine::Log("Reward Based Video: Rời khỏi ứng dụng");
}
