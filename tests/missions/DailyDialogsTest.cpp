// The missions and challenge dialogs as the main page lays them out, against a scripted score
// server: the first offer taken without a tap, every unusable answer (and a silent or missing
// server) shown as nothing today, a finished offer not offered again on the same day, drop and
// apply.
#include <gtest/gtest.h>

#include "content/LetterModels.h"
#include "content/MissionsContent.h"
#include "content/UiBuild.h"
#include "core/ModulesTestSupport.h"
#include "missions/ChallengeController.h"
#include "missions/MissionsController.h"
#include "missions/ServerFetch.h"
#include "platform/net/FakeHttpClient.h"

namespace {

// Runs both controllers on a real dialog layout with only the server replaced. Offers, progress
// and day flags live in the Modules globals, so the tests prepare and inspect them there.
class DailyDialogs : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        // Gives the fetch code a pointer to this fixture's client. TearDown takes it back, since
        // the pointer would otherwise outlive the object.
        missions::SetHttpClient(&http);
        GameObject* canvas = content::UiCanvas("MainCanvas");
        camera = engine::CreateObject("MainCamera");
        // This call puts both controllers on the camera, so it has to come before the GetComponent
        // calls.
        content::BuildMissionsDialogs(canvas, *camera);
        mission = camera->GetComponent<MissionsController>();
        challenge = camera->GetComponent<ChallengeController>();
        Modules::listMissions = content::BuildMissionCollectibles();
        Modules::listChallenge = content::BuildLetterModels();
        // Five icons make 0 to 4 the valid reward kinds. The sprites are empty because the tests
        // compare only which one is shown.
        for (int i = 0; i < 5; ++i)
            Modules::listIconBonus.push_back(std::make_shared<ui::Sprite>());
    }
    void TearDown() override {
        missions::SetHttpClient(nullptr);
        ModulesTest::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Polling first lets an answer that has just arrived be handled in the same frame. The
            // delays given to scripted replies are counted in these rounds.
            http.Poll();
            world.Frame(1.0f / 60);
        }
    }
    // Nothing today means three things at once: the note is visible, the content is hidden and the
    // button reads apply. Texts are compared in column 0, English.
    static bool Empty(const missions::DailyOfferDialog& d) {
        return d.textNoContent->gameObject().activeSelf() && !d.parentContent->activeSelf() &&
               d.textApplyCancel->text == AllLanguages::menuApply[0];
    }
    // A cancel text means that an offer is in use, since the same button reads apply while an
    // offer is merely shown or absent.
    static bool Cancel(const missions::DailyOfferDialog& d) {
        return d.textApplyCancel->text == AllLanguages::menuCancel[0] &&
               !d.textNoContent->gameObject().activeSelf();
    }

    using GameObject = engine::GameObject;
    net::FakeHttpClient http;
    GameObject* camera = nullptr;
    MissionsController* mission = nullptr;
    ChallengeController* challenge = nullptr;
};

TEST_F(DailyDialogs, TheFirstMissionIsTakenWithoutATap) {
    // As the checks below show, the third field is the collectible kind, 2, the fourth the count,
    // 12, the fifth the reward kind, 1, and the last the amount, 5. The reply arrives after 3
    // polls.
    http.Script(Modules::linkGetMissions, net::FakeHttpClient::Ok("20261225;M3;2;12;1;5", 3));
    mission->StartShowMessage();
    EXPECT_TRUE(Empty(*mission)) << "empty while the fetch is under way";
    Frames(20);
    EXPECT_EQ(Modules::dataMissionsUse, "20261225;M3;2;12;1;5");
    EXPECT_EQ(Saved("SaveDataMissions"), "20261225;M3;2;12;1;5");
    // The automatic taking is used up by the first offer.
    EXPECT_FALSE(Modules::autoGetMissions);
    EXPECT_TRUE(Cancel(*mission));
    EXPECT_EQ(mission->numRequire->text, "x12");
    EXPECT_EQ(mission->numResult->text, "x5");
    EXPECT_EQ(mission->iconRequire->sprite, Modules::listMissions[2].icon);
    EXPECT_EQ(mission->iconResult->sprite, Modules::listIconBonus[1]);
    EXPECT_EQ(Modules::totalItemMissions, 12);
    ASSERT_EQ(http.SentTo(Modules::linkGetMissions).size(), 1u);
    EXPECT_EQ(http.SentTo(Modules::linkGetMissions)[0].form, (net::Form{{"table", "MissionsVelk"}}));

    // The next menu shows the mission in use without asking the server again.
    Modules::runItemMissions = 4;
    mission->StartShowMessage();
    EXPECT_TRUE(Cancel(*mission));
    EXPECT_EQ(Modules::runItemMissions, 0);
    EXPECT_EQ(http.SentTo(Modules::linkGetMissions).size(), 1u);
}

TEST_F(DailyDialogs, AnAnswerTheGameCannotActOnIsNothingToday) {
    using Fake = net::FakeHttpClient;
    // Most cases are the usable answer "A;B;2;12;1;5" with one thing spoiled. 4294967301 is 2^32 +
    // 5, which would look like a valid 5 if it were cut down to 32 bits. The server error carries
    // a usable body, so the status alone has to rule it out.
    const std::vector<std::pair<const char*, Fake::Reply>> answers = {
        {"empty", Fake::Ok("")},
        {"null", Fake::Ok("null")},
        {"five fields", Fake::Ok("A;B;2;12;1")},
        {"no such collectible", Fake::Ok("A;B;5;12;1;5")},
        {"no such reward", Fake::Ok("A;B;2;12;5;5")},
        {"a count of none", Fake::Ok("A;B;2;0;1;5")},
        {"digits past an int", Fake::Ok("A;B;2;12;1;4294967301")},
        {"a server error", Fake::Status(500, "A;B;2;12;1;5")},
        {"refused", Fake::Fail("connection refused")},
        {"silent past the limit", Fake::Hang()},
        {"later than the limit", Fake::Ok("A;B;2;12;1;5", 11 * 60)},
    };
    for (const auto& [name, reply] : answers) {
        SCOPED_TRACE(name);
        http.Script(Modules::linkGetMissions, reply);
        mission->StartShowMessage();
        // 665 rounds go past the reply that comes after 660, so the late answer really is
        // delivered and has to be ignored.
        Frames(11 * 60 + 5);
        EXPECT_TRUE(Empty(*mission));
        EXPECT_EQ(Modules::dataMissionsUse, "");
        EXPECT_EQ(Modules::dataMissionsNew, "");
        // Still set, so in the next round a usable answer would be taken at once and the check on
        // dataMissionsUse keeps its meaning.
        EXPECT_TRUE(Modules::autoGetMissions);
        // The button of the empty dialog closes it and takes nothing.
        mission->ButtonApplyCancelClick();
        EXPECT_EQ(Modules::dataMissionsUse, "");
    }

    missions::SetHttpClient(nullptr);
    mission->StartShowMessage();
    Frames(2);
    EXPECT_TRUE(Empty(*mission)) << "no client: nothing today at once";
}

TEST_F(DailyDialogs, AFinishedMissionReturnsOnlyOnANewDay) {
    // The finished mission is remembered as the full text of the offer and equals what the server
    // sends again. With newMissions false that makes it nothing today.
    Modules::dataMissionsOld = "D;M;1;5;0;500";
    Modules::newMissions = false;
    http.Script(Modules::linkGetMissions, net::FakeHttpClient::Ok("D;M;1;5;0;500"));
    mission->StartShowMessage();
    Frames(10);
    EXPECT_TRUE(Empty(*mission));

    Modules::newMissions = true;  // the game started on a later day
    // The same answer is accepted now although dataMissionsOld has not changed; only the day flag
    // differs.
    mission->StartShowMessage();
    Frames(10);
    EXPECT_EQ(Modules::dataMissionsUse, "D;M;1;5;0;500");
}

TEST_F(DailyDialogs, DroppingAMissionClearsItAtOnceAndOffersTodaysWithApply) {
    Modules::dataMissionsUse = "D;M;1;5;0;500";
    // The delay of 2 polls keeps the answer away until after the drop, so the cleared state can be
    // checked on its own.
    http.Script(Modules::linkGetMissions, net::FakeHttpClient::Ok("E;M;4;8;2;2", 2));
    mission->StartShowMessage();
    EXPECT_TRUE(Cancel(*mission));
    mission->ButtonApplyCancelClick();
    // No frame has run since the click: the mission and its stored copy are gone before the server
    // has answered.
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_EQ(Saved("SaveDataMissions"), "");
    Frames(10);
    EXPECT_FALSE(mission->textNoContent->gameObject().activeSelf());
    EXPECT_EQ(mission->textApplyCancel->text, AllLanguages::menuApply[0]) << "offered, not taken";
    EXPECT_EQ(mission->numRequire->text, "x8");
    EXPECT_EQ(Modules::dataMissionsUse, "");

    Modules::runItemMissions = 3;
    // The same button now works the other way round, because its text reads apply. Taking the
    // offer also resets the progress set above.
    mission->ButtonApplyCancelClick();
    EXPECT_EQ(Modules::dataMissionsUse, "E;M;4;8;2;2");
    EXPECT_EQ(Modules::runItemMissions, 0);
    EXPECT_TRUE(Cancel(*mission));
}

TEST_F(DailyDialogs, AStoredMissionTheGameCannotFinishMakesWayForTodays) {
    Modules::dataMissionsUse = "D;M;9;5;0;500";  // a collectible kind this game does not have
    // Stored as well, so that the empty value expected below proves a deletion and not just a
    // value that was never written.
    Modules::SaveDataMissions();
    http.Script(Modules::linkGetMissions, net::FakeHttpClient::Ok("E;M;4;8;2;2"));
    mission->StartShowMessage();
    // Checked before any frame, so the unusable mission is dropped on showing, without waiting for
    // today's offer.
    EXPECT_EQ(Saved("SaveDataMissions"), "");
    Frames(10);
    EXPECT_EQ(Modules::dataMissionsUse, "E;M;4;8;2;2");
}

TEST_F(DailyDialogs, TheWordIsTakenWhenTheTrackHasEveryLetter) {
    // The third field is the word, the fourth the reward kind and the last a range for the amount.
    http.Script(Modules::linkGetChallenge, net::FakeHttpClient::Ok("20261225;C0;DASH;0;500,1000"));
    challenge->StartShowMessage();
    Frames(10);
    EXPECT_EQ(Modules::dataChallengeUse, "20261225;C0;DASH;0;500,1000");
    EXPECT_EQ(challenge->textValueText->text, "DASH");
    EXPECT_TRUE(Cancel(*challenge));
    EXPECT_EQ(Modules::listTextRequire, (std::vector<std::string>{"D", "A", "S", "H"}));
    // The amount is drawn from the range with the lower end included and the upper end excluded:
    // 500 to 999.
    EXPECT_GE(Modules::totalBonusChallenge, 500);
    EXPECT_LT(Modules::totalBonusChallenge, 1000);
    EXPECT_EQ(http.SentTo(Modules::linkGetChallenge)[0].form, (net::Form{{"table", "ChallengeVelk"}}));

    // Each answer spoils one part: no word, small letters, a letter outside the track's set, one
    // number instead of a range, a range running backwards, reward kind 7 where only 0 to 4 exist,
    // and a seventh-style extra field after the last separator.
    for (const char* bad : {"A;B;;0;1,2", "A;B;Dash;0;1,2", "A;B;DÄSH;0;1,2", "A;B;DASH;0;7",
                            "A;B;DASH;0;9,2", "A;B;DASH;7;1,2", "A;B;DASH;0;1,2;"}) {
        SCOPED_TRACE(bad);
        // The word taken above, or one wrongly accepted in an earlier round, would be shown
        // instead of fetching. Both values are reset so that a usable answer would be taken.
        Modules::dataChallengeUse.clear();
        Modules::autoGetChallenge = true;
        http.Script(Modules::linkGetChallenge, net::FakeHttpClient::Ok(bad));
        challenge->StartShowMessage();
        Frames(10);
        EXPECT_TRUE(Empty(*challenge));
        EXPECT_EQ(Modules::dataChallengeUse, "");
    }
}

TEST_F(DailyDialogs, AFinishedWordReturnsOnlyOnANewDayAndADroppedOneIsOfferedAgain) {
    Modules::dataChallengeOld = "D;C;RUN;1;1,3";
    Modules::newChallenge = false;
    http.Script(Modules::linkGetChallenge, net::FakeHttpClient::Ok("D;C;RUN;1;1,3"));
    challenge->StartShowMessage();
    Frames(10);
    EXPECT_TRUE(Empty(*challenge));

    // Second half: the word is in use and not finished, so nothing is remembered as old. Automatic
    // taking is off, which makes the fetched word an offer that waits for the button.
    Modules::dataChallengeOld.clear();
    Modules::autoGetChallenge = false;
    Modules::dataChallengeUse = "D;C;RUN;1;1,3";
    challenge->StartShowMessage();
    challenge->ButtonApplyCancelClick();
    EXPECT_EQ(Saved("SaveDataChallenge"), "");
    Frames(10);
    // newChallenge is still false, yet the very word just dropped comes back. Only a finished word
    // is held back for the day.
    EXPECT_EQ(challenge->textApplyCancel->text, AllLanguages::menuApply[0]);
    EXPECT_EQ(challenge->textValueText->text, "RUN");
    challenge->ButtonApplyCancelClick();
    EXPECT_EQ(Modules::dataChallengeUse, "D;C;RUN;1;1,3");
}

}  // namespace
