// The desktop game's ads: house ads drawn by the game itself on a canvas of their own above
// everything else. Every load succeeds after a short moment.
//   - The interstitial is a page about the game's own features, closed with the button
//     "ButtonCloseAd" ("✕").
//   - The rewarded video is a little animated scene of the run with a progress bar that fills
//     over `videoSeconds` of real time; watched to the end it pays, and "ButtonCloseAd" closes
//     it at any time (before the end it pays nothing).
//   - The banner is a strip along the top of the screen; the native ad a 320 x 150 card below it.
//     Neither takes taps, so nothing of the page underneath is lost.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/sdk/ads/AdsBackend.h"
#include "platform/sdk/ads/HouseAdTexts.h"

namespace engine {
class GameObject;
}
namespace ui {
class Image;
class Label;
}  // namespace ui

namespace ads {

class HouseAds final : public AdsBackend {
public:
    static constexpr const char* kCanvasName = "HouseAdsCanvas";
    static constexpr const char* kCloseButtonName = "ButtonCloseAd";
    static constexpr int kSortingOrder = 1000;

    float loadSeconds = 0.4f;
    float videoSeconds = 5;
    // The texts in the player's language, asked for whenever an ad is drawn (the banner every
    // frame, so a change of language shows at once). Unset, the ads speak English.
    std::function<HouseAdTexts()> texts;

    HouseAds();
    ~HouseAds() override;

    // The page or video on the screen now, if any (tests and the console look for these).
    engine::GameObject* fullScreenPage() const { return page_.get(); }
    // Seconds of the rewarded video watched so far.
    float videoWatched() const { return watched_; }

protected:
    void StartLoad(Ad& ad) override;
    void ShowAd(Ad& ad) override;
    void HideAd(Ad& ad) override;
    void DestroyAd(Ad& ad) override;
    void Advance(float unscaledSeconds) override;

private:
    struct Pending {
        std::weak_ptr<Ad> ad;
        float due;
    };
    engine::GameObject* Canvas();
    engine::GameObject* Layer(const char* name);  // "Strips" or "Pages"
    void ShowInterstitialPage(Ad& ad);
    void ShowRewardedVideo(Ad& ad);
    // The game's canvases keep the banner's strip free while the banner is on the screen.
    void KeepBannerStrip();
    void ShowStrip(Ad& ad);
    void AddCloseButton(engine::GameObject* page);
    void CloseFullScreen();
    void AnimateVideo(float dt);
    void AnimatePage();
    void AnimateStrips();
    HouseAdTexts Texts() const;

    std::vector<Pending> pending_;
    float clock_ = 0;
    // Tells the close button whether this back end is still there.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    engine::Ref<engine::GameObject> canvas_;
    // The full-screen ad on show and the ad it reports to.
    engine::Ref<engine::GameObject> page_;
    std::weak_ptr<Ad> pageAd_;
    bool pageIsVideo_ = false;
    float pageTime_ = 0;
    float watched_ = 0;
    bool paid_ = false;
    // The banner strip and the native card, each with the ad it belongs to.
    engine::Ref<engine::GameObject> banner_, native_;
    std::weak_ptr<Ad> bannerAd_, nativeAd_;
};

}  // namespace ads
