// The room service and the client layer over loopback UDP: matchmaking, rooms of two, the
// master's hand-over, version matching, remote calls, network objects and their state stream,
// and what happens to peers that send garbage or go silent. Time-outs are short settings here so
// every case finishes in well under a second or two.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RoomServer.h"
#include "platform/rooms/EnetRoomService.h"

namespace {

using namespace rooms;
using Clock = std::chrono::steady_clock;

// Writes down every notice, one line each, and keeps what the checks look into.
struct Recorder : RoomListener {
    // Tests match these lines word for word through Saw, so changing a prefix here breaks the
    // checks that quote it.
    std::vector<std::string> notices;
    // Kept in arrival order; the remote call test depends on that when it looks for its marker at
    // the back.
    std::vector<RemoteCall> calls;
    std::vector<NetworkObject> created;
    std::vector<Bytes> states;
    std::function<bool(const NetworkObject&, Bytes&)> writer;
    // A plain count, so that a list update can be noticed even when the list it brings is empty.
    int roomLists = 0;

    // Matches the whole line, anywhere in the history. Notices are not cleared during a test, so
    // an earlier one of the same text also satisfies a later wait.
    bool Saw(const std::string& notice) const {
        return std::find(notices.begin(), notices.end(), notice) != notices.end();
    }
    void OnConnectedToLobby() override { notices.push_back("lobby"); }
    void OnConnectFailed(const std::string& r) override { notices.push_back("connectFailed: " + r); }
    // The reason is dropped here, unlike in the failure notices above and below that keep theirs,
    // so a check for "lost" holds whatever the service gives as the cause.
    void OnConnectionLost(const std::string&) override { notices.push_back("lost"); }
    void OnRoomListUpdated() override { ++roomLists; }
    void OnCreatedRoom() override { notices.push_back("created"); }
    void OnJoinedRoom() override { notices.push_back("joined"); }
    void OnCreateRoomFailed(const std::string& r) override { notices.push_back("createFailed: " + r); }
    void OnJoinRoomFailed(const std::string& r) override { notices.push_back("joinFailed: " + r); }
    void OnJoinRandomFailed(const std::string&) override { notices.push_back("randomFailed"); }
    void OnLeftRoom() override { notices.push_back("left"); }
    void OnPlayerEntered(const PlayerInfo& p) override { notices.push_back("entered " + p.name); }
    void OnPlayerLeft(const PlayerInfo& p) override { notices.push_back("playerLeft " + p.name); }
    void OnMasterChanged(std::uint32_t) override { notices.push_back("masterChanged"); }
    void OnRemoteCall(const RemoteCall& c) override { calls.push_back(c); }
    void OnNetworkObjectCreated(const NetworkObject& o) override { created.push_back(o); }
    void OnNetworkObjectDestroyed(const NetworkObject& o) override {
        notices.push_back("destroyed " + o.name);
    }
    // With no writer set this returns false before calling anything, which a std::function would
    // otherwise answer by throwing.
    bool OnWriteState(const NetworkObject& o, Bytes& out) override { return writer && writer(o, out); }
    void OnReadState(const NetworkObject&, const Bytes& data) override { states.push_back(data); }
};

// One client with its own listener. The service is handed the address of `seen`, so a Player must
// stay where it was made; the fixture keeps each one behind a unique_ptr for that.
struct Player {
    EnetRoomService service;
    Recorder seen;
    std::string name;
};

// A bare ENet peer that speaks whatever bytes a case hands it.
struct RawPeer {
    // Owned here and freed in the destructor. The peer below is part of the host and goes with it,
    // so it needs no release of its own.
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false, disconnected = false;
    ~RawPeer() {
        if (host) enet_host_destroy(host);
    }
    // Only starts the handshake: `connected` turns true later, in Service, once the server has
    // answered. The host allows a single peer, and a second call would overwrite the first host,
    // so use a RawPeer for one connection.
    void Connect(std::uint16_t port) {
        host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        ENetAddress a{};
        enet_address_set_host(&a, "127.0.0.1");
        a.port = port;
        peer = enet_host_connect(host, &a, kChannelCount, 0);
    }
    // ENet copies the bytes into the packet, so the caller's buffer may go at once. Reliable
    // packets on one channel arrive in the order sent, which lets a case send hello and its next
    // packet back to back.
    void Send(const Bytes& bytes) {
        enet_peer_send(peer, kReliableChannel,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    // A zero wait means this never blocks, and the loop drains what is queued. Both flags stay set
    // once raised. What arrives is not read, but ENet passes ownership of a received packet to the
    // caller, so it must be destroyed.
    void Service() {
        ENetEvent e;
        while (enet_host_service(host, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        }
    }
};

// Server and clients share the test's single thread and move forward only while something pumps
// them. A request that returns true has merely been accepted, so each test follows it with
// PumpUntil before looking at the outcome.
class RoomServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        roomd::ServerSettings s;
        s.bindHost = "127.0.0.1";
        // Port 0 lets the system pick a free port, so runs side by side do not collide. Clients
        // must ask server->port() for the real number after Start.
        s.port = 0;
        // Well below the two seconds PumpUntil allows, so a time-out can happen and be seen within
        // one wait.
        s.peerTimeoutMs = 400;
        s.pingIntervalMs = 50;
        s.helloTimeoutMs = 300;
        server = std::make_unique<roomd::RoomServer>(s);
        // The line is copied into a string because a string_view does not own its text.
        server->SetLog([this](std::string_view line) { log.emplace_back(line); });
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }

    // Uses EXPECT, since ASSERT cannot return from a function with a result; after a failed
    // connect the test therefore goes on with a player who is not in the lobby. The reference
    // stays good when more players join, as the vector holds pointers and only those move.
    Player& Connect(const std::string& name, const std::string& version = "v1.0") {
        players.push_back(std::make_unique<Player>());
        Player& p = *players.back();
        p.name = name;
        p.service.SetListener(&p.seen);
        RoomServiceSettings settings;
        settings.port = server->port();
        settings.peerTimeoutMs = 2000;
        settings.pingIntervalMs = 100;
        EXPECT_TRUE(p.service.Connect(settings, version, name));
        // This pumps the players already connected as well, so they keep answering the server
        // while the new one comes in.
        EXPECT_TRUE(PumpUntil([&] { return p.service.InLobby(); })) << name << " never reached the lobby";
        return p;
    }

    // Steps the server, every player and the raw peers until `done` holds (true) or two
    // seconds pass (false).
    bool PumpUntil(const std::function<bool()>& done, double seconds = 2.0) {
        // A steady clock, so a change of the system time cannot stretch or cut the wait.
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            // The server steps first, so what a client sends in its Poll is handled in the next
            // pass at the earliest; a request and its answer take more than one pass.
            server->Service(0);
            for (auto& p : players)
                p->service.Poll(0.002f);
            for (RawPeer* r : raw)
                r->Service();
            // Tested only after everybody has stepped, so even a condition that already holds
            // costs one pass. A condition that is always false turns the function into a timed
            // run.
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // `a` makes a room and `b` joins it by name.
    void Pair(Player& a, Player& b, const std::string& room = "R1") {
        // A failed ASSERT leaves only this helper, not the test that called it. On success `a` is
        // the master, which the callers build on.
        ASSERT_TRUE(a.service.CreateRoom(room));
        ASSERT_TRUE(PumpUntil([&] { return a.service.InRoom(); }));
        ASSERT_TRUE(b.service.JoinRoom(room));
        // Waits for both sides, because `b` learning that it is in and `a` learning of the
        // newcomer are separate messages.
        ASSERT_TRUE(PumpUntil([&] { return b.service.InRoom() && a.service.PlayerCount() == 2; }));
    }

    std::unique_ptr<roomd::RoomServer> server;
    std::vector<std::unique_ptr<Player>> players;
    // Not owned: these point at locals of the tests, so an entry must be taken out before its peer
    // goes out of scope and the next pump runs. Taking a peer out also makes it fall silent, since
    // nothing else services it.
    std::vector<RawPeer*> raw;
    std::vector<std::string> log;
};

// Keeps the order of Players(), so a comparison checks the order as well as the names.
std::vector<std::string> Names(const RoomService& s) {
    std::vector<std::string> names;
    for (const PlayerInfo& p : s.Players())
        names.push_back(p.name);
    return names;
}

TEST_F(RoomServerTest, NamedRoomHoldsTwoAndRefusesAThird) {
    Player& ann = Connect("Ann");
    Player& bob = Connect("Bob");
    Player& cid = Connect("Cid");
    ASSERT_TRUE(ann.service.CreateRoom("R1"));
    ASSERT_TRUE(PumpUntil([&] { return ann.service.InRoom(); }));
    EXPECT_TRUE(ann.seen.Saw("created"));
    EXPECT_TRUE(ann.service.IsMaster());

    // Bob finds it in the lobby's list as 1/2 and joins it by name.
    ASSERT_TRUE(bob.service.RequestRoomList());
    ASSERT_TRUE(PumpUntil([&] { return !bob.service.RoomList().empty(); }));
    EXPECT_EQ(bob.service.RoomList()[0], (RoomInfo{"R1", 1, 2, true}));
    ASSERT_TRUE(bob.service.JoinRoom("R1"));
    ASSERT_TRUE(PumpUntil([&] { return bob.service.InRoom() && ann.seen.Saw("entered Bob"); }));
    // "created" belongs to the maker of the room alone; one who joins must not get it.
    EXPECT_FALSE(bob.seen.Saw("created"));
    EXPECT_EQ(Names(bob.service), (std::vector<std::string>{"Ann", "Bob"}));
    // Compares Bob's idea of the master with Ann's own number, so both clients must agree on the
    // numbering.
    EXPECT_EQ(bob.service.MasterActor(), ann.service.localActor());
    EXPECT_FALSE(bob.service.IsMaster());

    ASSERT_TRUE(cid.service.JoinRoom("R1"));
    ASSERT_TRUE(PumpUntil([&] { return cid.service.InLobby(); }));
    // Checked with no further pumping: the refusal must have been noted by the time Cid counts as
    // back in the lobby.
    EXPECT_TRUE(cid.seen.Saw("joinFailed: The room is full"));
    // A random join does not squeeze in either.
    ASSERT_TRUE(cid.service.JoinRandomRoom());
    ASSERT_TRUE(PumpUntil([&] { return cid.seen.Saw("randomFailed"); }));

    ASSERT_TRUE(bob.service.LeaveRoom());
    ASSERT_TRUE(PumpUntil([&] { return bob.seen.Saw("left") && ann.seen.Saw("playerLeft Bob"); }));
    EXPECT_TRUE(bob.service.InLobby());
    // The room outlives Bob because Ann is still in it, and that keeps the name R1 taken for the
    // next step.
    EXPECT_EQ(ann.service.PlayerCount(), 1);

    // A name already taken is refused; the creator stays in the lobby.
    ASSERT_TRUE(cid.service.CreateRoom("R1"));
    ASSERT_TRUE(PumpUntil([&] { return cid.seen.Saw("createFailed: A room of that name already exists"); }));
    EXPECT_TRUE(cid.service.InLobby());
}

TEST_F(RoomServerTest, QuickMatchCreatesAnUnnamedRoomWhenNoneIsOpenAndTheNextPlayerFillsIt) {
    Player& ann = Connect("Ann");
    Player& bob = Connect("Bob");
    ASSERT_TRUE(ann.service.JoinRandomRoom());
    ASSERT_TRUE(PumpUntil([&] { return ann.seen.Saw("randomFailed"); }));
    ASSERT_TRUE(ann.service.CreateRoom(""));
    ASSERT_TRUE(PumpUntil([&] { return ann.service.InRoom(); }));
    EXPECT_FALSE(ann.service.RoomName().empty());

    ASSERT_TRUE(bob.service.JoinRandomRoom());
    ASSERT_TRUE(PumpUntil([&] { return bob.service.InRoom() && ann.service.PlayerCount() == 2; }));
    // Equal names show that Bob landed in Ann's room and not in one of his own.
    EXPECT_EQ(bob.service.RoomName(), ann.service.RoomName());

    // A closed room (the race has started) is no longer matched.
    Player& cid = Connect("Cid");
    // Ann's room is full by now, so Cid's is the only one with a free place. Once it closes, Dan's
    // random join has nothing to find.
    ASSERT_TRUE(cid.service.CreateRoom(""));
    ASSERT_TRUE(PumpUntil([&] { return cid.service.InRoom(); }));
    ASSERT_TRUE(cid.service.SetRoomOpen(false));
    ASSERT_TRUE(PumpUntil([&] { return !cid.service.RoomOpen(); }));
    Player& dan = Connect("Dan");
    ASSERT_TRUE(dan.service.JoinRandomRoom());
    ASSERT_TRUE(PumpUntil([&] { return dan.seen.Saw("randomFailed"); }));
    // One place is still free here, so the refusal can only come from the room being closed, and
    // the text must say so rather than "full".
    ASSERT_TRUE(dan.service.JoinRoom(cid.service.RoomName()));
    ASSERT_TRUE(PumpUntil([&] { return dan.seen.Saw("joinFailed: The room is closed"); }));
}

TEST_F(RoomServerTest, MasterLeavingHandsTheRoomToThePlayerWhoStays) {
    Player& ann = Connect("Ann");
    Player& bob = Connect("Bob");
    Pair(ann, bob);
    ASSERT_TRUE(ann.service.Instantiate("PreSyncServer"));
    // Bob must hold his copy before Ann leaves, or there would be nothing to destroy on his side.
    ASSERT_TRUE(PumpUntil([&] { return bob.service.FindObject("PreSyncServer(Clone)"); }));

    ASSERT_TRUE(ann.service.LeaveRoom());
    // The checks below do not pump again, so the departure, the change of master and the destroyed
    // object must all have reached Bob by the time he is master.
    ASSERT_TRUE(PumpUntil([&] { return bob.service.IsMaster(); }));
    EXPECT_TRUE(bob.seen.Saw("playerLeft Ann"));
    EXPECT_TRUE(bob.seen.Saw("masterChanged"));
    // The leaver's objects go with it, on the device that stays.
    EXPECT_TRUE(bob.seen.Saw("destroyed PreSyncServer(Clone)"));
    EXPECT_EQ(bob.service.FindObject("PreSyncServer(Clone)"), nullptr);

    // The next to join sees the new master; the last to leave takes the room with them.
    Player& cid = Connect("Cid");
    ASSERT_TRUE(cid.service.JoinRoom("R1"));
    ASSERT_TRUE(PumpUntil([&] { return cid.service.InRoom(); }));
    EXPECT_EQ(cid.service.MasterActor(), bob.service.localActor());
    ASSERT_TRUE(cid.service.LeaveRoom());
    ASSERT_TRUE(bob.service.LeaveRoom());
    // The two leave without a wait in between; the room count reaches zero only when both requests
    // have been handled.
    ASSERT_TRUE(PumpUntil([&] { return server->stats().rooms == 0 && bob.service.InLobby(); }));
}

TEST_F(RoomServerTest, PlayersOfAnotherGameVersionNeverMeet) {
    Player& ann = Connect("Ann", "v1.0");
    Player& old = Connect("Old", "v0.9");
    ASSERT_TRUE(ann.service.CreateRoom("R1"));
    ASSERT_TRUE(PumpUntil([&] { return ann.service.InRoom(); }));

    // Asking by name gets an explicit reason, while the random join and the list further down
    // simply act as if the room did not exist.
    ASSERT_TRUE(old.service.JoinRoom("R1"));
    ASSERT_TRUE(PumpUntil([&] { return old.seen.Saw("joinFailed: The room is for game version v1.0"); }));
    ASSERT_TRUE(old.service.JoinRandomRoom());
    ASSERT_TRUE(PumpUntil([&] { return old.seen.Saw("randomFailed"); }));
    // The list is expected to be empty, so its content cannot show that an answer came. The
    // counter can: it must rise above the value taken before the request.
    const int lists = old.seen.roomLists;
    ASSERT_TRUE(old.service.RequestRoomList());
    ASSERT_TRUE(PumpUntil([&] { return old.seen.roomLists > lists; }));
    EXPECT_TRUE(old.service.RoomList().empty());
    EXPECT_EQ(ann.service.PlayerCount(), 1);
}

TEST_F(RoomServerTest, RemoteCallsReachTheirTargetWithTheirArguments) {
    Player& ann = Connect("Ann");
    Player& bob = Connect("Bob");
    Pair(ann, bob);
    // At 3000 bytes this is larger than ENet's default packet size on the wire, so the call has to
    // be split and put together again.
    const Bytes jpeg(3000, 0xAB);
    // One argument each of integer, float, bool, string and bytes, compared as a whole on arrival,
    // so a changed type, value or order fails.
    const std::vector<CallArg> args{std::int32_t(-7), 2.5f, true, std::string("Ann;Bob"), jpeg};

    struct Case {
        const char* what;
        bool fromMaster;
        CallTarget target;
        bool annGets, bobGets;
    };
    // Ann is the master throughout. "others" leaves out the sender and "all" includes it, while
    // "master" reaches Ann even when she is the caller.
    const Case cases[] = {
        {"master to master", true, CallTarget::master, true, false},
        {"master to others", true, CallTarget::others, false, true},
        {"master to all", true, CallTarget::all, true, true},
        {"other to master", false, CallTarget::master, true, false},
        {"other to others", false, CallTarget::others, true, false},
        {"other to all", false, CallTarget::all, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that index 0 is this case's call and the marker of the
        // previous case cannot end the wait early.
        ann.seen.calls.clear();
        bob.seen.calls.clear();
        Player& from = c.fromMaster ? ann : bob;
        ASSERT_TRUE(from.service.Call(1, "SendJoinRoom", c.target, args));
        // A marker sent to everybody after it shows when the call would have arrived.
        ASSERT_TRUE(from.service.Call(1, "Marker", CallTarget::all));
        // The marker follows the call from the same sender, in order. Once it is last in both
        // lists, a call that is absent was not delivered, rather than merely late.
        ASSERT_TRUE(PumpUntil([&] {
            return !ann.seen.calls.empty() && ann.seen.calls.back().method == "Marker" &&
                   !bob.seen.calls.empty() && bob.seen.calls.back().method == "Marker";
        }));
        for (auto [who, gets] : {std::pair{&ann, c.annGets}, std::pair{&bob, c.bobGets}}) {
            const auto& calls = who->seen.calls;
            // Two entries mean the call and the marker, one means the marker alone. For "other to
            // others", Ann must have two and Bob one.
            ASSERT_EQ(calls.size(), gets ? 2u : 1u) << who->name;
            if (!gets) continue;
            EXPECT_EQ(calls[0].method, "SendJoinRoom");
            EXPECT_EQ(calls[0].viewId, 1u);
            EXPECT_EQ(calls[0].sender, from.service.localActor());
            EXPECT_EQ(calls[0].args, args);
        }
    }
}

TEST_F(RoomServerTest, NetworkObjectsAreClonedEverywhereAndStreamTheirOwnersState) {
    Player& ann = Connect("Ann");
    Player& bob = Connect("Bob");
    ASSERT_TRUE(ann.service.CreateRoom("R1"));
    ASSERT_TRUE(PumpUntil([&] { return ann.service.InRoom(); }));
    // Made before Bob comes: he still gets his copy when he joins.
    ASSERT_TRUE(ann.service.Instantiate("PreSyncServer", Vec3{1, 2, 3}));
    ASSERT_TRUE(PumpUntil([&] { return !ann.seen.created.empty(); }));
    ASSERT_TRUE(bob.service.JoinRoom("R1"));
    ASSERT_TRUE(PumpUntil([&] { return !bob.seen.created.empty(); }));
    ASSERT_TRUE(bob.service.Instantiate("PreSyncClient"));
    // Two on each side, because a client is told of its own objects as well as of the other's.
    ASSERT_TRUE(PumpUntil([&] { return ann.seen.created.size() == 2 && bob.seen.created.size() == 2; }));

    for (Player* p : {&ann, &bob}) {
        SCOPED_TRACE(p->name);
        // Inside this loop the name hides the fixture's `server`; here it is the object Ann made.
        const NetworkObject* server = p->service.FindObject("PreSyncServer(Clone)");
        const NetworkObject* client = p->service.FindObject("PreSyncClient(Clone)");
        ASSERT_TRUE(server && client);
        // Both devices hold both objects, but `mine` is true only on the maker's: for Ann's pass
        // the server object, for Bob's the client object.
        EXPECT_EQ(server->mine, p == &ann);
        EXPECT_EQ(client->mine, p == &bob);
        EXPECT_EQ(server->info.position, (Vec3{1, 2, 3}));
    }

    // Each writes a numbered frame whenever asked; the other reads them in order, none twice.
    int annFrames = 0, bobFrames = 0;
    // The counter goes up before it is used, so Ann's first frame is filled with 1 and Bob's with
    // 101. The number is one byte and would wrap after 255, which the rising order checked below
    // could not survive in a much longer run.
    ann.seen.writer = [&](const NetworkObject&, Bytes& out) {
        out.assign(1000, std::uint8_t(++annFrames));
        return true;
    };
    bob.seen.writer = [&](const NetworkObject&, Bytes& out) {
        out.assign(10, std::uint8_t(100 + ++bobFrames));
        return true;
    };
    ASSERT_TRUE(PumpUntil([&] { return bob.seen.states.size() >= 3 && ann.seen.states.size() >= 3; }));
    // Exact first frames: the right size, and nothing skipped at the start of the stream.
    EXPECT_EQ(bob.seen.states[0], Bytes(1000, 1));
    EXPECT_EQ(ann.seen.states[0], Bytes(10, 101));
    // Strictly rising, so 1, 2, 2 or 1, 3, 2 fails, while a gap such as 1, 2, 4 is allowed.
    for (std::size_t i = 1; i < bob.seen.states.size(); ++i)
        EXPECT_GT(bob.seen.states[i][0], bob.seen.states[i - 1][0]);

    // A writer with nothing new sends nothing.
    ann.seen.writer = [](const NetworkObject&, Bytes&) { return false; };
    // Runs for a fixed 0.2 seconds to let frames already on their way land before the count is
    // taken; the result is false by design. The second run is the quiet stretch in which nothing
    // may be added.
    PumpUntil([] { return false; }, 0.2);
    const std::size_t before = bob.seen.states.size();
    PumpUntil([] { return false; }, 0.3);
    EXPECT_EQ(bob.seen.states.size(), before);
}

TEST_F(RoomServerTest, AMalformedPacketDropsOnlyItsSender) {
    Player& ann = Connect("Ann");
    Player& bob = Connect("Bob");
    Pair(ann, bob);

    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Bytes hello = Encode(UpPacket{up::Hello{"v1.0", "X"}});
    // A state whose blob claims more than a state may hold (and more than the packet has).
    Bytes lyingState = Encode(UpPacket{up::State{1000, Bytes(4, 0)}});
    // These offsets are tied to how a State is encoded. If a field before the blob changes size,
    // the bytes land elsewhere and the case no longer tests the claimed length.
    lyingState[12] = 0xFF, lyingState[13] = 0xFF, lyingState[14] = 0xFF;
    const Case cases[] = {
        {"garbage", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"a server packet sent upwards", Encode(DownPacket{down::Welcome{5}})},
        {"a call before hello", Encode(UpPacket{up::Call{CallTarget::all, 1, "SendStartGame", {}}})},
        {"an oversized state", lyingState},
    };
    std::uint64_t dropped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new peer for each case, because the server cuts off the one before.
        RawPeer x;
        raw = {&x};
        x.Connect(server->port());
        ASSERT_TRUE(PumpUntil([&] { return x.connected; }));
        // Without a hello the packet would be turned away for that reason, and its size would not
        // be what is tested.
        if (std::string(c.what) == "an oversized state") x.Send(hello);  // said hello first
        x.Send(c.bytes);
        ASSERT_TRUE(PumpUntil([&] { return x.disconnected; }));
        // The disconnect alone proves little, since a peer without a hello is also cut off after
        // 300 ms. The counter shows it was dropped for its bytes, exactly once per case.
        EXPECT_EQ(server->stats().droppedMalformed, ++dropped);
        // x ends with this pass of the loop, so its pointer has to go before anything pumps again.
        raw.clear();
    }
    // The room and its players carry on.
    EXPECT_EQ(server->stats().rooms, 1u);
    ASSERT_TRUE(ann.service.Call(1, "SendSyncServer", CallTarget::others));
    ASSERT_TRUE(PumpUntil([&] { return !bob.seen.calls.empty(); }));
    EXPECT_TRUE(ann.service.InRoom() && bob.service.InRoom());
}

TEST_F(RoomServerTest, ASilentPeerTimesOutAndItsRoomIsCleanedUp) {
    Player& ann = Connect("Ann");
    {
        // A peer that says hello, makes a room, then stops answering altogether.
        RawPeer x;
        raw = {&x};
        x.Connect(server->port());
        ASSERT_TRUE(PumpUntil([&] { return x.connected; }));
        x.Send(Encode(UpPacket{up::Hello{"v1.0", "Quiet"}}));
        x.Send(Encode(UpPacket{up::CreateRoom{"Quiet's room", 2}}));
        ASSERT_TRUE(PumpUntil([&] { return server->stats().rooms == 1; }));
        // From here on nobody services x, so it acknowledges nothing. Its host stays open until
        // the block ends and sends no goodbye, which leaves the server only the silence to go by.
        raw.clear();
        // Ann has to get in before the 400 ms time-out removes Quiet, so her join follows at once.
        // With her inside, the room survives and she can watch him go.
        ASSERT_TRUE(ann.service.JoinRoom("Quiet's room"));
        ASSERT_TRUE(PumpUntil([&] { return ann.service.InRoom(); }));
        ASSERT_TRUE(PumpUntil([&] { return ann.seen.Saw("playerLeft Quiet"); }, 3.0));
        EXPECT_TRUE(ann.service.IsMaster());
        EXPECT_EQ(server->stats().timedOut, 1u);
    }
    ASSERT_TRUE(ann.service.LeaveRoom());
    ASSERT_TRUE(PumpUntil([&] { return server->stats().rooms == 0; }));

    // One that connects and never says which game it is goes too.
    RawPeer mute;
    // This peer keeps being serviced and so answers on the ENet level; what ends it is the missing
    // hello, after 300 ms.
    raw = {&mute};
    mute.Connect(server->port());
    ASSERT_TRUE(PumpUntil([&] { return mute.disconnected; }, 3.0));
    // Both kinds of silence share one counter: Quiet made it 1, this peer makes it 2.
    EXPECT_EQ(server->stats().timedOut, 2u);
    // Only Ann is left, so neither lost peer still takes up a place.
    EXPECT_EQ(server->stats().peers, 1u);
}

TEST_F(RoomServerTest, StoppingTheServiceTellsEveryClientTheConnectionIsLost) {
    Player& ann = Connect("Ann");
    Player& bob = Connect("Bob");
    Pair(ann, bob);
    server->Stop();
    // PumpUntil goes on calling Service on the stopped server, so that call has to remain harmless
    // after Stop.
    ASSERT_TRUE(PumpUntil([&] { return ann.seen.Saw("lost") && bob.seen.Saw("lost"); }));
    EXPECT_EQ(ann.service.state(), ConnectionState::disconnected);
    EXPECT_FALSE(ann.service.InRoom());
    // Refused on the spot: with no room to send to, Call returns false and no pumping is needed.
    EXPECT_FALSE(ann.service.Call(1, "SendStartGame", CallTarget::all));
}

TEST_F(RoomServerTest, NoServiceListeningEndsInAConnectFailure) {
    EnetRoomService service;
    Recorder seen;
    service.SetListener(&seen);
    RoomServiceSettings settings;
    // Taken while the server still runs, then the server stops, which leaves a port number where
    // nobody is listening.
    settings.port = server->port();
    settings.peerTimeoutMs = 300;
    server->Stop();
    // True only says that the attempt has begun; the failure comes later as a notice.
    ASSERT_TRUE(service.Connect(settings, "v1.0", "Ann"));
    // This service is not among the fixture's players, so PumpUntil would not poll it and the test
    // needs its own loop. Five seconds is only a bound against hanging; the time-out is set to 300
    // ms.
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (seen.notices.empty() && Clock::now() < end) {
        service.Poll(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Exactly one notice: the failure must not be followed by a "lost" in the same poll. Being an
    // ASSERT, it also guards the index below when nothing came.
    ASSERT_EQ(seen.notices.size(), 1u);
    EXPECT_EQ(seen.notices[0], "connectFailed: the room service did not answer");
}

}  // namespace
