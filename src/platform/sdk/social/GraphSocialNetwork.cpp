/*
 * Talks to a Graph-style server for login, sharing, app requests and general calls without
 * blocking the game. Requests are queued by Send together with a handler, and Advance, which has
 * to be called regularly, polls the HTTP client, runs the handlers of finished requests and moves
 * a waiting login forward. A device login goes from StartLogin through repeated PollLoginStatus
 * calls to LearnUser, which accepts a token once the server names its owner. Outcomes go back to
 * callers mostly through Deliver, as a Result with error text, a cancelled flag and the raw
 * answer.
 */
#include "platform/sdk/social/GraphSocialNetwork.h"

#include <utility>

#include "platform/sdk/social/GraphAnswers.h"

namespace social {

namespace {

// Comma-separated without spaces: "a" and "b" give "a,b", and an empty list gives an empty string.
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty()) out += ',';
        out += item;
    }
    return out;
}

}  // namespace

// A request on its way and what to do with its answer. Advance runs the handler once, when the
// request is done, and then drops both.
struct GraphSocialNetwork::Open {
    net::HttpRequestPtr request;
    std::function<void(const net::HttpRequest&)> then;
};

// The one device login in progress. That login_ is set means a login is waiting, so it has to be
// cleared on every way out, or later logins would be refused.
struct GraphSocialNetwork::Login {
    Callback done;
    std::string deviceCode;  // the server's handle of this login; never shown
    LoginPrompt prompt;
    // Set once the server has given a code; until then there is no prompt to show and the two
    // countdowns stand still.
    bool prompting = false;
    bool asking = false;  // a status request is on its way
    float interval = 5;
    float untilNextAsk = 0;
    float untilExpiry = 0;
};

GraphSocialNetwork::GraphSocialNetwork(GraphSettings settings, std::unique_ptr<net::HttpClient> http)
    : settings_(std::move(settings)), http_(std::move(http)) {
    // Url joins by plain appending, so the base has to end in a slash. The empty test comes first
    // because back() on an empty string is undefined.
    if (!settings_.baseUrl.empty() && settings_.baseUrl.back() != '/') settings_.baseUrl += '/';
}

GraphSocialNetwork::~GraphSocialNetwork() = default;

void GraphSocialNetwork::Init(std::function<void()> done) {
    initialized_ = true;
    if (!settings_.accessToken.empty()) {
        // A token from the settings logs in at once; a refused token leaves the player logged out.
        LearnUser(settings_.accessToken, {});
    }
    // This does not wait for the token check above, which is merely queued: its answer is handled
    // in a later Advance.
    if (done) Deliver([done](const Result&) { done(); }, {});
}

std::string GraphSocialNetwork::Url(const std::string& path) const {
    std::string_view p = path;
    // The base already ends in a slash, so "/me" and "me" both give the same address.
    while (!p.empty() && p.front() == '/')
        p.remove_prefix(1);
    return settings_.baseUrl + std::string(p);
}

net::HttpOptions GraphSocialNetwork::Options(bool) const {
    net::HttpOptions options;
    options.timeoutMs = settings_.timeoutMs;
    return options;
}

// The handler never runs from here, even for a request that is already done; it waits for Advance.
// Handlers capture this, which holds because the queue belongs to this object.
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

// The cases are tried in order: a waiting login refuses the new one, a logged-in player succeeds
// at once, a token from the settings is checked in place of asking the player, and otherwise a
// device login starts.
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
    // Set before the request goes out, so that a second call made before the answer finds a login
    // waiting.
    login_ = std::make_unique<Login>();
    login_->done = std::move(done);
    const net::Form form{{"client_id", settings_.appId}, {"scope", Join(permissions)}};
    Send(http_->Post(Url("device/login"), form, Options(false)), [this](const net::HttpRequest& r) {
        if (!login_) return;
        if (r.HasError()) return EndLogin({r.Error(), false, {}});
        std::string error;
        std::optional<DeviceLoginAnswer> answer = ReadDeviceLogin(r.Text(), error);
        if (!answer) return EndLogin({error, false, {}});
        login_->deviceCode = std::move(answer->deviceCode);
        login_->prompt.userCode = std::move(answer->userCode);
        login_->prompt.verificationUri = std::move(answer->verificationUri);
        login_->interval = answer->interval;
        // The first status question waits a full interval too, about 5 s by default, as the player
        // needs time to enter the code.
        login_->untilNextAsk = login_->interval;
        login_->untilExpiry = answer->expiresIn;
        // Last, when the prompt and both countdowns are filled in: from here PendingLogin shows
        // the code and Advance starts counting.
        login_->prompting = true;
    });
}

// Needs a login that already has its device code; Advance checks this before calling.
void GraphSocialNetwork::PollLoginStatus() {
    login_->asking = true;
    const net::Form form{{"client_id", settings_.appId}, {"code", login_->deviceCode}};
    Send(http_->Post(Url("device/login_status"), form, Options(false)), [this](const net::HttpRequest& r) {
        if (!login_) return;
        login_->asking = false;
        // The pause is counted from the answer and not from the question, so a slow server is not
        // asked again at once.
        login_->untilNextAsk = login_->interval;
        if (r.HasError()) return EndLogin({r.Error(), false, {}});
        LoginStatusAnswer answer = ReadLoginStatus(r.Text());
        switch (answer.kind) {
            case LoginStatusAnswer::token: {
                // The callback is taken out first because the reset destroys the Login that holds
                // it. The caller hears nothing yet: LearnUser reports the outcome.
                Callback done = std::move(login_->done);
                login_.reset();
                return LearnUser(std::move(answer.text), std::move(done));
            }
            case LoginStatusAnswer::pending:
                return;  // ask again later
            case LoginStatusAnswer::declined:
                // The player's refusal is a cancellation with no error text, so callers can tell
                // it from a failure.
                return EndLogin({{}, true, {}});
            case LoginStatusAnswer::failed:
                return EndLogin({answer.text, false, {}});
        }
    });
}

// Clears login_ before handing over the result, so a callback that starts a new login is not told
// that one is already waiting.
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
             const std::string id = r.HasError() ? std::string() : ReadUserId(r.Text());
             if (id.empty()) {
                 // token_ still holds the last accepted token, or nothing, since it is not changed
                 // until the id has arrived.
                 http_->SetBearerToken(token_);
                 Deliver(std::move(done), {r.HasError() ? r.Error() : "the login was refused", false, {}});
                 return;
             }
             // Token and id are set together, after the server has named an owner. The captured
             // token and callback are moved out, so this handler can run just once.
             token_ = std::move(token);
             userId_ = id;
             Deliver(std::move(done), {});
         });
}

// Nothing while the server has yet to send the code, even though a login is already waiting.
std::optional<LoginPrompt> GraphSocialNetwork::PendingLogin() const {
    if (!login_ || !login_->prompting) return std::nullopt;
    return login_->prompt;
}

void GraphSocialNetwork::Api(const std::string& path, Method method, const net::Form& params, Callback done) {
    // Without a login no request is sent; the caller gets kNotLoggedIn as the error.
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
    // Zero or less means no limit is sent at all; 3 is sent as "3".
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
        Result shared = result;
        // An answer that came without an error but names no post counts as cancelled: {"id":"7"}
        // is a share, {} is not.
        shared.cancelled = !ReadSharePosted(result.rawResult);
        // Already on the main thread inside Update: hand it straight over.
        if (done) done(shared);
    });
}

void GraphSocialNetwork::Advance(float unscaledSeconds) {
    // Polled first, so that requests finishing now are handled in this same call.
    http_->Poll();
    // Handlers may start more requests: walk what was open before them.
    std::vector<std::unique_ptr<Open>> open;
    // A handler's Send appends to open_, which could invalidate a loop running over it. With the
    // swap, new requests gather in the emptied list and are looked at in the next call; unfinished
    // ones are put back beside them.
    open.swap(open_);
    for (auto& o : open) {
        if (o->request->IsDone())
            o->then(*o->request);
        else
            open_.push_back(std::move(o));
    }
    // Tested after the handlers, as one of them may just have ended the login. No countdown runs
    // while a status request is on its way, which also keeps two from overlapping.
    if (login_ && login_->prompting && !login_->asking) {
        login_->untilExpiry -= unscaledSeconds;
        login_->untilNextAsk -= unscaledSeconds;
        // Expiry goes first, so a code that has run out is not asked about again. EndLogin
        // destroys the Login, so nothing after it may use login_.
        if (login_->untilExpiry <= 0)
            EndLogin({"the login code expired", false, {}});
        else if (login_->untilNextAsk <= 0)
            PollLoginStatus();
    }
}

}  // namespace social
