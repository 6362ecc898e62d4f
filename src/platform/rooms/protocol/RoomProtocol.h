// The packets the room service and its clients exchange over ENet, and their one encoder and
// decoder. Both the client layer and kestrovan-roomd link this; it needs only the standard
// library, so the fuzzer compiles it on its own.
//
// Layout of every packet (integers little-endian):
//   magic "KR" (2 bytes), version (1 byte), type (1 byte), body length (u32), body.
// The body length must match the bytes that follow exactly. Strings and byte blobs are a u16 or
// u32 length followed by the bytes; every length and every count has a bound below, and the
// decoder refuses, with a reason, anything that breaks one. A refused packet is never partly
// used: either the whole packet decodes or nothing does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rooms {

inline constexpr std::uint8_t kProtocolVersion = 1;
inline constexpr std::size_t kHeaderBytes = 8;
// Nothing the game sends comes near this; an avatar JPEG is the largest thing.
inline constexpr std::size_t kMaxPacketBytes = 64 * 1024;
inline constexpr std::size_t kMaxNameBytes = 64;     // player and room names
inline constexpr std::size_t kMaxVersionBytes = 32;  // "v1.0"
inline constexpr std::size_t kMaxMethodBytes = 64;   // remote call names
inline constexpr std::size_t kMaxStringArgBytes = 1024;
inline constexpr std::size_t kMaxReasonBytes = 256;
// A remote call's byte argument: the avatar picture (a 128 x 128 JPEG is a few KiB).
inline constexpr std::size_t kMaxBlobBytes = 32 * 1024;
// One state of a network object: a 60 x 80 live-view frame, never more than its raw RGB size.
inline constexpr std::size_t kMaxStateBytes = 16 * 1024;
inline constexpr std::size_t kMaxCallArgs = 8;
inline constexpr std::size_t kMaxListedRooms = 100;
inline constexpr std::size_t kMaxRoomPlayers = 2;
inline constexpr std::size_t kMaxRoomObjects = 16;

// ENet channels: control and remote calls in order and reliably, states as a sequenced stream
// where a late frame is simply dropped.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kStateChannel = 1;
inline constexpr std::size_t kChannelCount = 2;

// Who a remote call goes to.
enum class CallTarget : std::uint8_t { master = 0, others = 1, all = 2 };

using Bytes = std::vector<std::uint8_t>;
// One argument of a remote call.
using CallArg = std::variant<std::int32_t, float, bool, std::string, Bytes>;

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quat&) const = default;
};

struct PlayerInfo {
    std::uint32_t actor = 0;
    std::string name;
    bool operator==(const PlayerInfo&) const = default;
};

struct RoomInfo {
    std::string name;
    std::uint8_t playerCount = 0;
    std::uint8_t maxPlayers = 0;
    bool open = true;
    bool operator==(const RoomInfo&) const = default;
};

struct NetworkObjectInfo {
    std::uint32_t viewId = 0;
    std::uint32_t owner = 0;  // actor
    std::string templateName;
    Vec3 position;
    Quat rotation;
    bool operator==(const NetworkObjectInfo&) const = default;
};

enum class JoinOperation : std::uint8_t { create = 0, join = 1, random = 2 };

// Client to server.
namespace up {
struct Hello {
    std::string gameVersion;
    std::string playerName;
    bool operator==(const Hello&) const = default;
};
struct ListRooms {
    bool operator==(const ListRooms&) const = default;
};
struct CreateRoom {
    std::string name;  // empty: the service names it
    std::uint8_t maxPlayers = 2;
    bool operator==(const CreateRoom&) const = default;
};
struct JoinRoom {
    std::string name;
    bool operator==(const JoinRoom&) const = default;
};
struct JoinRandom {
    bool operator==(const JoinRandom&) const = default;
};
struct LeaveRoom {
    bool operator==(const LeaveRoom&) const = default;
};
struct SetRoomOpen {
    bool open = false;
    bool operator==(const SetRoomOpen&) const = default;
};
struct Call {
    CallTarget target = CallTarget::others;
    std::uint32_t viewId = 0;
    std::string method;
    std::vector<CallArg> args;
    bool operator==(const Call&) const = default;
};
struct Instantiate {
    std::string templateName;
    Vec3 position;
    Quat rotation;
    bool operator==(const Instantiate&) const = default;
};
struct State {
    std::uint32_t viewId = 0;
    Bytes data;
    bool operator==(const State&) const = default;
};
struct Ping {
    std::uint64_t stamp = 0;
    bool operator==(const Ping&) const = default;
};
}  // namespace up

// Server to client.
namespace down {
struct Welcome {
    std::uint32_t actor = 0;
    bool operator==(const Welcome&) const = default;
};
struct Refused {
    std::string reason;
    bool operator==(const Refused&) const = default;
};
struct RoomList {
    std::vector<RoomInfo> rooms;
    bool operator==(const RoomList&) const = default;
};
struct Joined {
    std::string roomName;
    bool created = false;
    std::uint8_t maxPlayers = 2;
    bool open = true;
    std::uint32_t master = 0;
    std::vector<PlayerInfo> players;  // in the order they joined
    bool operator==(const Joined&) const = default;
};
struct JoinFailed {
    JoinOperation operation = JoinOperation::join;
    std::string reason;
    bool operator==(const JoinFailed&) const = default;
};
struct PlayerEntered {
    PlayerInfo player;
    bool operator==(const PlayerEntered&) const = default;
};
struct PlayerLeft {
    std::uint32_t actor = 0;
    std::uint32_t master = 0;  // the master after the departure
    bool operator==(const PlayerLeft&) const = default;
};
struct Left {
    bool operator==(const Left&) const = default;
};
struct RoomOpen {
    bool open = false;
    bool operator==(const RoomOpen&) const = default;
};
struct Call {
    std::uint32_t sender = 0;
    std::uint32_t viewId = 0;
    std::string method;
    std::vector<CallArg> args;
    bool operator==(const Call&) const = default;
};
struct Instantiated {
    NetworkObjectInfo object;
    bool operator==(const Instantiated&) const = default;
};
struct State {
    std::uint32_t sender = 0;
    std::uint32_t viewId = 0;
    Bytes data;
    bool operator==(const State&) const = default;
};
struct Pong {
    std::uint64_t stamp = 0;
    bool operator==(const Pong&) const = default;
};
}  // namespace down

using UpPacket = std::variant<up::Hello, up::ListRooms, up::CreateRoom, up::JoinRoom, up::JoinRandom,
                              up::LeaveRoom, up::SetRoomOpen, up::Call, up::Instantiate, up::State, up::Ping>;
using DownPacket = std::variant<down::Welcome, down::Refused, down::RoomList, down::Joined, down::JoinFailed,
                                down::PlayerEntered, down::PlayerLeft, down::Left, down::RoomOpen, down::Call,
                                down::Instantiated, down::State, down::Pong>;

template <class P>
struct Decoded {
    std::optional<P> packet;
    std::string error;  // why it was refused; empty when packet holds a value
};

// Encoding fails (empty result, reason in *error) only when the packet breaks a bound: the
// sender finds out at once rather than the receiver dropping it.
Bytes Encode(const UpPacket& packet, std::string* error = nullptr);
Bytes Encode(const DownPacket& packet, std::string* error = nullptr);

Decoded<UpPacket> DecodeUp(std::span<const std::uint8_t> bytes);
Decoded<DownPacket> DecodeDown(std::span<const std::uint8_t> bytes);

// The name every device gives the copy of a network-created template.
std::string CloneName(std::string_view templateName);

}  // namespace rooms
