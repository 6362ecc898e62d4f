// Push notices reach the live handlers at the next Update, in order, and never a dropped one.
#include <gtest/gtest.h>

#include "platform/sdk/push/PushMessaging.h"

TEST(PushMessaging, NoticesReachLiveHandlersAtTheNextUpdateOnly) {
    push::ScriptedPush service;
    std::vector<std::string> heard;
    EXPECT_FALSE(service.started());
    push::Subscription tokens =
        service.OnTokenReceived([&](const std::string& t) { heard.push_back("token " + t); });
    push::Subscription first =
        service.OnMessageReceived([&](const push::Message& m) { heard.push_back("a " + m.from); });
    push::Subscription second =
        service.OnMessageReceived([&](const push::Message& m) { heard.push_back("b " + m.from); });
    EXPECT_TRUE(service.started());

    service.DeliverToken("t1");
    service.DeliverMessage({"sender-1", "m1", {}});
    EXPECT_TRUE(heard.empty());  // never inside the call that raised it
    service.Update();
    EXPECT_EQ(heard, (std::vector<std::string>{"token t1", "a sender-1", "b sender-1"}));

    heard.clear();
    first.Reset();
    service.DeliverMessage({"sender-2", "m2", {}});
    service.Update();
    EXPECT_EQ(heard, (std::vector<std::string>{"b sender-2"}));
}
