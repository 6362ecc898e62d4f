// A scripted HTTP client for game tests: answers are set up by address, arrive after a number of
// Poll() calls (frames), and every request sent is recorded with its form, so a test can check
// what the game asked for and play a slow, failing or silent server.
//
//   net::FakeHttpClient http;
//   http.Script(Modules::linkPost, net::FakeHttpClient::Ok("Done", 3));
//   http.Script(Modules::linkGetCountry, net::FakeHttpClient::Fail("connection refused"));
//
// An address with no script fails at the next Poll with "no answer scripted for <address>". A
// silent answer (Hang) keeps the request open until its own time-out, counted in frames of
// `frameSeconds`.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace net {

class FakeHttpClient final : public HttpClient {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string error;    // non-empty: the request fails with this text
        int delayFrames = 0;  // answered at Poll number delayFrames + 1 after the request
        bool silent = false;  // no answer at all
    };
    static Reply Ok(std::string body, int delayFrames = 0) { return {200, std::move(body), {}, delayFrames}; }
    static Reply Status(int status, std::string body, int delayFrames = 0) {
        return {status, std::move(body), {}, delayFrames};
    }
    static Reply Fail(std::string error, int delayFrames = 0) {
        return {0, {}, std::move(error), delayFrames};
    }
    static Reply Hang() { return {0, {}, {}, 0, true}; }

    struct SentRequest {
        HttpMethod method;
        std::string url;
        Form form;  // empty for GET
        std::string bearerToken;
    };

    // Every later request to `url` (the whole address, query included) gets this reply.
    void Script(const std::string& url, Reply reply);
    // Replies used once each, in order, before the standing script (if any) takes over.
    void ScriptOnce(const std::string& url, Reply reply);
    void Forget(const std::string& url);

    HttpRequestPtr Get(std::string url, const HttpOptions& options = {}) override;
    HttpRequestPtr Post(std::string url, const Form& form, const HttpOptions& options = {}) override;
    void Poll() override;
    std::size_t InFlight() const override;

    const std::vector<SentRequest>& Sent() const { return sent_; }
    // The requests sent to one address, oldest first.
    std::vector<SentRequest> SentTo(const std::string& url) const;
    void ClearSent() { sent_.clear(); }

    float frameSeconds = 1.0f / 60.0f;

private:
    struct Pending {
        std::weak_ptr<HttpRequest> request;
        Reply reply;
        int framesLeft = 0;
        double secondsOpen = 0;
    };

    HttpRequestPtr Start(HttpMethod method, std::string url, Form form, const HttpOptions& options);
    Reply ReplyFor(const std::string& url);

    std::map<std::string, Reply> standing_;
    std::map<std::string, std::deque<Reply>> once_;
    std::vector<Pending> pending_;
    std::vector<SentRequest> sent_;
};

}  // namespace net
