#include "online/ScoreServer.h"

#include <algorithm>
#include <cmath>

#include "core/Modules.h"
#include "persistence/DeviceInfo.h"
#include "persistence/SaveLoadData.h"
#include "platform/engine/Time.h"

namespace online {

void ScoreAnswer::OnSuspend() {
    runTime_ = 0;
    nextCheck_ = engine::Time::time + Modules::requestTime;
}

bool ScoreAnswer::Ready() const {
    if (!request_) return true;
    if (runTime_ >= Modules::maxTime) return request_->IsDone();
    if (engine::Time::time < nextCheck_) return false;
    if (request_->IsDone()) return true;
    runTime_ += Modules::requestTime;
    nextCheck_ = engine::Time::time + Modules::requestTime;
    return false;
}

const std::string& ScoreAnswer::Text() const {
    static const std::string none;
    return request_ ? request_->Text() : none;
}

ScoreAnswer PostForm(const std::string& url, const net::Form& form) {
    net::HttpClient* http = Modules::httpClient;
    if (!http) return ScoreAnswer(nullptr);
    net::HttpOptions options;
    options.timeoutMs = int(std::lround(std::clamp(Modules::maxTime, 0.1f, 600.0f) * 1000.0f));
    options.connectTimeoutMs = std::min(options.connectTimeoutMs, options.timeoutMs);
    return ScoreAnswer(http->Post(url, form, options));
}

std::string StoredCountry() {
    return SaveLoadData::LoadData("CodeCountry", true);
}

namespace {
// Race counters on their way to the server in a post not yet answered. Two posts can be under
// way at once (the rival loader's at a run's reset and the leaderboard's), so each sends only
// what no other post carries, or one race would count twice on the boards.
struct CountersInFlight {
    int win = 0, lose = 0, fail = 0;
};
CountersInFlight gInFlight;

// Holds a post's share of the counters while it travels; gives it back whatever the answer is,
// also when the routine ends early with its object.
class CountersSent {
public:
    CountersSent(int win, int lose, int fail) : win_(win), lose_(lose), fail_(fail) {
        gInFlight.win += win_;
        gInFlight.lose += lose_;
        gInFlight.fail += fail_;
    }
    ~CountersSent() {
        gInFlight.win -= win_;
        gInFlight.lose -= lose_;
        gInFlight.fail -= fail_;
    }
    CountersSent(const CountersSent&) = delete;
    CountersSent& operator=(const CountersSent&) = delete;

private:
    int win_, lose_, fail_;
};
}  // namespace

engine::Routine PostScore(bool& statusPost, bool* ended) {
    const std::string idUser = persistence::Device().DeviceUniqueIdentifier();
    if (idUser == "Null") {
        statusPost = true;
        if (ended) *ended = true;
        co_return;
    }
    ScorePost post;
    post.idUser = idUser;
    post.name = Modules::fbName;
    post.avatar = Modules::fbLinkAvatar;
    post.totalScore = Modules::totalScore;
    post.country = StoredCountry();
    post.win = std::max(0, Modules::winNow - gInFlight.win);
    post.lose = std::max(0, Modules::loseNow - gInFlight.lose);
    post.fail = std::max(0, Modules::failNow - gInFlight.fail);
    const CountersSent sent(post.win, post.lose, post.fail);
    ScoreAnswer answer = PostForm(Modules::linkPost, ScorePostForm(post));
    co_await answer;
    if (IsPostDone(answer.Text())) {
        statusPost = true;
        Modules::winNow = std::max(0, Modules::winNow - post.win);
        Modules::loseNow = std::max(0, Modules::loseNow - post.lose);
        Modules::failNow = std::max(0, Modules::failNow - post.fail);
    } else {
        statusPost = false;
    }
    if (ended) *ended = true;
}

engine::Routine GetRankingList(std::string url, net::Form form,
                               std::function<void(const RankingList&)> onList) {
    ScoreAnswer answer = PostForm(url, form);
    co_await answer;
    const RankingList list = ParseRankingList(answer.Text());
    if (onList) onList(list);
}

}  // namespace online
