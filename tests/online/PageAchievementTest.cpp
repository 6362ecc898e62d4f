// The leaderboard page as the game builds it, against scripted answers: the boards' rows, the
// player's own row, the notices of a server that is down or answers garbage, the coin offer.
#include <gtest/gtest.h>

#include "content/OnlineContent.h"
#include "localization/AllLanguages.h"
#include "online/OnlineTestSupport.h"
#include "online/PageAchievement.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "services/ADSController.h"

namespace {

using engine::Color;
using engine::GameObject;

class LeaderboardPage : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        Modules::containAchievement = content::BuildLeaderboardPage();
        page = Modules::containAchievement->FindChild("MainCamera")->GetComponent<PageAchievement>();
        Modules::totalScore = 500;
        Modules::fbName = "Bob";
    }
    void Open() {
        Modules::containAchievement->SetActive(true);
        page->CallStart();
    }
    static std::string Text(GameObject* row, const char* child) {
        return row->FindChild(child)->GetComponent<ui::Label>()->text;
    }
    std::vector<GameObject*> Rows(const engine::Ref<GameObject>& panel) const {
        return panel->FindChild("Content")->transform().children();
    }
    bool Shown(const engine::Ref<GameObject>& go) const { return go && go->activeSelf(); }

    PageAchievement* page = nullptr;
};

TEST_F(LeaderboardPage, AListBuildsNumberedRowsWithPicturesAndThePlayersOwnRowMarked) {
    http.Script(Modules::linkPost, net::FakeHttpClient::Ok("Done"));
    // An empty line between two lines still counts in the numbering.
    http.Script(Modules::linkGetCountry,
                net::FakeHttpClient::Ok("Ann;Null;900\n\nBob;http://pics/bob.png;500\nNull;Null;400\n"));
    http.Script(Modules::linkGet, net::FakeHttpClient::Ok("Ann;Null;900\n"));
    http.Script(Modules::linkGetDataMultiplayer, net::FakeHttpClient::Ok("Cy;Null;7\n"));
    http.Script("http://pics/bob.png", net::FakeHttpClient::Ok(Png(200, 150)));
    Open();
    Seconds(1.5f);

    ASSERT_TRUE(page->panelTopCountry);
    const std::vector<GameObject*> rows = Rows(page->panelTopCountry);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Text(rows[0], "Index"), "1");
    EXPECT_EQ(Text(rows[1], "Index"), "3");
    EXPECT_EQ(Text(rows[1], "Score"), "500");
    EXPECT_EQ(Text(rows[2], "Name"), AllLanguages::topNoName[Modules::indexLanguage]);
    EXPECT_EQ(rows[0]->GetComponent<ui::Image>()->color, Color::White());
    EXPECT_EQ(rows[2]->GetComponent<ui::Image>()->color, Modules::colorListLine);  // line 3, odd
    // Bob is the player: the name and the best score just posted.
    EXPECT_EQ(rows[1]->FindChild("Name")->GetComponent<ui::Label>()->color, page->colorOwnRow);
    EXPECT_NE(rows[0]->FindChild("Name")->GetComponent<ui::Label>()->color, page->colorOwnRow);
    // The picture sits at the row's own place in the list, cut to 128 x 128.
    ASSERT_EQ(page->listAvatarCountry.size(), 3u);
    ASSERT_TRUE(page->listAvatarCountry[1]);
    EXPECT_EQ(page->listAvatarCountry[1]->width, 128);
    EXPECT_EQ(page->listAvatarCountry[1]->height, 128);
    EXPECT_EQ(rows[1]->FindChild("Avatar")->GetComponent<ui::Image>()->sprite, page->listAvatarCountry[1]);
    EXPECT_FALSE(Shown(page->panelLoadingC));
    // The world board is wired up too, and the tabs show one board at a time.
    ASSERT_TRUE(page->panelTopWorld);
    ASSERT_TRUE(page->panelTopMultiplayer);
    EXPECT_EQ(Text(Rows(page->panelTopMultiplayer)[0], "Score"), "7");
    page->ButtonTopWorldClick();
    EXPECT_TRUE(Shown(page->parentListWorld));
    EXPECT_FALSE(Shown(page->parentListCountry));
    EXPECT_FALSE(Shown(page->parentListMultiplayer));
    EXPECT_FALSE(Shown(page->parentListFriend));
}

TEST_F(LeaderboardPage, AServerThatIsDownShowsTheNoticeAndTheNextVisitTriesAgain) {
    http.Script(Modules::linkPost, net::FakeHttpClient::Fail("connection refused"));
    Open();
    Seconds(2);
    EXPECT_TRUE(Shown(page->panelNoNetworkC));
    EXPECT_TRUE(Shown(page->panelNoNetworkD));
    EXPECT_FALSE(Shown(page->panelLoadingC));
    EXPECT_TRUE(http.SentTo(Modules::linkGetCountry).empty());

    // Back up: the next visit posts again and fills the boards.
    http.Script(Modules::linkPost, net::FakeHttpClient::Ok("Done"));
    http.Script(Modules::linkGetCountry, net::FakeHttpClient::Ok("Ann;Null;900\n"));
    http.Script(Modules::linkGet, net::FakeHttpClient::Ok("null"));
    http.Script(Modules::linkGetDataMultiplayer, net::FakeHttpClient::Ok("null"));
    Modules::containAchievement->SetActive(false);
    Open();
    EXPECT_FALSE(Shown(page->panelNoNetworkC));
    Seconds(2);
    EXPECT_TRUE(page->panelTopCountry);
    EXPECT_FALSE(Shown(page->panelNoNetworkC));
    EXPECT_EQ(http.SentTo(Modules::linkPost).size(), 2u);
}

TEST_F(LeaderboardPage, GarbageAnswersLeaveTheBoardsOnTheirNoticesAndTheOldPanelsStay) {
    http.Script(Modules::linkPost, net::FakeHttpClient::Ok("Done"));
    http.Script(Modules::linkGetCountry, net::FakeHttpClient::Ok("<html>oops</html>"));
    http.Script(Modules::linkGet, net::FakeHttpClient::Ok("null"));
    http.Script(Modules::linkGetDataMultiplayer, net::FakeHttpClient::Ok("Cy;Null;7\n"));
    Open();
    Seconds(1.5f);
    // One field, no score: the list ends at its first line and no row is built.
    ASSERT_TRUE(page->panelTopCountry);
    EXPECT_FALSE(Rows(page->panelTopCountry)[0]->activeSelf());
    EXPECT_TRUE(Shown(page->panelLoadingB));
    const GameObject* kept = page->panelTopMultiplayer.get();
    ASSERT_TRUE(kept);

    http.Script(Modules::linkGetDataMultiplayer, net::FakeHttpClient::Ok("null"));
    Modules::containAchievement->SetActive(false);
    Open();
    Seconds(1.5f);
    EXPECT_EQ(page->panelTopMultiplayer.get(), kept);
}

TEST_F(LeaderboardPage, TheCoinOfferPaysTheRunsCoinsOnceAfterAWatchedVideo) {
    http.Script(Modules::linkPost, net::FakeHttpClient::Ok("Done"));
    Modules::showScorePlay = true;
    Modules::coinPlayer = 40;
    Modules::totalCoin = 100;
    Open();
    ui::Button* offer = page->doubleCoin.get();
    EXPECT_TRUE(offer->interactable);
    const engine::Color before = offer->targetGraphic->color;
    Seconds(0.25f);
    EXPECT_NE(offer->targetGraphic->color, before);  // blinking
    Seconds(0.5f);
    EXPECT_EQ(offer->targetGraphic->color, before);
    page->CallReward(false);
    EXPECT_EQ(Modules::totalCoin, 100);
    page->CallReward(true);
    page->CallReward(true);
    EXPECT_EQ(Modules::totalCoin, 140);
    EXPECT_EQ(Saved("SaveCoin"), "140");
    EXPECT_FALSE(offer->interactable);

    // From the menu the offer is closed.
    Modules::containAchievement->SetActive(false);
    Open();
    EXPECT_FALSE(offer->interactable);
}

}  // namespace
