// Requests as transfers of one curl multi handle. A transfer owns its easy handle and the bytes
// received so far; the request handle the owner holds is watched through a weak reference, so an
// owner that goes away simply ends its transfer at the next Poll.
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/LayerLog.h"
#include "platform/net/NetworkClient.h"

namespace net {

struct CurlHttpClient::Transfer {
    std::weak_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
    bool finished = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

struct CurlHttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
};

namespace {

constexpr long kConnectionsPerServer = 6;

std::string TooLargeText(std::size_t bound) {
    return "the answer is larger than " + std::to_string(bound) + " bytes";
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            LogError("libcurl could not start; every request will fail (is libcurl4 installed?)");
    });
}

}  // namespace

CurlHttpClient::CurlHttpClient() : impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) {
        LogError("libcurl gave no multi handle; every request will fail");
        return;
    }
    // A list's thirty row pictures start in the same frame. As browsers do, a few kept-alive
    // connections a server carry them in turn: thirty connects at once overflow a small server's
    // accept queue, and a dropped connect is retried only a second later.
    curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerServer);
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& transfer : impl_->transfers) {
        if (auto request = transfer->request.lock()) Fail(*request, "the HTTP client was shut down");
        curl_multi_remove_handle(impl_->multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
    }
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

HttpRequestPtr CurlHttpClient::Get(std::string url, const HttpOptions& options) {
    return Start(HttpMethod::get, std::move(url), nullptr, options);
}

HttpRequestPtr CurlHttpClient::Post(std::string url, const Form& form, const HttpOptions& options) {
    return Start(HttpMethod::post, std::move(url), &form, options);
}

HttpRequestPtr CurlHttpClient::Start(HttpMethod method, std::string url, const Form* form,
                                     const HttpOptions& options) {
    auto request = std::make_shared<HttpRequest>(method, std::move(url), options);
    CURL* easy = impl_->multi ? curl_easy_init() : nullptr;
    if (!easy) {
        Fail(*request, "the HTTP client could not start a request");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->easy = easy;
    transfer->maxBodyBytes = options.maxBodyBytes;

    curl_easy_setopt(easy, CURLOPT_URL, request->Url().c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Signals would interrupt the game's own thread; curl's threaded resolver needs none.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(options.timeoutMs, 1)));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::max(options.connectTimeoutMs, 1)));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "kestrovan-dash");
    if (!bearerToken_.empty()) {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BEARER);
        curl_easy_setopt(easy, CURLOPT_XOAUTH2_BEARER, bearerToken_.c_str());
    }
    // A server that announces a larger answer is refused before its first byte; one that does
    // not (chunked) is cut off by the write callback.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION,
        +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
            auto* t = static_cast<Transfer*>(user);
            const std::size_t n = size * count;
            if (n > t->maxBodyBytes - std::min(t->maxBodyBytes, t->body.size())) {
                t->tooLarge = true;
                return 0;  // curl ends the transfer with a write error
            }
            t->body.append(data, n);
            return n;
        });
    if (form) {
        const std::string text = EncodeForm(*form);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(text.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, text.c_str());
    }

    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        Fail(*request, "the HTTP client could not start a request");
        return request;
    }
    impl_->transfers.push_back(std::move(transfer));
    return request;
}

void CurlHttpClient::Poll() {
    if (!impl_->multi) return;
    // Owners that dropped or cancelled their request no longer want the answer.
    for (auto& transfer : impl_->transfers) {
        auto request = transfer->request.lock();
        if (!request || request->IsCancelled()) transfer->finished = true;
    }
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer && !transfer->finished) Finish(*transfer, message->data.result);
    }
    auto& transfers = impl_->transfers;
    for (auto& transfer : transfers) {
        if (!transfer->finished) continue;
        curl_multi_remove_handle(impl_->multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        transfer.reset();
    }
    std::erase(transfers, nullptr);
}

void CurlHttpClient::Finish(Transfer& transfer, int curlCode) {
    transfer.finished = true;
    auto request = transfer.request.lock();
    if (!request) return;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        Answer(*request, static_cast<int>(status), std::move(transfer.body));
    } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        Fail(*request, TooLargeText(transfer.maxBodyBytes), static_cast<int>(status));
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        Fail(*request, "timed out (" + std::string(transfer.errorText) + ")");
    } else {
        std::string text = curl_easy_strerror(code);
        if (transfer.errorText[0]) text += std::string(" (") + transfer.errorText + ")";
        Fail(*request, std::move(text), static_cast<int>(status));
    }
}

std::size_t CurlHttpClient::InFlight() const {
    return impl_->transfers.size();
}

std::unique_ptr<HttpClient> MakeNetworkClient() {
    return std::make_unique<CurlHttpClient>();
}

}  // namespace net
