// The real HTTP client over libcurl's multi interface: every request is a transfer of one multi
// handle, moved on by Poll() without waiting (name lookups run on curl's resolver thread).
// Only http and https addresses are fetched, also after a redirect: picture addresses come from
// the score server's lists, and a file:// or other address must not reach into the device.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"

namespace net {

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    // Requests still in flight fail with "the HTTP client was shut down".
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestPtr Get(std::string url, const HttpOptions& options = {}) override;
    HttpRequestPtr Post(std::string url, const Form& form, const HttpOptions& options = {}) override;
    void Poll() override;
    std::size_t InFlight() const override;

private:
    struct Transfer;
    struct Impl;

    HttpRequestPtr Start(HttpMethod method, std::string url, const Form* form, const HttpOptions& options);
    void Finish(Transfer& transfer, int curlCode);

    std::unique_ptr<Impl> impl_;
};

}  // namespace net
