/*
 * Passes requests on to a real client while noting the results, or gives noted results back
 * without one. Both classes hand the game HttpRequest objects which they complete themselves in
 * Poll, and both number requests in the order made; that number ties a ReplayAnswer to its
 * request. The game's requests are held weakly, so the game can give one up by dropping it.
 */
#include "app/ServerAnswers.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace app {

AnswerRecorder::AnswerRecorder(std::unique_ptr<net::HttpClient> inner) : inner_(std::move(inner)) {}

net::HttpRequestPtr AnswerRecorder::Track(net::HttpRequestPtr inner) {
    auto outer = std::make_shared<net::HttpRequest>(inner->Method(), inner->Url(), inner->Options());
    // The number is taken even while nothing is being noted, so it stays the request's place in
    // the client's whole sequence.
    open_.push_back({made_++, outer, std::move(inner)});
    return outer;
}

net::HttpRequestPtr AnswerRecorder::Get(std::string url, const net::HttpOptions& options) {
    return Track(inner_->Get(std::move(url), options));
}

net::HttpRequestPtr AnswerRecorder::Post(std::string url, const net::Form& form,
                                         const net::HttpOptions& options) {
    return Track(inner_->Post(std::move(url), form, options));
}

void AnswerRecorder::Poll() {
    inner_->Poll();
    const long frame = input::Input::frameIndex();
    // Returning true removes the entry; false keeps it waiting for the next Poll.
    std::erase_if(open_, [&](Open& o) {
        const net::HttpRequestPtr outer = o.outer.lock();
        // Dropped or cancelled by the game: the real request goes too, and there is nothing to
        // give (a replay's request is dropped or cancelled on the same frame).
        if (!outer || outer->IsDone()) {
            o.inner->Cancel();
            return true;
        }
        if (!o.inner->IsDone()) return false;
        if (o.inner->HasError())
            Fail(*outer, o.inner->Error(), o.inner->Status());
        else
            Answer(*outer, o.inner->Status(), o.inner->Text());
        if (answers_)
            answers_->push_back({frame, o.number, o.inner->Status(), o.inner->Error(), o.inner->Text()});
        return true;
    });
}

// A request the game has dropped still counts here until the next Poll removes it.
std::size_t AnswerRecorder::InFlight() const {
    return open_.size();
}

AnswerPlayer::AnswerPlayer(const std::vector<ReplayAnswer>& answers) : answers_(answers) {}

net::HttpRequestPtr AnswerPlayer::Start(net::HttpMethod method, std::string url,
                                        const net::HttpOptions& options) {
    auto request = std::make_shared<net::HttpRequest>(method, std::move(url), options);
    made_.push_back(request);
    return request;
}

net::HttpRequestPtr AnswerPlayer::Get(std::string url, const net::HttpOptions& options) {
    return Start(net::HttpMethod::get, std::move(url), options);
}

net::HttpRequestPtr AnswerPlayer::Post(std::string url, const net::Form&, const net::HttpOptions& options) {
    return Start(net::HttpMethod::post, std::move(url), options);
}

void AnswerPlayer::Poll() {
    const long frame = input::Input::frameIndex();
    // This relies on the answers being in frame order: with answers for frames 10, 10 and 14, a
    // Poll on frame 12 gives the first two and leaves next_ at 2.
    while (next_ < answers_.size() && answers_[next_].frame <= frame) {
        const ReplayAnswer& a = answers_[next_];
        // Not made yet: the replay has gone its own way; the request waits for ever, as an
        // unanswered one does, and the run comes out otherwise than the proof says.
        if (a.request >= made_.size()) break;
        ++next_;
        const net::HttpRequestPtr request = made_[a.request].lock();
        // The answer to a dropped request is used up all the same, so it does not hold up those
        // behind it.
        if (!request) continue;
        if (!a.error.empty())
            Fail(*request, a.error, a.status);
        else
            Answer(*request, a.status, a.body);
    }
}

// Expired entries stay in made_ because its index is the request number, so the requests still
// waiting have to be counted.
std::size_t AnswerPlayer::InFlight() const {
    return std::size_t(std::count_if(made_.begin(), made_.end(), [](const auto& r) {
        const auto request = r.lock();
        return request && !request->IsDone();
    }));
}

}  // namespace app
