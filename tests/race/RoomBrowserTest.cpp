// The room browser: names are checked and saved trimmed, the list shows at most ten rooms, and a
// row's tap joins its room.
#include <gtest/gtest.h>

#include "RaceTestSupport.h"
#include "race/ButtonRoom.h"
#include "race/MessageNetwork.h"
#include "race/RaceScores.h"

class RoomBrowserTest : public RaceTest {
protected:
    MessageNetwork& Browser() { return *race.networkBox->GetComponent<MessageNetwork>(); }
    void OpenBrowser() {
        OpenFindDialog();
        Find().ButtonCloseBox();  // the quick match's random join is on its way; it is given up
        service.Deliver(rooms::down::JoinFailed{rooms::JoinOperation::random, "none"});
        Frames(1);
        race.networkBox->SetActive(true);
        Browser().CallStart();
        Frames(1);
    }
};

TEST_F(RoomBrowserTest, NamesAreSavedTrimmedAndANameOfSpacesIsRefusedForASecond) {
    OpenBrowser();
    ui::InputField& play = *Browser().inputNamePlay.get();
    const engine::Color hint = play.placeholderColor();
    play.SetText("  Zoe  ");
    EXPECT_TRUE(Browser().CheckAndSavePlay());
    EXPECT_EQ(Modules::namePlayOnline, "Zoe");
    EXPECT_EQ(Saved("NetworkNamePlay"), "Zoe");

    play.SetText("   ");
    EXPECT_FALSE(Browser().CheckAndSavePlay());
    EXPECT_EQ(Modules::namePlayOnline, "Zoe");
    EXPECT_EQ(play.placeholderColor().r, 1.0f);
    Seconds(1.1f);
    EXPECT_EQ(play.placeholderColor().r, hint.r);

    // Nothing is sent with a refused name.
    service.ClearSent();
    Browser().inputNameRoom.get()->SetText("Track");
    Browser().ButtonCreateRoom();
    EXPECT_TRUE(service.SentOf<rooms::up::CreateRoom>().empty());
}

TEST_F(RoomBrowserTest, ListsTenOfTwelveRoomsAndARowJoinsItsRoom) {
    OpenBrowser();
    rooms::down::RoomList list;
    for (int i = 0; i < 12; ++i)
        list.rooms.push_back({"Room" + std::to_string(i), 1, 2, true});
    service.Deliver(list);
    Seconds(3.1f);
    engine::GameObject* content = Browser().contentListRoom.get();
    std::vector<engine::GameObject*> rows;
    for (engine::GameObject* child : content->transform().children())
        if (child->name == "Row") rows.push_back(child);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_FALSE(content->FindChild("Item")->activeSelf());
    EXPECT_EQ(rows[3]->FindChild("Name")->GetComponent<ui::Label>()->text, "Room3");
    EXPECT_EQ(rows[3]->FindChild("Member")->GetComponent<ui::Label>()->text, "1/2");

    service.ClearSent();
    rows[3]->GetComponent<ButtonRoom>()->ClickButton();
    ASSERT_EQ(service.SentOf<rooms::up::JoinRoom>().size(), 1u);
    EXPECT_EQ(service.SentOf<rooms::up::JoinRoom>()[0].name, "Room3");
    // Joined from the browser, the room is kept even though the quick match was closed.
    service.JoinedRoom("Room3", false, {{kOther, "Bob"}, {kMe, "Ann"}}, kOther);
    Seconds(3.1f);
    EXPECT_TRUE(service.SentOf<rooms::up::LeaveRoom>().empty());
    EXPECT_TRUE(race.roomBox->activeSelf());  // the lobby takes over
}

namespace {

// The online side as the ranking panel sees it: posts land when the test says so.
struct FakeRaceScores : RaceScores {
    std::function<void(bool)> pendingPost;
    int lists = 0;
    void PostCounters(std::function<void(bool)> done) override { pendingPost = std::move(done); }
    void FetchTwoPlayerList(std::function<void(online::RankingList)> done) override {
        ++lists;
        done(online::ParseRankingList("Ann;Null;12\nBob;Null;9\n"));
    }
};

}  // namespace

TEST_F(RoomBrowserTest, TheRankingPanelAsksForTheListOnlyOnceTheCountersArePosted) {
    FakeRaceScores scores;
    RaceScores::current = &scores;
    struct Unset {
        ~Unset() { RaceScores::current = nullptr; }
    } unset;
    OpenBrowser();
    Browser().ButtonRanking();
    ASSERT_TRUE(scores.pendingPost);
    Seconds(2.5f);
    EXPECT_EQ(scores.lists, 0);  // the post has not landed: the panel waits, checking each second
    EXPECT_TRUE(Browser().loadingTextB.get()->activeSelf());
    scores.pendingPost(true);
    Seconds(1.1f);
    EXPECT_EQ(scores.lists, 1);
    EXPECT_FALSE(Browser().loadingTextB.get()->activeSelf());
    std::vector<std::string> names;
    for (engine::GameObject* row : Browser().contentFullB.get()->transform().children())
        if (row->name == "Row") names.push_back(row->FindChild("Name")->GetComponent<ui::Label>()->text);
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob"}));
}
