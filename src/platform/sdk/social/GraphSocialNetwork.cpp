#include "platform/sdk/social/GraphSocialNetwork.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

namespace social {

namespace {

using nlohmann::json;

std::optional<json> ParseObject(const std::string& text) {
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

std::string TextMember(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return {};
}

// The server's own words for a refused call, when it gave them.
std::string ErrorMessage(const json& object) {
    auto it = object.find("error");
    if (it == object.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_object()) {
        std::string message = TextMember(*it, "message");
        return message.empty() ? std::string("error") : message;
    }
    return "error";
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty()) out += ',';
        out += item;
    }
    return out;
}

}  // namespace

struct GraphSocialNetwork::Open {
    net::HttpRequestPtr request;
    std::function<void(const net::HttpRequest&)> then;
};

struct GraphSocialNetwork::Login {
    Callback done;
    std::string deviceCode;  // the server's handle of this login; never shown
    LoginPrompt prompt;
    bool prompting = false;
    bool asking = false;  // a status request is on its way
    float interval = 5;
    float untilNextAsk = 0;
    float untilExpiry = 0;
};

GraphSocialNetwork::GraphSocialNetwork(GraphSettings settings, std::unique_ptr<net::HttpClient> http)
    : settings_(std::move(settings)), http_(std::move(http)) {
    if (!settings_.baseUrl.empty() && settings_.baseUrl.back() != '/') settings_.baseUrl += '/';
}

GraphSocialNetwork::~GraphSocialNetwork() = default;

void GraphSocialNetwork::Init(std::function<void()> done) {
    initialized_ = true;
    if (!settings_.accessToken.empty()) {
        // A token from the settings logs in at once; a refused token leaves the player logged out.
        LearnUser(settings_.accessToken, {});
    }
    if (done) Deliver([done](const Result&) { done(); }, {});
}

std::string GraphSocialNetwork::Url(const std::string& path) const {
    std::string_view p = path;
    while (!p.empty() && p.front() == '/')
        p.remove_prefix(1);
    return settings_.baseUrl + std::string(p);
}

net::HttpOptions GraphSocialNetwork::Options(bool) const {
    net::HttpOptions options;
    options.timeoutMs = settings_.timeoutMs;
    return options;
}

void GraphSocialNetwork::Send(net::HttpRequestPtr request,
                              std::function<void(const net::HttpRequest&)> then) {
    open_.push_back(std::make_unique<Open>(Open{std::move(request), std::move(then)}));
}

void GraphSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                  Callback done) {
    StartLogin(permissions, std::move(done));
}

void GraphSocialNetwork::LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                                     Callback done) {
    // The desktop login grants every permission the application asked for at once.
    if (IsLoggedIn()) {
        Deliver(std::move(done), {});
        return;
    }
    StartLogin(permissions, std::move(done));
}

void GraphSocialNetwork::StartLogin(const std::vector<std::string>& permissions, Callback done) {
    if (login_) {
        Deliver(std::move(done), {"a login is already waiting", false, {}});
        return;
    }
    if (IsLoggedIn()) {
        Deliver(std::move(done), {});
        return;
    }
    if (!settings_.accessToken.empty() && token_.empty()) {
        LearnUser(settings_.accessToken, std::move(done));
        return;
    }
    login_ = std::make_unique<Login>();
    login_->done = std::move(done);
    const net::Form form{{"client_id", settings_.appId}, {"scope", Join(permissions)}};
    Send(http_->Post(Url("device/login"), form, Options(false)), [this](const net::HttpRequest& r) {
        if (!login_) return;
        if (r.HasError()) return EndLogin({r.Error(), false, {}});
        std::optional<json> answer = ParseObject(r.Text());
        if (!answer) return EndLogin({"the login answer is not a JSON object", false, {}});
        login_->deviceCode = TextMember(*answer, "code");
        login_->prompt.userCode = TextMember(*answer, "user_code");
        login_->prompt.verificationUri = TextMember(*answer, "verification_uri");
        if (login_->deviceCode.empty() || login_->prompt.userCode.empty() ||
            login_->prompt.verificationUri.empty())
            return EndLogin({"the login answer has no code", false, {}});
        // Bounded both ways: a server asking for a flood or for an endless wait gets neither.
        const double interval = answer->value("interval", 5.0);
        const double expiresIn = answer->value("expires_in", 300.0);
        login_->interval = float(std::clamp(interval, 1.0, 60.0));
        login_->untilNextAsk = login_->interval;
        login_->untilExpiry = float(std::clamp(expiresIn, 1.0, 1800.0));
        login_->prompting = true;
    });
}

void GraphSocialNetwork::PollLoginStatus() {
    login_->asking = true;
    const net::Form form{{"client_id", settings_.appId}, {"code", login_->deviceCode}};
    Send(http_->Post(Url("device/login_status"), form, Options(false)), [this](const net::HttpRequest& r) {
        if (!login_) return;
        login_->asking = false;
        login_->untilNextAsk = login_->interval;
        if (r.HasError()) return EndLogin({r.Error(), false, {}});
        std::optional<json> answer = ParseObject(r.Text());
        if (!answer) return EndLogin({"the login answer is not a JSON object", false, {}});
        std::string token = TextMember(*answer, "access_token");
        if (!token.empty()) {
            Callback done = std::move(login_->done);
            login_.reset();
            return LearnUser(std::move(token), std::move(done));
        }
        const std::string error = ErrorMessage(*answer);
        if (error == "authorization_pending" || error.empty()) return;  // ask again later
        if (error == "access_denied") return EndLogin({{}, true, {}});
        EndLogin({error, false, {}});
    });
}

void GraphSocialNetwork::EndLogin(Result result) {
    if (!login_) return;
    Callback done = std::move(login_->done);
    login_.reset();
    Deliver(std::move(done), std::move(result));
}

void GraphSocialNetwork::LearnUser(std::string token, Callback done) {
    // The candidate token is tried on the client; a refused one is taken off again.
    http_->SetBearerToken(token);
    Send(http_->Get(Url("me?fields=id"), Options(false)),
         [this, token = std::move(token), done = std::move(done)](const net::HttpRequest& r) mutable {
             std::optional<json> answer = r.HasError() ? std::nullopt : ParseObject(r.Text());
             const std::string id = answer ? TextMember(*answer, "id") : std::string();
             if (id.empty()) {
                 http_->SetBearerToken(token_);
                 Deliver(std::move(done), {r.HasError() ? r.Error() : "the login was refused", false, {}});
                 return;
             }
             token_ = std::move(token);
             userId_ = id;
             Deliver(std::move(done), {});
         });
}

std::optional<LoginPrompt> GraphSocialNetwork::PendingLogin() const {
    if (!login_ || !login_->prompting) return std::nullopt;
    return login_->prompt;
}

void GraphSocialNetwork::Api(const std::string& path, Method method, const net::Form& params, Callback done) {
    if (!IsLoggedIn()) {
        Deliver(std::move(done), {kNotLoggedIn, false, {}});
        return;
    }
    net::HttpRequestPtr request = method == Method::get ? http_->Get(Url(path), Options(true))
                                                        : http_->Post(Url(path), params, Options(true));
    Send(std::move(request), [this, done = std::move(done)](const net::HttpRequest& r) mutable {
        if (r.HasError())
            Deliver(std::move(done), {r.Error(), false, {}});
        else
            Deliver(std::move(done), {{}, false, r.Text()});
    });
}

void GraphSocialNetwork::SendAppRequest(const AppRequest& request, Callback done) {
    net::Form form{{"message", request.message}, {"data", request.data}, {"title", request.title}};
    if (request.maxRecipients > 0) form.push_back({"max_recipients", std::to_string(request.maxRecipients)});
    Api("me/apprequests", Method::post, form, std::move(done));
}

void GraphSocialNetwork::ShareLink(const LinkShare& share, Callback done) {
    const net::Form form{{"link", share.contentUrl},
                         {"name", share.title},
                         {"description", share.description},
                         {"picture", share.pictureUrl}};
    Api("me/feed", Method::post, form, [this, done = std::move(done)](const Result& result) mutable {
        if (result.HasError()) return Deliver(std::move(done), result);
        std::optional<json> answer = ParseObject(result.rawResult);
        Result shared = result;
        shared.cancelled = !answer || TextMember(*answer, "id").empty();
        // Already on the main thread inside Update: hand it straight over.
        if (done) done(shared);
    });
}

void GraphSocialNetwork::Advance(float unscaledSeconds) {
    http_->Poll();
    // Handlers may start more requests: walk what was open before them.
    std::vector<std::unique_ptr<Open>> open;
    open.swap(open_);
    for (auto& o : open) {
        if (o->request->IsDone())
            o->then(*o->request);
        else
            open_.push_back(std::move(o));
    }
    if (login_ && login_->prompting && !login_->asking) {
        login_->untilExpiry -= unscaledSeconds;
        login_->untilNextAsk -= unscaledSeconds;
        if (login_->untilExpiry <= 0)
            EndLogin({"the login code expired", false, {}});
        else if (login_->untilNextAsk <= 0)
            PollLoginStatus();
    }
}

}  // namespace social
