#include "race/RaceScoresOnline.h"

#include <utility>

#include "core/Modules.h"
#include "online/ScoreServer.h"

void RaceScoresOnline::Awake() {
    RaceScores::current = this;
}

void RaceScoresOnline::OnDestroy() {
    if (RaceScores::current == this) RaceScores::current = nullptr;
}

void RaceScoresOnline::PostCounters(std::function<void(bool posted)> done) {
    // The shared post takes the counters it sent off winNow, loseNow and failNow once the server
    // took them, and leaves them for the next post otherwise.
    ended_ = false;
    StartRoutine(online::PostScore(statusPost_, &ended_));
    StartRoutine(ReportWhenEnded(std::move(done)));
}

engine::Routine RaceScoresOnline::ReportWhenEnded(std::function<void(bool posted)> done) {
    co_await engine::WaitUntil([this] { return ended_; });
    if (done) done(statusPost_);
}

void RaceScoresOnline::FetchTwoPlayerList(std::function<void(online::RankingList)> done) {
    StartRoutine(online::GetRankingList(Modules::linkGetDataMultiplayer, online::MultiplayerListForm(),
                                        [done = std::move(done)](const online::RankingList& list) {
                                            if (done) done(list);
                                        }));
}
