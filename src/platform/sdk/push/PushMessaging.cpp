/*
 * Collects tokens and messages as a back end raises them and hands them to the subscribed handlers
 * when Update runs. The Subscription owns its handler and the lists here hold weak references, so
 * dropping it ends delivery. The first subscription of either kind starts the back end.
 */
#include "platform/sdk/push/PushMessaging.h"

#include <algorithm>

#include "platform/engine/LayerLog.h"

namespace push {
namespace {

class NoPush final : public PushMessaging {};

std::unique_ptr<PushMessaging>& Installed() {
    static std::unique_ptr<PushMessaging> backend;
    return backend;
}

template <class Handler, class Value>
void Deliver(std::vector<std::weak_ptr<Handler>>& handlers, const Value& value) {
    // Ended subscriptions are swept out at delivery, since nothing tells the list when one is
    // dropped.
    std::erase_if(handlers, [](const std::weak_ptr<Handler>& h) { return h.expired(); });
    // A handler may subscribe or unsubscribe others: walk a copy.
    const auto live = handlers;
    // The lock keeps a handler alive through its own call, even if it drops its subscription
    // there; one dropped earlier in the walk is skipped.
    for (const std::weak_ptr<Handler>& weak : live)
        if (auto handler = weak.lock()) (*handler)(value);
}

}  // namespace

Subscription PushMessaging::OnTokenReceived(TokenHandler handler) {
    auto shared = std::make_shared<TokenHandler>(std::move(handler));
    tokenHandlers_.push_back(shared);
    StartOnce();
    return Subscription(shared);
}

Subscription PushMessaging::OnMessageReceived(MessageHandler handler) {
    auto shared = std::make_shared<MessageHandler>(std::move(handler));
    messageHandlers_.push_back(shared);
    StartOnce();
    return Subscription(shared);
}

void PushMessaging::StartOnce() {
    if (started_) return;
    // Set before Start, so a subscription made from inside it does not start the service again.
    started_ = true;
    Start();
}

void PushMessaging::RaiseToken(std::string token) {
    tokens_.push_back(std::move(token));
}

void PushMessaging::RaiseMessage(Message message) {
    messages_.push_back(std::move(message));
}

void PushMessaging::Update() {
    if (tokens_.empty() && messages_.empty()) return;
    std::vector<std::string> tokens;
    std::vector<Message> messages;
    // Taken out first, so a notice raised by a handler waits for the next Update instead of
    // growing the vector being walked. Tokens go out before messages, whichever was raised first.
    tokens.swap(tokens_);
    messages.swap(messages_);
    for (const std::string& token : tokens)
        Deliver(tokenHandlers_, token);
    for (const Message& message : messages)
        Deliver(messageHandlers_, message);
}

void DesktopPush::Start() {
    LogLine("the desktop has no push service: no registration token or message will arrive");
}

void SetBackend(std::unique_ptr<PushMessaging> backend) {
    Installed() = std::move(backend);
}

PushMessaging& Backend() {
    static NoPush none;
    if (Installed()) return *Installed();
    return none;
}

void Update() {
    Backend().Update();
}

}  // namespace push
