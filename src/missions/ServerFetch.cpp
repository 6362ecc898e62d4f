#include "missions/ServerFetch.h"

#include <algorithm>
#include <cmath>

namespace missions {

namespace {
net::HttpClient* client = nullptr;
}  // namespace

void SetHttpClient(net::HttpClient* http) {
    client = http;
}

net::HttpClient* HttpClientInUse() {
    return client;
}

ServerFetch::ServerFetch(std::string url, const net::Form& form, float limitSeconds) {
    if (!client) return;
    net::HttpOptions options;
    // The dialog stops waiting at its own limit; the request ends there too rather than
    // holding a connection nobody reads.
    options.timeoutMs = std::max(1, int(std::lround(double(limitSeconds) * 1000.0)));
    options.connectTimeoutMs = std::min(options.connectTimeoutMs, options.timeoutMs);
    options.maxBodyBytes = 64 * 1024;  // a day's string is a few dozen bytes
    request_ = client->Post(std::move(url), form, options);
}

ServerFetch::~ServerFetch() {
    if (request_) request_->Cancel();
}

bool ServerFetch::Done() const {
    return !request_ || request_->IsDone();
}

std::string ServerFetch::Text() const {
    if (!request_ || !request_->IsDone() || request_->HasError()) return {};
    return request_->Text();
}

}  // namespace missions
