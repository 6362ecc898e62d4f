// The advertising layer the game talks to: ad objects of four kinds (a banner, an interstitial,
// a fixed-size native ad and the shared rewarded video) made by one process-wide back end.
//
// Nothing here waits: loading and showing only start the work, and every outcome (loaded,
// failed, opened, started, rewarded, closed, left the application) comes back later as a notice
// to the ad's listener. Notices are handed over on the main thread by Update, which the front end
// calls once a frame; none is ever delivered inside the call that caused it. When no back end is
// installed every load fails, so a game without ads runs as one whose ads never arrive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ads {

enum class AdFormat { banner, interstitial, native, rewarded };

enum class AdEvent { loaded, failedToLoad, opened, started, rewarded, closed, leftApplication };

const char* AdFormatName(AdFormat format);
const char* AdEventName(AdEvent event);

// The request every load sends. The game asks for nothing beyond the defaults, so it carries no
// options yet; it is built once and reused.
struct AdRequest {};

class AdsBackend;

// One ad the back end made. It answers through its listener; dropping the last reference
// destroys it (a full-screen ad already on the screen stays there until the player closes it).
class Ad : public std::enable_shared_from_this<Ad> {
public:
    ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }

    // The handler of this ad's notices; setting it replaces the earlier one.
    void SetListener(std::function<void(AdEvent)> listener) { listener_ = std::move(listener); }

    // Starts a load; `loaded` or `failedToLoad` follows.
    void Load(const AdRequest& request);
    // The rewarded video names its ad unit with each load.
    void Load(const AdRequest& request, const std::string& adUnitId);
    // Loaded and not yet shown (an interstitial and the rewarded video are used up by showing).
    bool IsLoaded() const { return loaded_; }
    bool IsLoading() const { return loading_; }
    // Shows a loaded ad; an ad that is not loaded is not shown.
    void Show();
    // The banner and the native ad leave the screen and come back.
    void Hide();
    void Destroy();
    bool destroyed() const { return destroyed_; }
    // Banner and native ad: on the screen now.
    bool visible() const { return visible_; }
    // Native ad: its size in canvas units (the banner spans the width of the screen).
    float width() const { return width_; }
    float height() const { return height_; }

private:
    friend class AdsBackend;
    Ad(AdFormat format, std::string adUnitId, std::uint64_t owner)
        : format_(format), adUnitId_(std::move(adUnitId)), owner_(owner) {}
    AdsBackend* Owner() const;  // the back end that made it, while it is still the installed one

    AdFormat format_;
    std::string adUnitId_;
    std::uint64_t owner_;
    std::function<void(AdEvent)> listener_;
    bool loading_ = false;
    bool loaded_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
    float width_ = 0, height_ = 0;
};

class AdsBackend {
public:
    AdsBackend();
    virtual ~AdsBackend();
    AdsBackend(const AdsBackend&) = delete;
    AdsBackend& operator=(const AdsBackend&) = delete;

    // A smart-size banner along the top of the screen.
    std::shared_ptr<Ad> CreateBanner(const std::string& adUnitId);
    std::shared_ptr<Ad> CreateInterstitial(const std::string& adUnitId);
    // A native ad of a fixed size (canvas units) at the top of the screen.
    std::shared_ptr<Ad> CreateNative(const std::string& adUnitId, float width, float height);
    // The one rewarded video of the process, made on the first ask.
    std::shared_ptr<Ad> RewardBasedVideo();

    // Once a frame: advances what the back end is doing by `unscaledSeconds` (ads run in real
    // time, paused game or not) and hands over the notices raised since the last call, in order.
    void Update(float unscaledSeconds);

protected:
    // A load began; answer later with FinishLoad (never from inside this call).
    virtual void StartLoad(Ad& ad) = 0;
    // Puts a loaded ad on the screen. Interstitials and rewarded videos are used up at once;
    // the back end raises their opened / started / rewarded / closed notices as they happen.
    virtual void ShowAd(Ad& ad) = 0;
    virtual void HideAd(Ad&) {}
    // The ad is gone (destroyed or released): take its banner or native panel off the screen.
    virtual void DestroyAd(Ad&) {}
    virtual void Advance(float /*unscaledSeconds*/) {}

    // Ends a pending load: the ad becomes loaded (or not) now and its notice is queued.
    void FinishLoad(Ad& ad, bool succeeded);
    // Queues a notice for the ad's listener; a destroyed or released ad gets nothing.
    void Raise(Ad& ad, AdEvent event);

private:
    friend class Ad;
    std::shared_ptr<Ad> Make(AdFormat format, const std::string& adUnitId);
    struct Notice {
        std::weak_ptr<Ad> ad;
        AdEvent event;
    };
    std::uint64_t serial_;
    std::shared_ptr<Ad> rewarded_;
    std::vector<Notice> notices_;
    std::vector<Notice> delivering_;
};

// Installs the back end every ad is made by from now on (nullptr: none, every load fails).
// Ads made by an earlier back end go quiet: their calls do nothing and they get no notices.
void SetBackend(std::unique_ptr<AdsBackend> backend);
// The installed back end (never null: without one, a back end whose loads all fail).
AdsBackend& Backend();
// AdsBackend::Update of the installed back end; the front end calls it once a frame.
void Update(float unscaledSeconds);

}  // namespace ads
