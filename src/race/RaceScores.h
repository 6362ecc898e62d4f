// What the race needs of the score server, filled in by the online side: the best score's post,
// which carries the race counters (won, lost, abandoned since the last post that landed), and the
// two-player list. The race itself never builds a request.
#pragma once

#include <functional>

#include "online/RankingList.h"

class RaceScores {
public:
    virtual ~RaceScores() = default;

    // Posts the best score with Modules::winNow, loseNow and failNow. `done(true)` once the server
    // took it; the counters are then cleared by the poster, and kept for the next post otherwise.
    virtual void PostCounters(std::function<void(bool posted)> done) = 0;
    // The two-player list, or an empty one when the server could not be reached.
    virtual void FetchTwoPlayerList(std::function<void(online::RankingList)> done) = 0;

    // The poster in use; none until the online side sets one (the ranking panel then keeps its
    // loading label).
    static inline RaceScores* current = nullptr;
};
