/*
 * Plays a server from memory: sending a request fixes its reply at once, and later polls decide
 * when the owner sees it. Get and Post share one path that picks the reply, logs the request and
 * queues it with a weak reference, so a request its owner lets go is dropped at the next Poll.
 * Time moves on only through Poll, by `frameSeconds` a call, not by a real clock.
 */
#include "platform/net/FakeHttpClient.h"

#include <algorithm>
#include <utility>

namespace net {

void FakeHttpClient::Script(const std::string& url, Reply reply) {
    standing_[url] = std::move(reply);
}

void FakeHttpClient::ScriptOnce(const std::string& url, Reply reply) {
    once_[url].push_back(std::move(reply));
}

void FakeHttpClient::Forget(const std::string& url) {
    standing_.erase(url);
    once_.erase(url);
}

HttpRequestPtr FakeHttpClient::Get(std::string url, const HttpOptions& options) {
    return Start(HttpMethod::get, std::move(url), {}, options);
}

HttpRequestPtr FakeHttpClient::Post(std::string url, const Form& form, const HttpOptions& options) {
    return Start(HttpMethod::post, std::move(url), form, options);
}

FakeHttpClient::Reply FakeHttpClient::ReplyFor(const std::string& url) {
    // A used-up queue stays in the map empty, so finding the address is not enough.
    if (auto queued = once_.find(url); queued != once_.end() && !queued->second.empty()) {
        Reply reply = std::move(queued->second.front());
        queued->second.pop_front();
        return reply;
    }
    if (auto standing = standing_.find(url); standing != standing_.end()) return standing->second;
    return Fail("no answer scripted for " + url);
}

HttpRequestPtr FakeHttpClient::Start(HttpMethod method, std::string url, Form form,
                                     const HttpOptions& options) {
    auto request = std::make_shared<HttpRequest>(method, url, options);
    // Chosen now, so a later Script or Forget leaves this request alone; it must also come before
    // `url` is moved away below.
    Reply reply = ReplyFor(url);
    sent_.push_back({method, std::move(url), std::move(form), bearerToken_});
    const int frames = std::max(reply.delayFrames, 0);
    pending_.push_back({request, std::move(reply), frames, 0.0});
    return request;
}

void FakeHttpClient::Poll() {
    for (Pending& p : pending_) {
        auto request = p.request.lock();
        if (!request || request->IsDone()) continue;
        p.secondsOpen += frameSeconds;
        // Checked before the reply, so the time-out wins when both fall due in one Poll.
        if (p.secondsOpen * 1000.0 >= request->Options().timeoutMs) {
            // Qualified because this class's own Fail, which builds a Reply, hides the base one.
            HttpClient::Fail(*request,
                             "timed out after " + std::to_string(request->Options().timeoutMs) + " ms");
            continue;
        }
        // With a delay of 2 the count goes 2, 1, 0: two Polls pass and the third answers.
        if (p.reply.silent || p.framesLeft-- > 0) continue;
        if (!p.reply.error.empty()) {
            HttpClient::Fail(*request, p.reply.error);
        } else if (p.reply.body.size() > request->Options().maxBodyBytes) {
            HttpClient::Fail(*request, "the answer is larger than " +
                                           std::to_string(request->Options().maxBodyBytes) + " bytes");
        } else {
            Answer(*request, p.reply.status, p.reply.body);
        }
    }
    std::erase_if(pending_, [](const Pending& p) {
        auto request = p.request.lock();
        return !request || request->IsDone();
    });
}

std::size_t FakeHttpClient::InFlight() const {
    return pending_.size();
}

std::vector<FakeHttpClient::SentRequest> FakeHttpClient::SentTo(const std::string& url) const {
    std::vector<SentRequest> out;
    for (const SentRequest& s : sent_)
        if (s.url == url) out.push_back(s);
    return out;
}

}  // namespace net
