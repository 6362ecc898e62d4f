// The scripted client that game tests stand on: it must behave like the real one where the game
// can tell (done only after a Poll, errors with empty bodies, time-outs, bounds).
#include <gtest/gtest.h>

#include "platform/net/FakeHttpClient.h"

namespace {

// Polls before it looks, so the result counts the frames a caller would wait: a request that
// finishes on the next Poll gives 1, never 0. Gives -1 when it is still open after `limit` polls,
// which no expected count can match.
int PollsUntilDone(net::FakeHttpClient& http, const net::HttpRequestPtr& request, int limit = 1000) {
    for (int polls = 1; polls <= limit; ++polls) {
        http.Poll();
        if (request->IsDone()) return polls;
    }
    return -1;
}

}  // namespace

TEST(FakeHttpClient, AnswersByAddressAfterTheirDelay) {
    net::FakeHttpClient http;
    http.Script("http://s/a", net::FakeHttpClient::Ok("Done", 3));
    http.Script("http://s/b", net::FakeHttpClient::Status(500, "oops"));
    http.Script("http://s/c", net::FakeHttpClient::Fail("connection refused", 1));
    // A one-time answer goes ahead of the standing one for the same address, even though it is
    // scripted later. The Post below uses it up, so the Get of the same address in the table
    // receives "Done".
    http.ScriptOnce("http://s/a", net::FakeHttpClient::Ok("first"));

    auto first = http.Post("http://s/a", {{"table", "useKestrovan"}});
    EXPECT_FALSE(first->IsDone());  // nothing is answered before the next frame
    EXPECT_EQ(PollsUntilDone(http, first), 1);
    EXPECT_EQ(first->Text(), "first");

    struct Case {
        std::string url;
        int polls;
        std::string text, error;
        int status;
    };
    // A delay of n polls is answered on poll n + 1: 3 gives 4, and 1 gives 2. An address with no
    // script fails on the first poll with status 0, as a refused connection does, instead of
    // hanging.
    const Case cases[] = {
        {"http://s/a", 4, "Done", "", 200},
        {"http://s/b", 1, "", "HTTP status 500", 500},
        {"http://s/c", 2, "", "connection refused", 0},
        {"http://s/none", 1, "", "no answer scripted for http://s/none", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = http.Get(c.url);
        EXPECT_EQ(PollsUntilDone(http, r), c.polls);
        EXPECT_EQ(r->Text(), c.text);
        EXPECT_EQ(r->Error(), c.error);
        EXPECT_EQ(r->Status(), c.status);
    }
    // The Post and the table's Get both went to this address. The total of five below is that Post
    // plus four Gets, so the request nobody scripted is recorded too.
    ASSERT_EQ(http.SentTo("http://s/a").size(), 2u);
    EXPECT_EQ(http.SentTo("http://s/a")[0].method, net::HttpMethod::post);
    EXPECT_EQ(http.SentTo("http://s/a")[0].form, (net::Form{{"table", "useKestrovan"}}));
    EXPECT_EQ(http.Sent().size(), 5u);
}

TEST(FakeHttpClient, SilentServersTimeOutAndBoundsHold) {
    net::FakeHttpClient http;
    http.Script("http://s/hang", net::FakeHttpClient::Hang());
    http.Script("http://s/big", net::FakeHttpClient::Ok(std::string(2000, 'x')));
    // 10 s at 60 frames a second.
    auto hung = http.Get("http://s/hang", {.timeoutMs = 10000});
    EXPECT_EQ(PollsUntilDone(http, hung), 600);
    EXPECT_EQ(hung->Error(), "timed out after 10000 ms");

    // The scripted body is 2000 bytes, one over the bound, and none of it may reach the caller.
    auto big = http.Get("http://s/big", {.maxBodyBytes = 1999});
    http.Poll();
    EXPECT_EQ(big->Error(), "the answer is larger than 1999 bytes");
    EXPECT_EQ(big->Text(), "");

    // The two earlier requests are finished, so only these two count as in flight. Letting go of
    // the handle and calling Cancel must each free the slot by the next Poll.
    auto dropped = http.Get("http://s/hang");
    auto cancelled = http.Get("http://s/hang");
    EXPECT_EQ(http.InFlight(), 2u);
    dropped.reset();
    cancelled->Cancel();
    http.Poll();
    EXPECT_EQ(http.InFlight(), 0u);
    EXPECT_EQ(cancelled->Error(), "cancelled");
}
