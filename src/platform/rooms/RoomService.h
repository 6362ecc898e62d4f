// The room service client the game talks to: connect, the lobby's room list, create / join /
// random join / leave a room of two, the room's players and master, remote calls by name,
// network-created objects and their periodic state stream, ping and the connection notices.
//
// Nothing here waits. A request only starts the work and says whether it could be made; every
// outcome comes back later through the listener, and only from inside Poll, which the game calls
// once a frame. The room logic lives in this base class; a back end is only a transport:
// EnetRoomService speaks to kestrovan-roomd over UDP, ScriptedRoomService lets a test play the
// service's part.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rooms/protocol/RoomProtocol.h"

namespace rooms {

struct RoomServiceSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5056;
    // How long an unanswered connection or a silent service is waited for.
    int peerTimeoutMs = 10000;
    int pingIntervalMs = 1000;
    // States of this device's network objects are asked for this often (per second).
    float stateSendRate = 10;
    // While in the lobby the room list is asked for again this often (seconds).
    float roomListInterval = 3;
};

// Reads "HOST:PORT" (the game's --room-server option) into settings.
bool ParseServerAddress(std::string_view text, RoomServiceSettings& settings, std::string* error);

enum class ConnectionState { disconnected, connecting, lobby, joining, inRoom, leaving };
const char* ConnectionStateName(ConnectionState state);

// A network-created object as this device knows it; the game makes its copy named `name`.
struct NetworkObject {
    NetworkObjectInfo info;
    std::string name;  // "<template>(Clone)"
    bool mine = false;
};

using RemoteCall = down::Call;

// The game's side of the notices. Every method is called from inside RoomService::Poll only.
class RoomListener {
public:
    virtual ~RoomListener() = default;
    virtual void OnConnectedToLobby() {}
    // The service could not be reached, or refused this client (the reason says why).
    virtual void OnConnectFailed(const std::string& /*reason*/) {}
    // An established connection broke. Room and objects are gone; no room-left notice follows.
    virtual void OnConnectionLost(const std::string& /*reason*/) {}
    virtual void OnRoomListUpdated() {}
    // A room this device asked for was made; OnJoinedRoom follows at once.
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    virtual void OnCreateRoomFailed(const std::string& /*reason*/) {}
    virtual void OnJoinRoomFailed(const std::string& /*reason*/) {}
    // No open room of this game version was free.
    virtual void OnJoinRandomFailed(const std::string& /*reason*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEntered(const PlayerInfo& /*player*/) {}
    virtual void OnPlayerLeft(const PlayerInfo& /*player*/) {}
    virtual void OnMasterChanged(std::uint32_t /*master*/) {}
    virtual void OnRemoteCall(const RemoteCall& /*call*/) {}
    virtual void OnNetworkObjectCreated(const NetworkObject& /*object*/) {}
    // The object's owner left (or this device left the room): the copy should go.
    virtual void OnNetworkObjectDestroyed(const NetworkObject& /*object*/) {}
    // Asked stateSendRate times a second for each of this device's objects: fill `out` and
    // return true to send a state, false to send nothing this time.
    virtual bool OnWriteState(const NetworkObject& /*object*/, Bytes& /*out*/) { return false; }
    virtual void OnReadState(const NetworkObject& /*object*/, const Bytes& /*data*/) {}
};

class RoomService {
public:
    RoomService();
    virtual ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    void SetListener(RoomListener* listener) { listener_ = listener; }

    // Starts connecting; the service puts a connected client in its lobby. False when already
    // connected or connecting, or when the version or name is too long to send.
    bool Connect(const RoomServiceSettings& settings, const std::string& gameVersion,
                 const std::string& playerName);
    // Leaves at once; no notice follows.
    void Disconnect();
    // Once a frame: takes in what arrived, raises its notices and sends what is due.
    void Poll(float unscaledSeconds);

    ConnectionState state() const { return state_; }
    bool IsConnected() const {
        return state_ != ConnectionState::disconnected && state_ != ConnectionState::connecting;
    }
    bool InLobby() const { return state_ == ConnectionState::lobby; }
    bool InRoom() const { return state_ == ConnectionState::inRoom; }
    std::uint32_t localActor() const { return localActor_; }
    const std::string& playerName() const { return playerName_; }

    // The lobby's rooms of this game version, as last listed.
    const std::vector<RoomInfo>& RoomList() const { return roomList_; }
    bool RequestRoomList();

    // Matchmaking. Each returns whether the request could be made (connected, in the lobby).
    bool CreateRoom(const std::string& name, int maxPlayers = 2);
    bool JoinRoom(const std::string& name);
    bool JoinRandomRoom();
    bool LeaveRoom();

    // The current room (meaningful while InRoom).
    const std::string& RoomName() const { return room_.name; }
    int PlayerCount() const { return int(room_.players.size()); }
    int MaxPlayers() const { return room_.maxPlayers; }
    bool RoomOpen() const { return room_.open; }
    bool IsMaster() const { return InRoom() && room_.master == localActor_; }
    std::uint32_t MasterActor() const { return room_.master; }
    // Players in the order they joined; names travel as they are (a ";" stays inside its name).
    const std::vector<PlayerInfo>& Players() const { return room_.players; }
    // Master only: a closed room takes no more joins and is listed as closed.
    bool SetRoomOpen(bool open);

    // Runs `method` of view `viewId` on the target devices ("all" includes this one, through
    // the service so every device sees the same order). False when not in a room or an
    // argument breaks a bound.
    bool Call(std::uint32_t viewId, const std::string& method, CallTarget target,
              std::vector<CallArg> args = {});
    // Asks for a copy of `templateName` on every device, this one included; it arrives as
    // OnNetworkObjectCreated, owned by this device.
    bool Instantiate(const std::string& templateName, Vec3 position = {}, Quat rotation = {});
    const std::map<std::uint32_t, NetworkObject>& Objects() const { return objects_; }
    const NetworkObject* FindObject(std::string_view name) const;

    // Round trip to the service in milliseconds, from the last answered ping (0 before one).
    int PingMs() const { return pingMs_; }

protected:
    // --- what a back end provides ---
    virtual bool TransportConnect(const RoomServiceSettings& settings) = 0;
    virtual void TransportDisconnect() = 0;
    // Hands every packet that arrived to Receive, the connection's opening to Opened, its
    // loss to Closed.
    virtual void TransportPoll() = 0;
    virtual bool TransportSend(const Bytes& packet, bool reliable) = 0;
    // A monotonic clock in nanoseconds (for ping stamps).
    virtual std::uint64_t NowNanoseconds() const = 0;

    // --- what a back end calls from TransportPoll ---
    void Opened();
    void Closed(const std::string& reason);
    void Receive(std::span<const std::uint8_t> packet);

    const RoomServiceSettings& settings() const { return settings_; }

private:
    struct Room {
        std::string name;
        int maxPlayers = 0;
        bool open = true;
        std::uint32_t master = 0;
        std::vector<PlayerInfo> players;
    };

    bool Send(const UpPacket& packet, bool reliable = true);
    void Handle(const down::Welcome& p);
    void Handle(const down::Refused& p);
    void Handle(const down::RoomList& p);
    void Handle(const down::Joined& p);
    void Handle(const down::JoinFailed& p);
    void Handle(const down::PlayerEntered& p);
    void Handle(const down::PlayerLeft& p);
    void Handle(const down::Left& p);
    void Handle(const down::RoomOpen& p);
    void Handle(const down::Call& p);
    void Handle(const down::Instantiated& p);
    void Handle(const down::State& p);
    void Handle(const down::Pong& p);
    void DropRoom(bool tellObjects);
    void WriteStates();

    RoomListener* listener_ = nullptr;
    RoomListener silent_;
    RoomListener& listener() { return listener_ ? *listener_ : silent_; }

    RoomServiceSettings settings_;
    std::string gameVersion_;
    std::string playerName_;
    ConnectionState state_ = ConnectionState::disconnected;
    std::uint32_t localActor_ = 0;
    std::vector<RoomInfo> roomList_;
    Room room_;
    std::map<std::uint32_t, NetworkObject> objects_;
    int pingMs_ = 0;
    float sincePing_ = 0;
    float sinceRoomList_ = 0;
    float sinceStates_ = 0;
    Bytes stateBuffer_;
};

// The service over the network (ENet, to kestrovan-roomd); nullptr in a program that has no
// network.
std::unique_ptr<RoomService> MakeNetworkRoomService();

}  // namespace rooms
