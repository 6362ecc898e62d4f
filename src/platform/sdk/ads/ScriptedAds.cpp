/*
 * Answers ad calls from queues of outcomes filled in beforehand and draws nothing. StartLoad
 * settles a load's outcome at once but holds it in pending_ until Advance reports it, while ShowAd
 * raises its events within the call itself. Calls are counted per format on the way.
 */
#include "platform/sdk/ads/ScriptedAds.h"

namespace ads {

void ScriptedAds::ScriptLoads(AdFormat format, std::initializer_list<Load> outcomes) {
    loads_[int(format)].insert(loads_[int(format)].end(), outcomes);
}

void ScriptedAds::ScriptWatches(std::initializer_list<Watch> outcomes) {
    watches_.insert(watches_.end(), outcomes);
}

void ScriptedAds::StartLoad(Ad& ad) {
    Calls& c = calls_[int(ad.format())];
    ++c.loads;
    c.adUnits.push_back(ad.adUnitId());
    std::deque<Load>& script = loads_[int(ad.format())];
    bool succeeds = true;
    // An empty queue means success; otherwise each load uses up one outcome.
    if (!script.empty()) {
        succeeds = script.front() == Load::succeeds;
        script.pop_front();
    }
    pending_.push_back({ad.weak_from_this(), succeeds});
}

void ScriptedAds::ShowAd(Ad& ad) {
    ++calls_[int(ad.format())].shows;
    switch (ad.format()) {
        case AdFormat::interstitial:
            Raise(ad, AdEvent::opened);
            Raise(ad, AdEvent::closed);
            break;
        case AdFormat::rewarded: {
            bool toTheEnd = true;
            if (!watches_.empty()) {
                toTheEnd = watches_.front() == Watch::toTheEnd;
                watches_.pop_front();
            }
            Raise(ad, AdEvent::opened);
            Raise(ad, AdEvent::started);
            if (toTheEnd) Raise(ad, AdEvent::rewarded);
            Raise(ad, AdEvent::closed);
            break;
        }
        case AdFormat::banner:
        case AdFormat::native:
            break;
    }
}

void ScriptedAds::Advance(float) {
    std::vector<Pending> pending;
    // Swapping first leaves pending_ empty, so a load started while results are being reported
    // waits for the next Advance.
    pending.swap(pending_);
    for (const Pending& p : pending)
        if (auto ad = p.ad.lock()) FinishLoad(*ad, p.succeeds);
}

}  // namespace ads
