// The room packets: every kind survives the trip, and the decoder refuses, with its reason,
// packets that break the format or a bound, before it allocates for them.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/rooms/protocol/RoomProtocol.h"

namespace {

using namespace rooms;

TEST(RoomProtocol, EveryPacketKindSurvivesTheTrip) {
    const NetworkObjectInfo object{1000, 7, "PreSyncServer", Vec3{1, -2, 3.5f}, Quat{0, 0.7f, 0, 0.7f}};
    const std::vector<CallArg> args{std::int32_t(-123456), -0.25f, false, std::string("Ann;Bob"),
                                    Bytes(kMaxBlobBytes, 0x5A)};
    const UpPacket ups[] = {
        up::Hello{"v1.0", "Ann"},
        up::ListRooms{},
        up::CreateRoom{"", 2},
        up::JoinRoom{"Room1"},
        up::JoinRandom{},
        up::LeaveRoom{},
        up::SetRoomOpen{false},
        up::Call{CallTarget::master, 1, "AskJoinRoom", args},
        up::Instantiate{"PreSyncClient", {}, {}},
        up::State{1000, Bytes(kMaxStateBytes, 1)},
        up::Ping{~0ull},
    };
    for (const UpPacket& p : ups) {
        SCOPED_TRACE(p.index());
        std::string error;
        const Bytes bytes = Encode(p, &error);
        ASSERT_FALSE(bytes.empty()) << error;
        const Decoded<UpPacket> d = DecodeUp(bytes);
        ASSERT_TRUE(d.packet) << d.error;
        EXPECT_EQ(*d.packet, p);
        // A packet only reads in the direction it was made for.
        EXPECT_FALSE(DecodeDown(bytes).packet);
    }
    const DownPacket downs[] = {
        down::Welcome{9},
        down::Refused{"no game version given"},
        down::RoomList{{{"R1", 1, 2, true}, {"#room-3", 2, 2, false}}},
        down::Joined{"R1", true, 2, true, 4, {{4, "Ann"}, {5, "B;ob"}}},
        down::JoinFailed{JoinOperation::random, "No open room"},
        down::PlayerEntered{{5, "Bob"}},
        down::PlayerLeft{4, 5},
        down::Left{},
        down::RoomOpen{false},
        down::Call{5, 1, "SendSyncAvatar", args},
        down::Instantiated{object},
        down::State{7, 1000, Bytes{1, 2, 3}},
        down::Pong{42},
    };
    for (const DownPacket& p : downs) {
        SCOPED_TRACE(p.index());
        const Decoded<DownPacket> d = DecodeDown(Encode(p));
        ASSERT_TRUE(d.packet) << d.error;
        EXPECT_EQ(*d.packet, p);
    }
}

TEST(RoomProtocol, TheEncoderRefusesWhatBreaksABound) {
    struct Case {
        const char* what;
        UpPacket packet;
        const char* reason;
    };
    const Case cases[] = {
        {"long name", up::Hello{"v1.0", std::string(kMaxNameBytes + 1, 'a')},
         "the player name is longer than 64 bytes"},
        {"big blob", up::Call{CallTarget::others, 1, "SendSyncAvatar", {Bytes(kMaxBlobBytes + 1)}},
         "a byte argument is larger"},
        {"many args", up::Call{CallTarget::others, 1, "M", std::vector<CallArg>(kMaxCallArgs + 1, true)},
         "more than 8 call arguments"},
        {"three players", up::CreateRoom{"R", 3}, "a room holds 1 to 2 players"},
        {"not a number", up::Instantiate{"T", Vec3{std::numeric_limits<float>::quiet_NaN(), 0, 0}, {}},
         "not finite"},
        // Two blobs each within their bound still make a packet over the whole bound.
        {"whole packet", up::Call{CallTarget::others, 1, "M", {Bytes(kMaxBlobBytes), Bytes(kMaxBlobBytes)}},
         "the packet is larger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_TRUE(Encode(c.packet, &error).empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(RoomProtocol, TheDecoderRefusesBrokenPacketsWithAReason) {
    const Bytes call =
        Encode(UpPacket{up::Call{CallTarget::all, 1, "SendJoinRoom", {std::string("Ann"), true}}});
    // Offsets in `call`: header 0-7, target 8, view 9-12, method length 13-14, method 15-26,
    // argument count 27-28, first argument kind 29, its length 30-31, text 32-34, second kind 35,
    // the flag 36.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "shorter than its header"},
        {"magic", [](Bytes& b) { b[0] = 'X'; }, "wrong magic"},
        {"version", [](Bytes& b) { b[2] = 2; }, "protocol version 2"},
        {"type", [](Bytes& b) { b[3] = 200; }, "unknown packet type 200"},
        {"length", [](Bytes& b) { b[4] += 1; }, "length in the header"},
        {"cut short", [](Bytes& b) { b.pop_back(), b[4] -= 1; }, "ends early"},
        {"left over", [](Bytes& b) { b.push_back(0), b[4] += 1; }, "left over"},
        {"target", [](Bytes& b) { b[8] = 3; }, "call target of unknown kind"},
        {"method bound", [](Bytes& b) { b[13] = 65; }, "the method name is longer than 64 bytes"},
        {"argument count", [](Bytes& b) { b[27] = 9; }, "more than 8 call arguments"},
        {"argument kind", [](Bytes& b) { b[29] = 5; }, "argument of unknown kind"},
        {"text bound", [](Bytes& b) { b[30] = 0x01, b[31] = 0x04; },
         "a text argument is longer than 1024 bytes"},
        {"flag", [](Bytes& b) { b[36] = 2; }, "neither 0 nor 1"},
        {"oversized", [](Bytes& b) { b.assign(kMaxPacketBytes + 1, 0); }, "larger than 65536"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = call;
        c.change(b);
        const Decoded<UpPacket> d = DecodeUp(b);
        EXPECT_FALSE(d.packet);
        EXPECT_NE(d.error.find(c.reason), std::string::npos) << d.error;
    }
}

TEST(RoomProtocol, ABlobThatClaimsMoreThanItsBoundIsRefusedBeforeItIsRead) {
    // A 16 MiB frame announced in a 20-byte packet: the bound answers, not the allocator.
    Bytes state = Encode(UpPacket{up::State{1000, Bytes(4, 0)}});
    state[12] = 0, state[13] = 0, state[14] = 0, state[15] = 1;
    const Decoded<UpPacket> d = DecodeUp(state);
    EXPECT_FALSE(d.packet);
    EXPECT_EQ(d.error, "a state is larger than 16384 bytes");

    // Server answers are held to the same bounds: a joined room of three, a list with a full
    // room holding more than it may.
    Bytes joined = Encode(DownPacket{down::Joined{"R", false, 2, true, 1, {{1, "A"}}}});
    joined[8 + 2 + 1 + 1 + 1 + 1 + 4] = 3;  // the player count
    EXPECT_NE(DecodeDown(joined).error.find("more than 2 players"), std::string::npos);
    Bytes list = Encode(DownPacket{down::RoomList{{{"R", 2, 2, true}}}});
    list[8 + 2 + 2 + 1] = 3;  // the room's player count
    EXPECT_EQ(DecodeDown(list).error, "a room holds more players than it may");
}

}  // namespace
