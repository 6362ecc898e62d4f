// The game's HTTP client: GET of an address and POST of a form, each a request handle that its
// owner polls from a routine (IsDone, Error, Text). Nothing here blocks: the client does its work
// in Poll(), which the engine calls once a frame, and a request that takes too long ends with a
// time-out error of its own.
//
//   net::HttpRequestPtr request = client.Post(Modules::linkPost, form, {.timeoutMs = 10000});
//   co_await engine::WaitUntil([&] { return request->IsDone(); });
//   if (request->Text() == "Done") ...
//
// The owner may drop its handle at any time (its object was destroyed): the client notices at
// the next Poll and stops the transfer. Two back ends: CurlHttpClient for real traffic and
// FakeHttpClient, scripted by address, for game tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/net/Form.h"

namespace net {

enum class HttpMethod { get, post };

struct HttpOptions {
    int timeoutMs = 10000;        // the whole request, from start to the last byte
    int connectTimeoutMs = 5000;  // reaching the server
    // An answer larger than this fails ("the answer is larger than ..."); nothing the game asks
    // for comes near it, so a larger one is a broken or hostile server.
    std::size_t maxBodyBytes = std::size_t{4} << 20;
};

class HttpRequest {
public:
    HttpRequest(HttpMethod method, std::string url, HttpOptions options);

    HttpMethod Method() const { return method_; }
    const std::string& Url() const { return url_; }
    const HttpOptions& Options() const { return options_; }

    // Answered, failed or cancelled.
    bool IsDone() const { return done_; }
    // Empty unless the request failed: no connection, time-out, an oversized answer, an HTTP
    // status of 400 or more, cancelled.
    const std::string& Error() const { return error_; }
    bool HasError() const { return !error_.empty(); }
    // The HTTP status of the answer; 0 when none came.
    int Status() const { return status_; }
    // The answer's body; empty while not done and after a failure.
    const std::string& Text() const { return body_; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }

    // Ends the request at once with the error "cancelled"; the transfer stops at the next Poll.
    // Nothing happens once the request is done.
    void Cancel();
    bool IsCancelled() const { return cancelled_; }

private:
    friend class HttpClient;

    HttpMethod method_;
    std::string url_;
    HttpOptions options_;
    bool done_ = false;
    bool cancelled_ = false;
    int status_ = 0;
    std::string error_;
    std::string body_;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual HttpRequestPtr Get(std::string url, const HttpOptions& options = {}) = 0;
    // The form goes as application/x-www-form-urlencoded, fields in order.
    virtual HttpRequestPtr Post(std::string url, const Form& form, const HttpOptions& options = {}) = 0;

    // Moves every request on as far as it can without waiting; called once a frame.
    virtual void Poll() = 0;
    // Requests still being worked on (dropped and cancelled ones leave at the next Poll).
    virtual std::size_t InFlight() const = 0;

    // Every request started from now on carries "Authorization: Bearer <token>" (none when
    // empty). The token is a secret: it never goes into an address (which servers and proxies
    // write to their logs) and nothing here prints it. A client serves one account.
    void SetBearerToken(std::string token) { bearerToken_ = std::move(token); }

protected:
    // The back ends' way to end a request. An answer with a status of 400 or more is a failure
    // ("HTTP status 404"), as the game treats it: a failed request delivers an empty body.
    static void Answer(HttpRequest& request, int status, std::string body);
    static void Fail(HttpRequest& request, std::string error, int status = 0);

    std::string bearerToken_;
};

}  // namespace net
