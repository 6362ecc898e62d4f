// Push messages: the behaviour subscribes to the push service before its first frame and logs
// what it delivers. The registration token is a credential of this install, so only its arrival
// is logged, never the token. `ggg` is a second behaviour of exactly the same kind.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/sdk/push/PushMessaging.h"

template <class Self>
class PushMessageLog : public engine::BehaviourT<Self> {
public:
    void Start() override;
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const push::Message& message);
    void quit();  // a button handler

private:
    push::Subscription tokens_, messages_;
};

class Messaging_Firebase final : public PushMessageLog<Messaging_Firebase> {
public:
    void quit() { PushMessageLog::quit(); }  // the button's call by name

    KD_CALLABLE_TABLE(Messaging_Firebase) { KD_BIND(quit); }
};

extern template class PushMessageLog<Messaging_Firebase>;
