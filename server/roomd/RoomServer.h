// The room service of the two-player race: a lobby per game version with its room list, rooms
// of at most two with a master (handed to the remaining player when the master leaves), quick,
// named and random joins, remote calls relayed by name, network objects and their state stream,
// ping. Every packet is decoded with the shared room protocol; a peer that sends one that does
// not decode, or speaks out of turn, is dropped on its own. A peer that goes silent is timed out
// by ENet and its room cleaned up like any departure.
//
// One thread: Service() takes in what arrived and answers it. Nothing is locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rooms/protocol/RoomProtocol.h"

struct _ENetHost;
struct _ENetPeer;

namespace roomd {

struct ServerSettings {
    std::string bindHost = "0.0.0.0";
    std::uint16_t port = 5056;  // 0: any free port (tests)
    std::size_t maxPeers = 4000;
    // A peer whose acknowledgements stop for this long is dropped.
    int peerTimeoutMs = 10000;
    // How often ENet pings an idle peer; it bounds how fast silence is noticed.
    int pingIntervalMs = 500;
    // A peer that connects but never says which game it is gets this long.
    int helloTimeoutMs = 5000;
};

struct ServerStats {
    std::size_t rooms = 0;
    std::size_t peers = 0;
    std::uint64_t droppedMalformed = 0;  // peers dropped for a bad or out-of-turn packet
    std::uint64_t timedOut = 0;          // peers that went silent (or never said hello)
    std::uint64_t packetsIn = 0;
    std::uint64_t packetsOut = 0;
};

class RoomServer {
public:
    explicit RoomServer(ServerSettings settings);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds the socket. False with the reason when it cannot.
    bool Start(std::string* error);
    // The port bound (the chosen one when the settings asked for 0).
    std::uint16_t port() const { return port_; }
    // Waits up to timeoutMs for traffic, then handles everything that has arrived.
    void Service(int timeoutMs);
    // Tells every peer goodbye and closes the socket.
    void Stop();

    const ServerStats& stats() const { return stats_; }
    // The names of the rooms that exist now (tests look at them).
    std::vector<std::string> RoomNames() const;
    // Where log lines go (standard error by default).
    void SetLog(std::function<void(std::string_view)> log) { log_ = std::move(log); }

private:
    struct Client {
        std::uint32_t actor = 0;
        _ENetPeer* peer = nullptr;
        bool hello = false;
        std::string gameVersion;
        std::string name;
        std::string room;  // empty: in the lobby
        std::uint64_t connectedAtMs = 0;
    };
    struct Room {
        std::string name;
        std::string gameVersion;
        std::uint64_t age = 0;  // creation order, for the list and random joins
        int maxPlayers = 2;
        bool open = true;
        std::uint32_t master = 0;
        std::vector<std::uint32_t> members;  // in the order they joined
        std::vector<rooms::NetworkObjectInfo> objects;
        std::uint32_t nextViewId = 1000;  // scene views (the game's fixed view 1) stay below
    };

    void OnConnect(_ENetPeer* peer);
    void OnReceive(Client& client, std::span<const std::uint8_t> bytes);
    void OnDisconnect(_ENetPeer* peer, std::uint32_t data);
    void Drop(Client& client, const std::string& reason);
    void Forget(Client& client);
    void DropSilentNewcomers();

    void Handle(Client& c, const rooms::up::Hello& p);
    void Handle(Client& c, const rooms::up::ListRooms& p);
    void Handle(Client& c, const rooms::up::CreateRoom& p);
    void Handle(Client& c, const rooms::up::JoinRoom& p);
    void Handle(Client& c, const rooms::up::JoinRandom& p);
    void Handle(Client& c, const rooms::up::LeaveRoom& p);
    void Handle(Client& c, const rooms::up::SetRoomOpen& p);
    void Handle(Client& c, const rooms::up::Call& p);
    void Handle(Client& c, const rooms::up::Instantiate& p);
    void Handle(Client& c, const rooms::up::State& p);
    void Handle(Client& c, const rooms::up::Ping& p);

    void Enter(Client& c, Room& room, bool created);
    void LeaveCurrentRoom(Client& c);
    Room* RoomOf(const Client& c);
    std::string UniqueRoomName();

    void Send(const Client& c, const rooms::DownPacket& packet, bool reliable = true);
    void SendToMembers(const Room& room, const rooms::DownPacket& packet, std::uint32_t except,
                       bool reliable = true);
    void Log(const std::string& line);

    ServerSettings settings_;
    _ENetHost* host_ = nullptr;
    std::uint16_t port_ = 0;
    std::uint32_t nextActor_ = 1;
    std::uint64_t nextRoomAge_ = 1;
    std::uint64_t nextGeneratedName_ = 1;
    std::unordered_map<std::uint32_t, std::unique_ptr<Client>> clients_;
    std::map<std::string, Room> rooms_;
    std::map<std::uint64_t, std::string> roomsByAge_;
    ServerStats stats_;
    std::function<void(std::string_view)> log_;
};

}  // namespace roomd
