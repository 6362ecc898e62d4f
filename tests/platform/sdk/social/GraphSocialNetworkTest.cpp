/*
 * Drives the Graph back end from the test's thread, over real HTTP against `FakeGraphServer` in
 * all tests but the last, which uses a scripted client so that the sent requests can be inspected.
 * Calls give their outcome through callbacks that run during `Update`, so a test starts a call,
 * lets `StepUntil` step the back end until the callback has filled an optional, and then checks
 * it. The server answers on other threads, so its fields are read or changed under `server.mu`
 * once requests may be running.
 */
#include "platform/sdk/social/GraphSocialNetwork.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/net/CurlHttpClient.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/sdk/social/FakeGraphServer.h"
#include "platform/sdk/social/ScriptedSocialNetwork.h"

namespace {

using social::GraphSettings;
using social::GraphSocialNetwork;
using social::Result;

// Steps the back end in frames of 50 ms until `done` or five seconds of wall time.
template <class Done>
bool StepUntil(GraphSocialNetwork& g, Done done) {
    // Each turn sleeps 5 ms but reports 50 ms, so the login's one-second pace passes in about 20
    // turns. At most about 1000 turns fit in the limit, or 50 s of frame time, which stays below
    // the 60 s the fake server gives a login code.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        g.Update(0.05f);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// An empty token leaves the back end to log in by device code. The 3 s request timeout is shorter
// than the wait in `StepUntil`, so a request that hangs can still report its failure to the test.
std::unique_ptr<GraphSocialNetwork> Connect(FakeGraphServer& server, std::string token = {}) {
    GraphSettings s;
    s.baseUrl = server.base();
    s.appId = "42";
    s.accessToken = std::move(token);
    s.timeoutMs = 3000;
    return std::make_unique<GraphSocialNetwork>(s, std::make_unique<net::CurlHttpClient>());
}

TEST(GraphSocialNetwork, DeviceLoginShowsTheCodeThenLogsInAndSpeaksWithTheToken) {
    FakeGraphServer server;
    // Set without the lock because no client exists yet. Two status asks are told to wait and the
    // third gets the token, which leaves time to see the pending code.
    server.pollsBeforeApproval = 2;
    auto g = Connect(server);
    bool initDone = false;
    g->Init([&] { initDone = true; });
    std::optional<Result> login;
    g->LogInWithReadPermissions({"user_friends"}, [&](const Result& r) { login = r; });
    EXPECT_FALSE(login) << "no outcome inside the call";
    // The code can be shown only after `/device/login` has answered, which takes some updates.
    ASSERT_TRUE(StepUntil(*g, [&] { return g->PendingLogin().has_value(); }));
    EXPECT_TRUE(initDone);
    EXPECT_EQ(g->PendingLogin()->userCode, "KD-42");
    EXPECT_FALSE(g->IsLoggedIn());
    ASSERT_TRUE(StepUntil(*g, [&] { return login.has_value(); }));
    EXPECT_FALSE(login->HasError()) << login->error;
    EXPECT_TRUE(g->IsLoggedIn());
    EXPECT_EQ(g->UserId(), "100");
    EXPECT_FALSE(g->PendingLogin());

    std::optional<Result> name;
    g->Api("/me?fields=first_name", social::Method::get, {}, [&](const Result& r) { name = r; });
    ASSERT_TRUE(StepUntil(*g, [&] { return name.has_value(); }));
    // The caller gets the answer's JSON text as it came, so the name is looked for with its
    // quotes.
    EXPECT_NE(name->rawResult.find("\"Ann\""), std::string::npos);
    // Declared last, so it is released before the server's destructor has to join its thread.
    std::lock_guard lock(server.mu);
    EXPECT_TRUE(server.unauthorized.empty());
}

TEST(GraphSocialNetwork, ATokenSettingLogsInAtStartAndARefusedOneDoesNot) {
    FakeGraphServer server;
    auto good = Connect(server, "tok-secret-1");
    good->Init({});
    ASSERT_TRUE(StepUntil(*good, [&] { return good->IsLoggedIn(); }));

    auto bad = Connect(server, "stolen");
    bad->Init({});
    // The fake server would approve a device login, so an error here shows that a refused token
    // setting does not fall back to one.
    std::optional<Result> login;
    bad->LogInWithReadPermissions({}, [&](const Result& r) { login = r; });
    ASSERT_TRUE(StepUntil(*bad, [&] { return login.has_value(); }));
    EXPECT_TRUE(login->HasError());
    EXPECT_FALSE(bad->IsLoggedIn());
    // Nothing that needs the player goes out without a login.
    std::optional<Result> call;
    bad->Api("/me/scores", social::Method::post, {{"score", "1"}}, [&](const Result& r) { call = r; });
    ASSERT_TRUE(StepUntil(*bad, [&] { return call.has_value(); }));
    // The error is the back end's own, not the server's "invalid token", and like other outcomes
    // it arrives through a later `Update`.
    EXPECT_EQ(call->error, social::kNotLoggedIn);
    std::lock_guard lock(server.mu);
    EXPECT_EQ(server.scorePosts, 0);
}

TEST(GraphSocialNetwork, AShareWithoutAPostIsCancelledAndInvitationsCarryTheirRecipients) {
    FakeGraphServer server;
    auto g = Connect(server, "tok-secret-1");
    g->Init({});
    ASSERT_TRUE(StepUntil(*g, [&] { return g->IsLoggedIn(); }));
    for (bool cancelled : {false, true}) {
        {
            // The lock ends with this block. Held through `StepUntil`, it would keep the handler
            // waiting and the share could not finish.
            std::lock_guard lock(server.mu);
            server.shareCancelled = cancelled;
        }
        std::optional<Result> share;
        g->ShareLink({"http://x/?index=0", "Kestrovan Dash", "d", "http://x/i.png"},
                     [&](const Result& r) { share = r; });
        ASSERT_TRUE(StepUntil(*g, [&] { return share.has_value(); }));
        EXPECT_FALSE(share->HasError());
        // When cancelled, the server answers `{}`; a missing post id is reported as the player's
        // choice and not as an error.
        EXPECT_EQ(share->cancelled, cancelled);
    }
    {
        std::lock_guard lock(server.mu);
        server.inviteRecipients = 3;
    }
    std::optional<Result> invite;
    g->SendAppRequest({"m", 100, "", "t"}, [&](const Result& r) { invite = r; });
    ASSERT_TRUE(StepUntil(*g, [&] { return invite.has_value(); }));
    EXPECT_NE(invite->rawResult.find("\"to\":\"500,501,502\""), std::string::npos) << invite->rawResult;
}

TEST(GraphSocialNetwork, TheTokenTravelsOnlyInTheAuthorizationHeader) {
    auto http = std::make_unique<net::FakeHttpClient>();
    // Taken before ownership moves into the back end, and valid for as long as `g` lives.
    net::FakeHttpClient* fake = http.get();
    // The base address has no closing slash here, while the fake server's has one; the scripted
    // addresses expect exactly one slash between base and path.
    fake->Script("http://g.test/me?fields=id", net::FakeHttpClient::Ok(R"({"id":"7"})"));
    fake->Script("http://g.test/me/scores", net::FakeHttpClient::Ok("{}"));
    GraphSocialNetwork g({"http://g.test", "1", "tok-secret-1", 1000}, std::move(http));
    g.Init({});
    // The scripted client needs no waiting: one update is enough for the token check to be
    // answered and the login to stand.
    g.Update(0.02f);
    ASSERT_TRUE(g.IsLoggedIn());
    g.Api("/me/scores", social::Method::post, {{"score", "5"}}, {});
    g.Update(0.02f);
    // One request checks the token and one posts the score. The exact count makes sure the loop
    // below looks at both.
    ASSERT_EQ(fake->Sent().size(), 2u);
    for (const auto& sent : fake->Sent()) {
        EXPECT_EQ(sent.bearerToken, "tok-secret-1");
        EXPECT_EQ(sent.url.find("tok-secret"), std::string::npos);
        for (const auto& field : sent.form)
            EXPECT_EQ(field.value.find("tok-secret"), std::string::npos);
    }
}

}  // namespace
