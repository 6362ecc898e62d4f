// The score post and the rival loader against scripted answers: what is sent, when the gate
// opens, what a failure leaves, and the rival stack built from the country board.
#include <gtest/gtest.h>

#include "online/LoadListEnemy.h"
#include "online/OnlineTestSupport.h"
#include "online/ScoreServer.h"
#include "persistence/SaveLoadData.h"
#include "platform/engine/World.h"

namespace {

// Checks the score post and the rival loading behind it on one LoadListEnemy, against answers
// scripted per address. A run's loading goes through CallStart: the post goes out first, its
// outcome sets statusPost, the gate, and the country board is asked only once that gate is open.
// Some tests start PostScore alone to look at the post by itself. Results land in the static
// fields of Modules, so a test sets the fields it depends on before it starts a routine.
class ScoreRoutines : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        loader = engine::CreateObject("ListResources")->AddComponent<LoadListEnemy>();
        Modules::fbName = "Ann";
        Modules::fbLinkAvatar = "";
        // The post is expected to carry "1234" for this value, so the form holds no fraction.
        Modules::totalScore = 1234.5f;
        Modules::countryEnemy = 1;
        // A default answer for the board, so a test about the post alone need not script one. The
        // rival tests put their own lines over it.
        http.Script(Modules::linkGetCountry, net::FakeHttpClient::Ok("null"));
    }
    LoadListEnemy* loader = nullptr;
};

TEST_F(ScoreRoutines, ThePostSendsTheFormAndOpensTheGateOnlyOnExactlyDone) {
    struct Case {
        const char* what;
        net::FakeHttpClient::Reply reply;
        bool opened;
    } cases[] = {
        {"Done", net::FakeHttpClient::Ok("Done", 2), true},
        {"Done and a line feed", net::FakeHttpClient::Ok("Done\n"), false},
        {"an error status", net::FakeHttpClient::Status(500, "Done"), false},
        {"no connection", net::FakeHttpClient::Fail("connection refused"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        http.ClearSent();
        http.Script(Modules::linkPost, c.reply);
        // Three different counts, so that two fields swapped in the form would show.
        Modules::winNow = 1;
        Modules::loseNow = 2;
        Modules::failNow = 3;
        // The gate starts opposite to the expected outcome. The routine therefore has to open it
        // on "Done" and has to shut it on each failure; leaving it alone fails the case.
        loader->statusPost = !c.opened;
        loader->StartRoutine(loader->PostScore());
        Seconds(0.5f);
        EXPECT_EQ(loader->statusPost, c.opened);
        // Counts are given up only after an accepted post. After a failure the 1 and the 3 are
        // still there to be sent again.
        EXPECT_EQ(Modules::winNow, c.opened ? 0 : 1);
        EXPECT_EQ(Modules::failNow, c.opened ? 0 : 3);
        const auto sent = http.SentTo(Modules::linkPost);
        ASSERT_EQ(sent.size(), 1u);
        const net::Form expected{{"table", "useKestrovan"},
                                 {"idUser", device.id},
                                 {"name", "Ann"},
                                 {"avatar", "Null"},
                                 {"score", "1234"},
                                 {"country", "Null"},
                                 {"win", "1"},
                                 {"lose", "2"},
                                 {"fail", "3"}};
        EXPECT_EQ(sent[0].form, expected);
    }
}

// With "Null" as the identifier nothing is sent, yet the gate opens, so the loading that waits
// behind it is not held up. Two frames are enough because no answer is awaited.
TEST_F(ScoreRoutines, ADeviceWithoutAnIdentifierNeverPostsAndTheGateOpens) {
    device.id = "Null";
    loader->StartRoutine(loader->PostScore());
    Frames(2);
    EXPECT_TRUE(loader->statusPost);
    EXPECT_TRUE(http.SentTo(Modules::linkPost).empty());
}

// An accepted post takes off what it sent instead of writing zero. One win is posted, a second
// makes the count 2 while the post travels, and 2 - 1 leaves 1 for the next post.
TEST_F(ScoreRoutines, RacesEndedWhileThePostTravelsStayForTheNextPost) {
    http.Script(Modules::linkPost, net::FakeHttpClient::Ok("Done", 30));
    Modules::winNow = 1;
    loader->StartRoutine(loader->PostScore());
    Frames(5);
    ++Modules::winNow;  // a race won before the answer came
    Seconds(1);
    EXPECT_TRUE(loader->statusPost);
    EXPECT_EQ(Modules::winNow, 1);
}

TEST_F(ScoreRoutines, ASilentServerEndsByTheTimeOutAndTheRunKeepsNoRivals) {
    http.Script(Modules::linkPost, net::FakeHttpClient::Hang());
    loader->CallStart();
    // The extra second and a half lets the time-out pass and leaves room for a board request,
    // which must not follow a failed post.
    Seconds(Modules::maxTime + 1.5f);
    EXPECT_EQ(http.InFlight(), 0u);
    EXPECT_FALSE(loader->statusPost);
    EXPECT_TRUE(http.SentTo(Modules::linkGetCountry).empty());
    EXPECT_TRUE(Modules::fbHighScore.empty());
}

// The player's best is 300, so 900, 500 and 300 stay and 100 is dropped: an equal score still
// counts as a rival. The empty line before Cy is skipped and does not end the list.
TEST_F(ScoreRoutines, RivalsAreThePlayersAtOrAboveTheBestInTheServersOrder) {
    Modules::totalScore = 300;
    SaveLoadData::SaveData("CodeCountry", "VN", true);
    http.Script(Modules::linkPost, net::FakeHttpClient::Ok("Done"));
    http.Script(
        Modules::linkGetCountry,
        net::FakeHttpClient::Ok("Ann;Null;900\nBob;http://pics/b.png;500\n\nCy;Null;300\nDi;Null;100\n"));
    loader->CallStart();
    Seconds(1.5f);
    // The three lists run in parallel: one index gives a rival's score, name and avatar, so they
    // must be filled together.
    EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{900, 500, 300}));
    EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    EXPECT_EQ(Modules::fbAvatarEnemy, (std::vector<std::string>{"Null", "http://pics/b.png", "Null"}));
    const auto sent = http.SentTo(Modules::linkGetCountry);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Field(sent[0].form, "country"), "VN");
    EXPECT_EQ(Field(sent[0].form, "limit"), "30");
}

TEST_F(ScoreRoutines, AMalformedLineEndsTheRivalsTakenSoFarStay) {
    // A best of 0 shuts nobody out by score, so Cy can only be absent because reading stopped at
    // Bob's line, which has two fields where three are needed.
    Modules::totalScore = 0;
    http.Script(Modules::linkPost, net::FakeHttpClient::Ok("Done"));
    http.Script(Modules::linkGetCountry, net::FakeHttpClient::Ok("Ann;Null;900\nBob;Null\nCy;Null;800\n"
                                                                 "Di;Null;99999999999\n"));
    loader->CallStart();
    Seconds(1.5f);
    EXPECT_EQ(Modules::fbNameEnemy, std::vector<std::string>{"Ann"});
}

TEST_F(ScoreRoutines, ANewRunsLoadingReplacesOneStillWaiting) {
    // The first run's post fails and its gate keeps waiting; the second run's loading must be
    // the only one that fills the stack.
    http.ScriptOnce(Modules::linkPost, net::FakeHttpClient::Fail("connection refused"));
    // Answers from the second post on, once the single failure above is used up.
    http.Script(Modules::linkPost, net::FakeHttpClient::Ok("Done", 3));
    http.Script(Modules::linkGetCountry, net::FakeHttpClient::Ok("Ann;Null;900\n", 3));
    Modules::totalScore = 0;
    loader->CallStart();
    Seconds(0.5f);
    loader->CallStart();
    Seconds(3);
    EXPECT_EQ(Modules::fbNameEnemy, std::vector<std::string>{"Ann"});
    // Were the first run's loading still waiting, the gate opened by the second post would let
    // both ask the board, and there would be two requests.
    EXPECT_EQ(http.SentTo(Modules::linkGetCountry).size(), 1u);
}

}  // namespace
