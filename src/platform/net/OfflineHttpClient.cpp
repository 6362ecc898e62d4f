// The HTTP client of a program that has no network: every request fails at the next Poll.
#include <algorithm>
#include <vector>

#include "platform/net/NetworkClient.h"

namespace net {

namespace {

// Holds each started request until Poll fails it, so a caller first gets a handle that is not
// done, and polls it as usual.
class OfflineHttpClient final : public HttpClient {
public:
    HttpRequestPtr Get(std::string url, const HttpOptions& options) override {
        return Start(HttpMethod::get, std::move(url), options);
    }
    HttpRequestPtr Post(std::string url, const Form&, const HttpOptions& options) override {
        return Start(HttpMethod::post, std::move(url), options);
    }
    void Poll() override {
        // A request its owner dropped no longer locks and is skipped. A cancelled one is already
        // done, so Fail leaves its "cancelled" error in place.
        for (const auto& weak : open_)
            if (const HttpRequestPtr request = weak.lock()) Fail(*request, "this program has no network");
        open_.clear();
    }
    std::size_t InFlight() const override { return open_.size(); }

private:
    HttpRequestPtr Start(HttpMethod method, std::string url, const HttpOptions& options) {
        auto request = std::make_shared<HttpRequest>(method, std::move(url), options);
        open_.push_back(request);
        return request;
    }
    // Weak, so that this list does not keep a request alive after its owner lets go.
    std::vector<std::weak_ptr<HttpRequest>> open_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeNetworkClient() {
    return std::make_unique<OfflineHttpClient>();
}

}  // namespace net
