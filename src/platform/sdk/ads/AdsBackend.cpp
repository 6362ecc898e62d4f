/*
 * Keeps the load and visibility flags of ads and passes the real work to the installed back end.
 * Load and Show set flags on the ad, then call the back end's virtual hooks; outcomes return
 * through FinishLoad and Raise into a queue, which Update hands to the listeners. A serial number
 * ties an ad to its maker, so an ad whose maker is no longer installed reaches no back end.
 */
#include "platform/sdk/ads/AdsBackend.h"

namespace ads {

namespace {
// Starts at 1 because 0 marks a back end that is being destroyed and so matches no ad.
std::uint64_t g_nextSerial = 1;

// With no back end installed: every load fails, nothing is ever shown.
class NoAds final : public AdsBackend {
protected:
    void StartLoad(Ad& ad) override { pending_.push_back(ad.weak_from_this()); }
    void ShowAd(Ad&) override {}
    void Advance(float) override {
        std::vector<std::weak_ptr<Ad>> pending;
        pending.swap(pending_);
        // Two Loads before one Advance leave two entries: the first FinishLoad clears loading_,
        // the second returns early, so one failedToLoad is queued.
        for (auto& weak : pending)
            if (auto ad = weak.lock()) FinishLoad(*ad, false);
    }

private:
    std::vector<std::weak_ptr<Ad>> pending_;
};

std::unique_ptr<AdsBackend>& Installed() {
    static std::unique_ptr<AdsBackend> backend;
    return backend;
}
}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::banner:
            return "banner";
        case AdFormat::interstitial:
            return "interstitial";
        case AdFormat::native:
            return "native";
        case AdFormat::rewarded:
            return "rewarded";
    }
    return "?";
}

const char* AdEventName(AdEvent event) {
    switch (event) {
        case AdEvent::loaded:
            return "loaded";
        case AdEvent::failedToLoad:
            return "failedToLoad";
        case AdEvent::opened:
            return "opened";
        case AdEvent::started:
            return "started";
        case AdEvent::rewarded:
            return "rewarded";
        case AdEvent::closed:
            return "closed";
        case AdEvent::leftApplication:
            return "leftApplication";
    }
    return "?";
}

// ---- Ad ----

Ad::~Ad() {
    if (AdsBackend* b = Owner(); b && !destroyed_) b->DestroyAd(*this);
}

AdsBackend* Ad::Owner() const {
    // Never makes a back end: an ad may be released while its own back end is going away.
    AdsBackend* b = Installed().get();
    // Serials are compared, not addresses, since a new back end may be allocated where an old one
    // stood.
    return b && b->serial_ == owner_ ? b : nullptr;
}

void Ad::Load(const AdRequest& request) {
    Load(request, adUnitId_);
}

void Ad::Load(const AdRequest&, const std::string& adUnitId) {
    AdsBackend* b = Owner();
    if (!b || destroyed_) return;
    adUnitId_ = adUnitId;
    loading_ = true;
    loaded_ = false;
    b->StartLoad(*this);
}

void Ad::Show() {
    AdsBackend* b = Owner();
    if (!b || destroyed_ || !loaded_) return;
    // Full-screen ads need another Load before the next Show; a banner or native ad stays loaded,
    // so it can return after Hide.
    if (format_ == AdFormat::interstitial || format_ == AdFormat::rewarded)
        loaded_ = false;
    else
        visible_ = true;
    b->ShowAd(*this);
}

void Ad::Hide() {
    AdsBackend* b = Owner();
    if (!b || destroyed_ || !visible_) return;
    visible_ = false;
    b->HideAd(*this);
}

void Ad::Destroy() {
    AdsBackend* b = Owner();
    if (destroyed_) return;
    // Set even when the maker is gone. It also stops the destructor from calling DestroyAd a
    // second time, and Update drops notices still queued.
    destroyed_ = true;
    loading_ = loaded_ = visible_ = false;
    if (b) b->DestroyAd(*this);
}

// ---- AdsBackend ----

AdsBackend::AdsBackend() : serial_(g_nextSerial++) {}
// Releasing rewarded_ after this body can run ~Ad, which must not call back into a half-destroyed
// object.
AdsBackend::~AdsBackend() {
    // The ads this back end made go quiet before its parts are taken down.
    serial_ = 0;
}

std::shared_ptr<Ad> AdsBackend::Make(AdFormat format, const std::string& adUnitId) {
    return std::shared_ptr<Ad>(new Ad(format, adUnitId, serial_));
}

std::shared_ptr<Ad> AdsBackend::CreateBanner(const std::string& adUnitId) {
    return Make(AdFormat::banner, adUnitId);
}

std::shared_ptr<Ad> AdsBackend::CreateInterstitial(const std::string& adUnitId) {
    return Make(AdFormat::interstitial, adUnitId);
}

std::shared_ptr<Ad> AdsBackend::CreateNative(const std::string& adUnitId, float width, float height) {
    std::shared_ptr<Ad> ad = Make(AdFormat::native, adUnitId);
    ad->width_ = width;
    ad->height_ = height;
    return ad;
}

std::shared_ptr<Ad> AdsBackend::RewardBasedVideo() {
    if (!rewarded_) rewarded_ = Make(AdFormat::rewarded, "");
    return rewarded_;
}

void AdsBackend::FinishLoad(Ad& ad, bool succeeded) {
    // Drops an answer that comes after Destroy, or a second answer to the same load.
    if (ad.destroyed_ || !ad.loading_) return;
    ad.loading_ = false;
    ad.loaded_ = succeeded;
    // A banner appears as soon as it has loaded.
    if (succeeded && ad.format_ == AdFormat::banner) ad.visible_ = true;
    Raise(ad, succeeded ? AdEvent::loaded : AdEvent::failedToLoad);
}

void AdsBackend::Raise(Ad& ad, AdEvent event) {
    // The weak pointer keeps a queued notice from prolonging the ad's life.
    notices_.push_back({ad.weak_from_this(), event});
}

void AdsBackend::Update(float unscaledSeconds) {
    Advance(unscaledSeconds);
    // Notices raised while these are handled (a listener that shows the ad it was told about)
    // wait for the next frame.
    delivering_.swap(notices_);
    for (const Notice& n : delivering_) {
        // Holds the ad through the call, even if its listener drops the last outside reference.
        std::shared_ptr<Ad> ad = n.ad.lock();
        if (!ad || ad->destroyed_ || !ad->listener_) continue;
        // A copy: the listener may replace itself.
        std::function<void(AdEvent)> listener = ad->listener_;
        listener(n.event);
    }
    delivering_.clear();
}

void SetBackend(std::unique_ptr<AdsBackend> backend) {
    // The new pointer is stored before the old back end is deleted, so ads released during that
    // deletion already find a different owner.
    Installed() = std::move(backend);
}

AdsBackend& Backend() {
    std::unique_ptr<AdsBackend>& b = Installed();
    if (!b) b = std::make_unique<NoAds>();
    return *b;
}

void Update(float unscaledSeconds) {
    Backend().Update(unscaledSeconds);
}

}  // namespace ads
