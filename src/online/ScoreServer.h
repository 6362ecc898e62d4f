// The one way the game talks to its score server, shared by the leaderboard page, the
// two-player board and the rival loader: a form posted through Modules::httpClient and an
// answer that a routine awaits.
//
//   engine::Routine PageAchievement::PostScore() { return online::PostScore(statusPost); }
//
//   online::ScoreAnswer answer = online::PostForm(Modules::linkGetCountry, form);
//   co_await answer;
//   online::RankingList list = online::ParseRankingList(answer.Text());
//
// The answer is looked at every Modules::requestTime seconds of game time for Modules::maxTime
// of those steps, then every frame until the request ends. The request itself ends after
// maxTime seconds of real time at the latest, so no routine waits on a silent server for ever,
// and nothing waits within a frame.
#pragma once

#include <functional>
#include <string>

#include "online/RankingList.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"

namespace online {

class ScoreAnswer : public engine::Awaitable<ScoreAnswer> {
public:
    // A null request (no HTTP client) is an answer that failed at once.
    explicit ScoreAnswer(net::HttpRequestPtr request) : request_(std::move(request)) {}

    void OnSuspend();
    bool Ready() const override;

    // The body; empty when the request failed (no connection, time-out, an error status).
    const std::string& Text() const;
    bool Failed() const { return !request_ || request_->HasError(); }
    const net::HttpRequestPtr& Request() const { return request_; }

private:
    net::HttpRequestPtr request_;
    mutable double nextCheck_ = 0;
    mutable float runTime_ = 0;
};

// Starts the POST of `form` to `url`, with a time-out of Modules::maxTime seconds.
ScoreAnswer PostForm(const std::string& url, const net::Form& form);

// The score post of the three owners: nothing is sent when the device's identifier reads
// "Null" (`statusPost` opens at once); otherwise `statusPost` is true only when the server
// answered "Done", and the race counters sent are then taken off Modules::winNow, loseNow and
// failNow (races that ended while the post was on its way stay for the next one).
// `ended`, when given, turns true once the answer is in, whatever it was.
engine::Routine PostScore(bool& statusPost, bool* ended = nullptr);

// Posts a ranking-list request and hands the parsed answer to `onList`; a failed request reads
// as no list.
engine::Routine GetRankingList(std::string url, net::Form form,
                               std::function<void(const RankingList&)> onList);

// The stored country code, "" when none (the forms send "Null" for it).
std::string StoredCountry();

}  // namespace online
