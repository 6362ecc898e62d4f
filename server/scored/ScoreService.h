// The score scripts behind their paths: the score post, the world, country and two-player
// lists, the mission and challenge of the day, the share link and the game icon, and a
// health address for load balancers.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "scored/DailyCatalogue.h"
#include "scored/Form.h"
#include "scored/HttpServer.h"
#include "scored/ProgressScripts.h"
#include "scored/ProofQueue.h"
#include "scored/RankingCache.h"
#include "scored/RateLimiter.h"
#include "scored/ScoreStore.h"
#include "scored/Verifier.h"

namespace scored {

struct ServiceSettings {
    std::int64_t maxScore = 10'000'000;  // a higher posted best is refused as implausible
    std::int64_t maxRaceCount = 1000;    // per post, for each of win, lose and fail
    double rateLimit = 50;               // requests a second per client address; 0 turns it off
    double rateBurst = 100;
    bool cache = true;
    std::int64_t cacheTtlMs = -1;  // -1: never on a database of our own, 1 s on a shared one
    std::size_t maxFormFields = 32;
    std::string storeLink;  // where the share link sends players; empty: a page of our own
    // The day whose mission and challenge are served, in days since 1970-01-01 (UTC); unset:
    // today by the server's clock. For tests of the day change.
    std::optional<std::int64_t> today;
    // The world and country lists show only scores proven by playing their runs again.
    bool provenLists = false;
    VerifyLimits proofLimits;
};

struct ServiceClock {
    std::function<std::int64_t()> unixSeconds;
    std::function<std::int64_t()> monotonicMs;
    static ServiceClock System();
};

class ScoreService {
public:
    ScoreService(ScoreStore& store, ServiceSettings settings, DailyCatalogue missions,
                 DailyCatalogue challenges, ServiceClock clock = ServiceClock::System());

    // Posts are answered once the database has them, through the server's event loop.
    void Attach(HttpServer& server) { server_ = &server; }
    // Where posted run proofs are queued; without one the proof addresses are not served.
    void UseProofs(ProofQueue* queue) { proofs_ = queue; }
    // Where the players' progress is kept; without it the progress addresses are not served.
    void UseProgress(ProgressScripts* scripts) { progress_ = scripts; }
    // A verifier of this server accepted a proof: the lists it may have moved are dropped (on
    // the event loop). Safe from any thread.
    void ProvenChanged();
    void Handle(const HttpRequest& request, HttpResponse& response);
    // Until every post handed to the database has come back; before the server goes.
    void WaitForPosts();

    const RankingCache& Cache() const { return cache_; }

private:
    // Seconds into the day whose mission and challenge are served.
    std::int64_t DaySeconds() const;
    void PostScore(const Form& form, const HttpRequest& request, HttpResponse& response);
    void Ranking(RankingKind kind, const Form& form, HttpResponse& response, bool marked = false);
    void ChangeLink(HttpResponse& response) const;
    void PostProof(const Form& form, HttpResponse& response);
    void ProofState(const Form& form, HttpResponse& response);

    ScoreStore& store_;
    ServiceSettings settings_;
    DailyCatalogue missions_, challenges_;
    ServiceClock clock_;
    RankingCache cache_;
    RateLimiter limiter_;
    std::string icon_;
    HttpServer* server_ = nullptr;
    ProofQueue* proofs_ = nullptr;
    ProgressScripts* progress_ = nullptr;
    std::mutex postsMutex_;
    std::condition_variable postsDone_;
    int postsInFlight_ = 0;
};

// The text a list answer carries: "name;avatar;value\n" a row, or "null" for no row.
std::string RankingBody(const std::vector<RankingRow>& rows);
// A marked list: "name;avatar;value;P\n" a row, P 1 when the score is proven, else 0.
std::string MarkedRankingBody(const std::vector<RankingRow>& rows);

}  // namespace scored
