// What the score server answered a session, kept so that its run proofs play again the same:
// the missions and challenge of the day and the lists change the game, and a replay has no
// server. AnswerRecorder stands between the game and its real client and notes each answer with
// the frame the game saw it on; AnswerPlayer gives a replay's requests those answers on those
// frames. Requests are counted in the order the game makes them, which a replay repeats.
#pragma once

#include <memory>
#include <vector>

#include "app/ReplayFile.h"
#include "platform/net/HttpClient.h"

namespace app {

class AnswerRecorder final : public net::HttpClient {
public:
    explicit AnswerRecorder(std::unique_ptr<net::HttpClient> inner);

    // Where answers are noted from now on (nullptr: nowhere). The answers go on to the game
    // whether or not they are noted.
    void RecordInto(std::vector<ReplayAnswer>* answers) { answers_ = answers; }

    net::HttpRequestPtr Get(std::string url, const net::HttpOptions& options = {}) override;
    net::HttpRequestPtr Post(std::string url, const net::Form& form,
                             const net::HttpOptions& options = {}) override;
    void Poll() override;
    std::size_t InFlight() const override;

private:
    struct Open {
        std::size_t number;
        std::weak_ptr<net::HttpRequest> outer;  // the game's
        net::HttpRequestPtr inner;              // the real client's
    };
    net::HttpRequestPtr Track(net::HttpRequestPtr inner);

    std::unique_ptr<net::HttpClient> inner_;
    std::vector<ReplayAnswer>* answers_ = nullptr;
    std::vector<Open> open_;
    std::size_t made_ = 0;
};

class AnswerPlayer final : public net::HttpClient {
public:
    // `answers` must outlive the player.
    explicit AnswerPlayer(const std::vector<ReplayAnswer>& answers);

    net::HttpRequestPtr Get(std::string url, const net::HttpOptions& options = {}) override;
    net::HttpRequestPtr Post(std::string url, const net::Form& form,
                             const net::HttpOptions& options = {}) override;
    // Answers the requests whose answer came on this frame (or before: a request made after its
    // recorded answer cannot happen in a faithful replay, and is answered at once).
    void Poll() override;
    std::size_t InFlight() const override;

private:
    net::HttpRequestPtr Start(net::HttpMethod method, std::string url, const net::HttpOptions& options);

    const std::vector<ReplayAnswer>& answers_;
    std::vector<std::weak_ptr<net::HttpRequest>> made_;  // by number
    std::size_t next_ = 0;                               // the first answer not given yet
};

}  // namespace app
