// The two push-message loggers: both subscribe at start and log what arrives, never the token
// itself, and a sender cannot break a log line.
#include <gtest/gtest.h>

#include "platform/engine/LayerLog.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "services/Messaging_Firebase.h"
#include "services/ggg.h"

// Runs both loggers against a scripted push backend and compares everything they log with an exact
// list. The world sits in an inner block, so it and its two components end before the backend and
// the log sink are taken away.
TEST(PushMessages, BothLoggersLogTheNoticesButNotTheToken) {
    engine::Time::Reset();
    std::vector<std::string> log;
    engine::SetLogSink([&](std::string_view line) { log.emplace_back(line); });
    auto backend = std::make_unique<push::ScriptedPush>();
    // The raw pointer is taken before the move, because afterwards the unique_ptr here is empty
    // and the test still has to script deliveries.
    push::ScriptedPush* service = backend.get();
    push::SetBackend(std::move(backend));
    {
        engine::World world;
        engine::CreateObject("Messaging_Firebase")->AddComponent<Messaging_Firebase>();
        engine::CreateObject("ggg")->AddComponent<ggg>();
        world.Frame(1 / 60.0f);
        EXPECT_TRUE(service->started());

        service->DeliverToken("secret-registration-token");
        service->DeliverMessage({"server\nForged line", "m1", {}});
        push::Update();
    }
    push::SetBackend(nullptr);
    engine::SetLogSink({});
    // Two loggers give each line twice. The token lines stop after the colon, and the sender's
    // newline arrives as '?'.
    const std::vector<std::string> expected{"Push messaging started",
                                            "Push messaging started",
                                            "Received Registration Token: ",
                                            "Received Registration Token: ",
                                            "Received a new message from: server?Forged line",
                                            "Received a new message from: server?Forged line"};
    EXPECT_EQ(log, expected);
}
