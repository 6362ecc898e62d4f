// The client layer's own rules, with the scripted back end playing the service: nothing is
// heard outside Poll, requests are refused in the wrong state, the state stream keeps its rate
// and only believes an object's owner, and a service that sends garbage is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rooms/ScriptedRoomService.h"

namespace {

using namespace rooms;

struct Recorder : RoomListener {
    std::vector<std::string> notices;
    std::vector<Bytes> states;
    int writes = 0;
    std::function<bool(const NetworkObject&, Bytes&)> writer;
    void OnConnectedToLobby() override { notices.push_back("lobby"); }
    void OnConnectFailed(const std::string& r) override { notices.push_back("connectFailed: " + r); }
    void OnConnectionLost(const std::string& r) override { notices.push_back("lost: " + r); }
    void OnCreatedRoom() override { notices.push_back("created"); }
    void OnJoinedRoom() override { notices.push_back("joined"); }
    void OnRemoteCall(const RemoteCall& c) override { notices.push_back("call " + c.method); }
    bool OnWriteState(const NetworkObject& o, Bytes& out) override {
        ++writes;
        return writer && writer(o, out);
    }
    void OnReadState(const NetworkObject&, const Bytes& data) override { states.push_back(data); }
};

class RoomServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        service.SetListener(&seen);
        service.AcceptConnections(4);
    }
    void ConnectAndJoin() {
        ASSERT_TRUE(service.Connect({}, "v1.0", "Ann"));
        service.Poll(0);
        ASSERT_TRUE(service.CreateRoom(""));
        service.JoinedRoom("#room-1", true, {{4, "Ann"}, {5, "Bob"}}, 4);
        service.Poll(0);
        ASSERT_TRUE(service.InRoom());
    }
    ScriptedRoomService service;
    Recorder seen;
};

TEST_F(RoomServiceTest, ConnectsIntoTheLobbyAndHearsNothingOutsidePoll) {
    EXPECT_FALSE(service.CreateRoom("R1"));  // not connected yet
    ASSERT_TRUE(service.Connect({}, "v1.0", "Ann"));
    EXPECT_FALSE(service.Connect({}, "v1.0", "Ann"));
    EXPECT_TRUE(seen.notices.empty());
    service.Poll(0);
    EXPECT_EQ(seen.notices, std::vector<std::string>{"lobby"});
    EXPECT_EQ(service.SentOf<up::Hello>(), (std::vector<up::Hello>{{"v1.0", "Ann"}}));
    EXPECT_EQ(service.SentOf<up::ListRooms>().size(), 1u);

    ASSERT_TRUE(service.CreateRoom(""));
    EXPECT_FALSE(service.JoinRandomRoom());  // one request at a time
    service.JoinedRoom("#room-1", true, {{4, "Ann"}}, 4);
    service.Call(4, 1, "SendStartGame");
    EXPECT_FALSE(service.InRoom());
    service.Poll(0);
    EXPECT_EQ(seen.notices, (std::vector<std::string>{"lobby", "created", "joined", "call SendStartGame"}));
    EXPECT_TRUE(service.IsMaster());
}

TEST_F(RoomServiceTest, StatesGoOutAtTheSendRateAndOnlyTheOwnersStatesAreRead) {
    ConnectAndJoin();
    service.Deliver(down::Instantiated{{1000, 4, "PreSyncServer", {}, {}}});
    service.Deliver(down::Instantiated{{1001, 5, "PreSyncClient", {}, {}}});
    service.Poll(0);
    seen.writer = [](const NetworkObject& o, Bytes& out) {
        out = {std::uint8_t(o.info.viewId - 1000)};
        return true;
    };
    // 10 a second: ten frames of 1/60 s bring one write of the one object that is ours; a
    // long stall brings one more, not a burst.
    for (int i = 0; i < 10; ++i)
        service.Poll(1 / 60.f);
    EXPECT_EQ(seen.writes, 1);
    service.Poll(2.0f);
    EXPECT_EQ(seen.writes, 2);
    const auto states = service.SentOf<up::State>();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], (up::State{1000, Bytes{0}}));
    EXPECT_FALSE(service.sent().back().reliable);

    service.Deliver(down::State{5, 1001, Bytes{7}});
    service.Deliver(down::State{4, 1001, Bytes{8}});  // not its owner
    service.Deliver(down::State{5, 1000, Bytes{9}});  // ours: nobody else writes it
    service.Deliver(down::State{5, 4242, Bytes{6}});  // no such object
    service.Poll(0);
    EXPECT_EQ(seen.states, std::vector<Bytes>{Bytes{7}});
}

TEST_F(RoomServiceTest, AServiceThatSendsGarbageIsLeft) {
    ConnectAndJoin();
    service.DeliverBytes(Bytes{'K', 'R', 1, 64, 9, 0, 0, 0});
    service.Poll(0);
    ASSERT_FALSE(seen.notices.empty());
    EXPECT_EQ(seen.notices.back(),
              "lost: the room service sent a bad packet: the length in the header does not match the packet");
    EXPECT_EQ(service.state(), ConnectionState::disconnected);
    EXPECT_TRUE(service.Objects().empty());
}

TEST_F(RoomServiceTest, ALeaveOrDisconnectFromInsideTheWriterIsSafe) {
    ConnectAndJoin();
    service.Deliver(down::Instantiated{{1000, 4, "PreSyncServer", {}, {}}});
    service.Deliver(down::Instantiated{{1002, 4, "Other", {}, {}}});
    service.Poll(0);
    seen.writer = [&](const NetworkObject&, Bytes&) {
        service.Disconnect();
        return true;
    };
    service.Poll(1.0f);
    EXPECT_EQ(seen.writes, 1);
    EXPECT_EQ(service.state(), ConnectionState::disconnected);
    EXPECT_TRUE(service.SentOf<up::State>().empty());
}

}  // namespace
