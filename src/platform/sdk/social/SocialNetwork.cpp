/*
 * Queues outcomes for their handlers and holds the process's one back end. A back end hands an
 * outcome to Deliver; the free Update goes through Backend() to the member Update, which advances
 * the back end and then runs the queued handlers in order. Nothing here takes a lock, so queueing
 * and updating belong on one thread.
 */
#include "platform/sdk/social/SocialNetwork.h"

#include <utility>

namespace social {

void SocialNetwork::Deliver(Callback done, Result result) {
    if (!done) return;
    pending_.push_back({std::move(done), std::move(result)});
}

void SocialNetwork::Update(float unscaledSeconds) {
    // Runs first, so outcomes queued by Advance are handed over in this same frame.
    Advance(unscaledSeconds);
    // A handler may start another call: its outcome waits for the next frame.
    std::vector<Pending> now;
    // Looping over the local list also keeps `p` valid when a handler's Deliver makes pending_
    // reallocate.
    now.swap(pending_);
    for (Pending& p : now)
        p.done(p.result);
}

namespace {

// Serves when no social network is configured: nobody logs in, every call fails.
class Unavailable final : public SocialNetwork {
public:
    bool IsAvailable() const override { return false; }
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> done) override {
        initialized_ = true;
        if (done) Deliver([done](const Result&) { done(); }, {});
    }
    bool IsLoggedIn() const override { return false; }
    std::string UserId() const override { return {}; }
    void LogInWithReadPermissions(const std::vector<std::string>&, Callback done) override { Fail(done); }
    void LogInWithPublishPermissions(const std::vector<std::string>&, Callback done) override { Fail(done); }
    void Api(const std::string&, Method, const net::Form&, Callback done) override { Fail(done); }
    void SendAppRequest(const AppRequest&, Callback done) override { Fail(done); }
    void ShareLink(const LinkShare&, Callback done) override { Fail(done); }
    std::string GraphBase() const override { return {}; }

private:
    void Fail(Callback& done) { Deliver(std::move(done), {kNotAvailable, false, {}}); }
    bool initialized_ = false;
};

std::unique_ptr<SocialNetwork>& Installed() {
    static std::unique_ptr<SocialNetwork> installed;
    return installed;
}

}  // namespace

void SetBackend(std::unique_ptr<SocialNetwork> backend) {
    // Destroys the previous back end with the outcomes still queued in it, whose handlers then
    // never run.
    Installed() = std::move(backend);
}

SocialNetwork& Backend() {
    std::unique_ptr<SocialNetwork>& installed = Installed();
    // Also reached after SetBackend(nullptr); the new object reports IsInitialized() false until
    // Init is called on it.
    if (!installed) installed = std::make_unique<Unavailable>();
    return *installed;
}

void Update(float unscaledSeconds) {
    Backend().Update(unscaledSeconds);
}

}  // namespace social
