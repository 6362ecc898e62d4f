// The push-messaging layer: a push service hands the game a registration token (the address
// the game's server would send to) and the messages sent to it. Handlers subscribe; every
// notice is handed over on the main thread by Update, never inside the call that caused it.
// Dropping a Subscription stops its handler, so a destroyed behaviour hears nothing more.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace push {

struct Message {
    std::string from;  // the sender
    std::string messageId;
    std::map<std::string, std::string> data;
};

using TokenHandler = std::function<void(const std::string& token)>;
using MessageHandler = std::function<void(const Message& message)>;

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<void> handler) : handler_(std::move(handler)) {}
    // A copy (a cloned behaviour's) holds no handler: the handler belongs to the subscriber,
    // whose `this` it captured.
    Subscription(const Subscription&) noexcept {}
    Subscription& operator=(const Subscription& other) {
        if (this != &other) handler_.reset();
        return *this;
    }
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&&) noexcept = default;
    void Reset() { handler_.reset(); }
    explicit operator bool() const { return handler_ != nullptr; }

private:
    std::shared_ptr<void> handler_;
};

class PushMessaging {
public:
    virtual ~PushMessaging() = default;

    [[nodiscard]] Subscription OnTokenReceived(TokenHandler handler);
    [[nodiscard]] Subscription OnMessageReceived(MessageHandler handler);
    // Once a frame: hands the notices raised since the last call to the live handlers, in order.
    void Update();

protected:
    // The first subscription: the service may start (ask for a token) now.
    virtual void Start() {}
    void RaiseToken(std::string token);
    void RaiseMessage(Message message);

private:
    void StartOnce();

    bool started_ = false;
    std::vector<std::weak_ptr<TokenHandler>> tokenHandlers_;
    std::vector<std::weak_ptr<MessageHandler>> messageHandlers_;
    std::vector<std::string> tokens_;
    std::vector<Message> messages_;
};

// The desktop has no push service: this back end says so once and never delivers anything.
class DesktopPush final : public PushMessaging {
protected:
    void Start() override;
};

// Tests deliver tokens and messages by hand; they reach the handlers at the next Update.
class ScriptedPush final : public PushMessaging {
public:
    void DeliverToken(std::string token) { RaiseToken(std::move(token)); }
    void DeliverMessage(Message message) { RaiseMessage(std::move(message)); }
    bool started() const { return startCalls_ > 0; }

protected:
    void Start() override { ++startCalls_; }

private:
    int startCalls_ = 0;
};

// Installs the back end every caller uses from now on (nullptr: one that never delivers).
void SetBackend(std::unique_ptr<PushMessaging> backend);
PushMessaging& Backend();
void Update();

}  // namespace push
