// The server's answers kept for a run proof and given again: each request gets the answer (or
// the failure) it got, on the frame it came, counted in the order the requests were made; a
// request the game dropped or cancelled before its answer is kept out.
#include <gtest/gtest.h>

#include "app/ServerAnswers.h"
#include "platform/input/Input.h"
#include "platform/net/FakeHttpClient.h"

namespace {

struct Seen {
    long frame = -1;
    int status = 0;
    std::string error, body;
};

// Starts three requests on frame 1 and a fourth on frame 3 through `http`, drops the third and
// cancels the fourth, and notes what each request that stays saw by frame 8.
std::vector<Seen> Play(net::HttpClient& http) {
    input::Input::Reset();
    input::Input::BeginFrame();
    std::vector<net::HttpRequestPtr> held = {http.Post("http://s/GetMissions.php", {}),
                                             http.Get("http://s/slow"), http.Get("http://s/gone")};
    std::vector<Seen> seen(3);
    for (long f = 1; f <= 8; ++f) {
        if (f > 1) input::Input::BeginFrame();
        if (f == 2) held[2].reset();
        if (f == 3) {
            held.push_back(http.Get("http://s/cancelled"));
            held.back()->Cancel();
        }
        http.Poll();
        for (std::size_t i = 0; i < 2; ++i)
            if (held[i]->IsDone() && seen[i].frame < 0)
                seen[i] = {input::Input::frameIndex(), held[i]->Status(), held[i]->Error(), held[i]->Text()};
    }
    seen.pop_back();
    return seen;
}

TEST(ServerAnswers, AReplayGetsEachAnswerOnTheFrameItCameAndNothingForDroppedRequests) {
    auto fake = std::make_unique<net::FakeHttpClient>();
    fake->Script("http://s/GetMissions.php", net::FakeHttpClient::Ok("m;1;2", 1));
    fake->Script("http://s/slow", net::FakeHttpClient::Status(503, "busy", 4));
    fake->Script("http://s/gone", net::FakeHttpClient::Ok("late", 3));
    fake->Script("http://s/cancelled", net::FakeHttpClient::Ok("never", 0));
    app::AnswerRecorder recorder(std::move(fake));
    std::vector<app::ReplayAnswer> kept;
    recorder.RecordInto(&kept);
    const std::vector<Seen> live = Play(recorder);

    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].request, 0u);
    EXPECT_EQ(kept[0].body, "m;1;2");
    EXPECT_EQ(kept[1].request, 1u);
    EXPECT_EQ(kept[1].error, "HTTP status 503");
    EXPECT_EQ(recorder.InFlight(), 0u);

    app::AnswerPlayer player(kept);
    const std::vector<Seen> replayed = Play(player);
    ASSERT_EQ(replayed.size(), live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(live[i].frame, 0);
        EXPECT_EQ(replayed[i].frame, live[i].frame);
        EXPECT_EQ(replayed[i].status, live[i].status);
        EXPECT_EQ(replayed[i].error, live[i].error);
        EXPECT_EQ(replayed[i].body, live[i].body);
    }
}

}  // namespace
