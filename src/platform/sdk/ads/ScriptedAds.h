// A back end for tests: every load and every rewarded video plays out as the test wrote it, one
// outcome per call, and every call is counted. Loads answer at the next Update; a shown
// interstitial opens and closes at once; a rewarded video opens, starts, pays (when watched to
// the end) and closes, all by the next Update.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/sdk/ads/AdsBackend.h"

namespace ads {

class ScriptedAds final : public AdsBackend {
public:
    enum class Load { succeeds, fails };
    enum class Watch { toTheEnd, closedEarly };

    // The outcomes of the next loads of one kind, in order; once used up, loads succeed.
    void ScriptLoads(AdFormat format, std::initializer_list<Load> outcomes);
    // How the next rewarded videos end, in order; once used up, they are watched to the end.
    void ScriptWatches(std::initializer_list<Watch> outcomes);

    struct Calls {
        int loads = 0;
        int shows = 0;  // ads actually put on the screen
        int hides = 0;
        int destroys = 0;
        std::vector<std::string> adUnits;  // of each load
    };
    const Calls& calls(AdFormat format) const { return calls_[int(format)]; }

protected:
    void StartLoad(Ad& ad) override;
    void ShowAd(Ad& ad) override;
    void HideAd(Ad& ad) override { ++calls_[int(ad.format())].hides; }
    void DestroyAd(Ad& ad) override { ++calls_[int(ad.format())].destroys; }
    void Advance(float unscaledSeconds) override;

private:
    struct Pending {
        std::weak_ptr<Ad> ad;
        bool succeeds;
    };
    std::deque<Load> loads_[4];
    std::deque<Watch> watches_;
    Calls calls_[4];
    std::vector<Pending> pending_;
};

}  // namespace ads
