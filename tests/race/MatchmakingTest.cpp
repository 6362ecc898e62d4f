// Quick match, the name exchange, the countdown and the handshake that starts both runs, as the
// two devices see them; and the ways out of a room before the race.
#include <gtest/gtest.h>

#include "RaceTestSupport.h"

using rooms::CallTarget;

TEST_F(RaceTest, QuickMatchMakesARoomWhenNoneIsOpenAndCountsDownOnceTheOtherPlayerIsIn) {
    OpenFindDialog();
    ASSERT_EQ(service.SentOf<rooms::up::JoinRandom>().size(), 1u);
    service.Deliver(rooms::down::JoinFailed{rooms::JoinOperation::random, "no open room"});
    Frames(1);
    ASSERT_EQ(service.SentOf<rooms::up::CreateRoom>().size(), 1u);
    EXPECT_EQ(service.SentOf<rooms::up::CreateRoom>()[0].name, "");  // the service names it
    EXPECT_EQ(service.SentOf<rooms::up::CreateRoom>()[0].maxPlayers, 2);
    service.JoinedRoom("#7", true, {{kMe, "Ann"}}, kMe);
    Frames(1);
    EXPECT_EQ(Modules::listNamePlayer, std::vector<std::string>{"Ann"});

    // Alone, the dialog keeps looking every second and never counts down.
    Seconds(3);
    EXPECT_FALSE(Find().numLoading.get()->gameObject().activeSelf());

    // A name with ";" stays one name on the other device.
    service.Deliver(rooms::down::PlayerEntered{{kOther, "Bo;b"}});
    service.Call(kOther, NetworkMagnager::kViewId, "AskJoinRoom", {std::string("Bo;b")});
    service.ClearSent();
    Frames(1);
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Ann", "Bo;b"}));
    const auto calls = service.SentOf<rooms::up::Call>();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].method, "SendJoinRoom");
    EXPECT_EQ(calls[0].target, CallTarget::others);
    EXPECT_EQ(rooms::SplitNameList(std::get<std::string>(calls[0].args[0])), Modules::listNamePlayer);

    // The room was found full in the same frame: pictures are sent, and the countdown reads 3,
    // then 2, 1 and 0 at one-second steps, the race starting at 0.
    std::vector<std::string> shown;
    for (int second = 0; second < 5; ++second) {
        shown.push_back(Find().numLoading.get()->gameObject().activeSelf() ? Find().numLoading.get()->text
                                                                           : "-");
        Seconds(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "3", "2", "1", "0"}));
    const std::vector<std::string> sent = CallsSent();
    EXPECT_EQ(sent,
              (std::vector<std::string>{"SendJoinRoom -> 1", "SendNullAvatar -> 1", "SendSyncServer -> 1"}));
    EXPECT_EQ(service.SentOf<rooms::up::SetRoomOpen>().size(), 1u);  // closed to joins at the start
    ASSERT_EQ(service.SentOf<rooms::up::Instantiate>().size(), 1u);
    EXPECT_EQ(service.SentOf<rooms::up::Instantiate>()[0].templateName, "PreSyncServer");
}

TEST_F(RaceTest, TheHandshakeSetsUpBothDirectionsOfTheLiveViewBeforeEitherRunStarts) {
    // The other player's side: its copy of the master's sender becomes its reader, its own sender
    // is made, and the master is answered.
    InFullRoom(false);
    EXPECT_EQ(CallsSent(), std::vector<std::string>{"AskJoinRoom -> 0"});
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Bob", "Ann"}));
    service.Deliver(rooms::down::Instantiated{{10, kOther, "PreSyncServer", {}, {}}});
    service.Call(kOther, NetworkMagnager::kViewId, "SendSyncServer");
    service.ClearSent();
    Frames(1);
    EXPECT_EQ(Manager().syncRead.get(), engine::GameObject::Find("PreSyncServer(Clone)"));
    ASSERT_NE(Manager().syncRead.get(), nullptr);
    EXPECT_EQ(CallsSent(), std::vector<std::string>{"SendSyncClient -> 0"});
    EXPECT_EQ(service.SentOf<rooms::up::Instantiate>()[0].templateName, "PreSyncClient");
    service.Deliver(rooms::down::Instantiated{{11, kMe, "PreSyncClient", {}, {}}});
    Frames(1);
    EXPECT_EQ(Manager().syncWrite.get(), engine::GameObject::Find("PreSyncClient(Clone)"));
    EXPECT_FALSE(Modules::startViewOnline);
    EXPECT_TRUE(page->calls.empty());

    service.Call(kOther, NetworkMagnager::kViewId, "SendStartGame");
    Frames(1);
    EXPECT_TRUE(Modules::startViewOnline);
    EXPECT_EQ(page->calls, std::vector<std::string>{"ClickPlayGame"});
    EXPECT_FALSE(race.findOpponentsBox->activeSelf());
    EXPECT_TRUE(Manager().cameraRender.get()->activeSelf());
}

TEST_F(RaceTest, TheMasterStartsTheRaceOnlyAfterTheOtherSideAnswers) {
    InFullRoom(true);
    Manager().StartGame();
    service.Deliver(rooms::down::Instantiated{{10, kMe, "PreSyncServer", {}, {}}});
    service.Deliver(rooms::down::Instantiated{{11, kOther, "PreSyncClient", {}, {}}});
    service.Call(kOther, NetworkMagnager::kViewId, "SendSyncClient");
    service.ClearSent();
    Frames(1);
    EXPECT_EQ(CallsSent(), std::vector<std::string>{"SendStartGame -> 2"});  // everybody, itself included
    EXPECT_EQ(Manager().syncRead.get(), engine::GameObject::Find("PreSyncClient(Clone)"));
    EXPECT_FALSE(Modules::startViewOnline);  // until its own call comes back through the service
}

TEST_F(RaceTest, CallsThatOnlyTheMasterMaySendAreIgnoredFromAnyoneElse) {
    InFullRoom(false);  // the master is the other player
    const std::uint32_t stranger = 9;
    service.Call(stranger, NetworkMagnager::kViewId, "SendJoinRoom", {std::string("Mallory")});
    service.Call(stranger, NetworkMagnager::kViewId, "SendKickPlayer", {std::string("Ann")});
    service.Call(stranger, NetworkMagnager::kViewId, "SendStartGame");
    service.Call(kOther, NetworkMagnager::kViewId, "NoSuchMethod", {std::string("x")});
    service.Call(kOther, 2, "SendStartGame");  // another view
    service.ClearSent();
    Frames(1);
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Bob", "Ann"}));
    EXPECT_TRUE(service.SentOf<rooms::up::LeaveRoom>().empty());
    EXPECT_FALSE(Modules::startViewOnline);
}

TEST_F(RaceTest, AKickIsAddressedByNameAndTheMasterNeverLeavesThroughItsOwnKick) {
    InFullRoom(true);
    service.ClearSent();
    Manager().KickPlayer();
    EXPECT_EQ(CallsSent(), std::vector<std::string>{"SendKickPlayer -> 1"});
    EXPECT_EQ(std::get<std::string>(service.SentOf<rooms::up::Call>()[0].args[0]), "Bob");
    EXPECT_TRUE(service.SentOf<rooms::up::LeaveRoom>().empty());
}

TEST_F(RaceTest, AKickLeavesOnlyTheDeviceItNames) {
    InFullRoom(false);
    service.Call(kOther, NetworkMagnager::kViewId, "SendKickPlayer", {std::string("Bob")});
    Frames(1);
    EXPECT_TRUE(service.SentOf<rooms::up::LeaveRoom>().empty());
    service.Call(kOther, NetworkMagnager::kViewId, "SendKickPlayer", {std::string("Ann")});
    Frames(1);
    EXPECT_EQ(service.SentOf<rooms::up::LeaveRoom>().size(), 1u);
}

// Closed while the random join, or the room made after it failed, was still on its way.
class ClosedBeforeTheRoom : public RaceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ClosedBeforeTheRoom, IsLeftAtOnce) {
    const bool created = GetParam();
    OpenFindDialog();
    if (created) {
        service.Deliver(rooms::down::JoinFailed{rooms::JoinOperation::random, "none"});
        Frames(1);
    }
    Find().ButtonCloseBox();
    service.JoinedRoom("#3", created, {{kOther, "Bob"}, {kMe, "Ann"}}, kOther);
    Frames(1);
    EXPECT_EQ(service.SentOf<rooms::up::LeaveRoom>().size(), 1u);
    EXPECT_TRUE(service.SentOf<rooms::up::Call>().empty());  // no name was offered to the room
}

INSTANTIATE_TEST_SUITE_P(RaceTest, ClosedBeforeTheRoom, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Created" : "RandomJoin"; });

TEST_F(RaceTest, TheOtherPlayerLeavingDuringTheCountdownEndsTheMatchHere) {
    InFullRoom(true);
    Seconds(1.5f);  // counting down
    service.Deliver(rooms::down::PlayerLeft{kOther, kMe});
    Frames(1);
    ASSERT_EQ(service.SentOf<rooms::up::LeaveRoom>().size(), 1u);
    service.Deliver(rooms::down::Left{});
    Seconds(4);
    EXPECT_FALSE(race.findOpponentsBox->activeSelf());
    EXPECT_TRUE(Modules::listNamePlayer.empty());
    EXPECT_EQ(Modules::winNow + Modules::loseNow, 0);
    EXPECT_TRUE(service.SentOf<rooms::up::Instantiate>().empty());  // the countdown did not start a race
}
