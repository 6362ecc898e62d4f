/*
 * Brings a request to its one final state: Cancel, Answer and Fail each return at once when done_
 * is set, so whichever comes first decides the outcome and later calls change nothing.
 */
#include "platform/net/HttpClient.h"

#include <utility>

namespace net {

HttpRequest::HttpRequest(HttpMethod method, std::string url, HttpOptions options)
    : method_(method), url_(std::move(url)), options_(options) {}

void HttpRequest::Cancel() {
    if (done_) return;
    cancelled_ = true;
    done_ = true;
    error_ = "cancelled";
}

void HttpClient::Answer(HttpRequest& request, int status, std::string body) {
    if (request.done_) return;
    if (status >= 400) {
        Fail(request, "HTTP status " + std::to_string(status), status);
        return;
    }
    request.status_ = status;
    request.body_ = std::move(body);
    request.done_ = true;
}

void HttpClient::Fail(HttpRequest& request, std::string error, int status) {
    if (request.done_) return;
    request.status_ = status;
    // HasError() tests for a non-empty text, so an empty reason is replaced to keep the failure
    // visible.
    request.error_ = error.empty() ? std::string("failed") : std::move(error);
    request.body_.clear();
    request.done_ = true;
}

}  // namespace net
