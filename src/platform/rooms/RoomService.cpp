/*
 * Drives a client's session with the room service through the connection states, from connecting
 * through the lobby into a room and back. Requests check the state, encode a packet and hand it to
 * the transport; a matchmaking request also moves the state on, so a second one is refused until
 * an answer settles the first. Poll lets the transport feed Opened, Receive and Closed, and
 * Receive decodes a packet and picks the Handle overload that updates the stored data and tells
 * the listener. After that, Poll sends what its timers ask for: pings, room list requests and
 * object states.
 */
#include "platform/rooms/RoomService.h"

#include <algorithm>
#include <charconv>

namespace rooms {

// The last colon divides host from port, so "a:b:5056" gives the host "a:b". settings changes only
// after both parts have passed, and error may be null.
bool ParseServerAddress(std::string_view text, RoomServiceSettings& settings, std::string* error) {
    const auto colon = text.rfind(':');
    auto fail = [&](const char* why) {
        if (error) *error = std::string(why) + " (expected HOST:PORT, got \"" + std::string(text) + "\")";
        return false;
    };
    if (colon == std::string_view::npos || colon == 0) return fail("no host");
    const std::string_view portText = text.substr(colon + 1);
    unsigned port = 0;
    // from_chars stops at the first character that is not a digit, so end must reach the end of
    // the text: "5056x" stops early and is refused. An empty port, or a number too big for
    // unsigned, shows up in ec.
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535)
        return fail("the port is not a number from 1 to 65535");
    settings.host = std::string(text.substr(0, colon));
    settings.port = std::uint16_t(port);
    return true;
}

const char* ConnectionStateName(ConnectionState state) {
    switch (state) {
        case ConnectionState::disconnected:
            return "disconnected";
        case ConnectionState::connecting:
            return "connecting";
        case ConnectionState::lobby:
            return "lobby";
        case ConnectionState::joining:
            return "joining";
        case ConnectionState::inRoom:
            return "inRoom";
        case ConnectionState::leaving:
            return "leaving";
    }
    return "?";
}

RoomService::RoomService() = default;
RoomService::~RoomService() = default;

bool RoomService::Connect(const RoomServiceSettings& settings, const std::string& gameVersion,
                          const std::string& playerName) {
    if (state_ != ConnectionState::disconnected) return false;
    // Checked before the transport starts because Opened ignores whether its Hello could be sent:
    // a text too long for the encoder would leave the client waiting in connecting.
    if (gameVersion.empty() || gameVersion.size() > kMaxVersionBytes || playerName.size() > kMaxNameBytes)
        return false;
    settings_ = settings;
    gameVersion_ = gameVersion;
    playerName_ = playerName;
    if (!TransportConnect(settings_)) return false;
    state_ = ConnectionState::connecting;
    return true;
}

void RoomService::Disconnect() {
    if (state_ == ConnectionState::disconnected) return;
    TransportDisconnect();
    state_ = ConnectionState::disconnected;
    DropRoom(false);
    roomList_.clear();
    localActor_ = 0;
}

void RoomService::Poll(float unscaledSeconds) {
    if (state_ == ConnectionState::disconnected) return;
    TransportPoll();
    // Handling the packets may have closed the connection, so the state is looked at afresh before
    // anything is sent. The timers also stand still while the client is connecting.
    if (!IsConnected()) return;
    sincePing_ += unscaledSeconds;
    if (sincePing_ * 1000 >= float(settings_.pingIntervalMs)) {
        sincePing_ = 0;
        Send(up::Ping{NowNanoseconds()});
    }
    if (InLobby()) {
        sinceRoomList_ += unscaledSeconds;
        if (sinceRoomList_ >= settings_.roomListInterval) RequestRoomList();
    }
    if (InRoom() && settings_.stateSendRate > 0) {
        sinceStates_ += unscaledSeconds;
        // At 10 states a second the period is 0.1 s: after a frame of 0.35 s one round is written
        // and min(0.25, 0.1) leaves 0.1, so the next frame writes one more and the rest is
        // forgotten.
        if (sinceStates_ >= 1 / settings_.stateSendRate) {
            // Catch up by one period only: a long frame must not turn into a burst of states.
            sinceStates_ = std::min(sinceStates_ - 1 / settings_.stateSendRate, 1 / settings_.stateSendRate);
            WriteStates();
        }
    }
}

// Resetting the timer here means that a list the game asks for also puts off Poll's next request
// by a full interval.
bool RoomService::RequestRoomList() {
    if (!InLobby()) return false;
    sinceRoomList_ = 0;
    return Send(up::ListRooms{});
}

// maxPlayers is checked as an int before it is narrowed to a byte, where 257 would turn into 1. An
// empty name passes here, unlike in JoinRoom.
bool RoomService::CreateRoom(const std::string& name, int maxPlayers) {
    if (!InLobby() || name.size() > kMaxNameBytes || maxPlayers < 1 || maxPlayers > int(kMaxRoomPlayers))
        return false;
    if (!Send(up::CreateRoom{name, std::uint8_t(maxPlayers)})) return false;
    state_ = ConnectionState::joining;
    return true;
}

bool RoomService::JoinRoom(const std::string& name) {
    if (!InLobby() || name.empty() || name.size() > kMaxNameBytes) return false;
    if (!Send(up::JoinRoom{name})) return false;
    state_ = ConnectionState::joining;
    return true;
}

bool RoomService::JoinRandomRoom() {
    if (!InLobby()) return false;
    if (!Send(up::JoinRandom{})) return false;
    state_ = ConnectionState::joining;
    return true;
}

// The room data and objects stay until the service's Left arrives; in between InRoom is false, so
// calls and states stop.
bool RoomService::LeaveRoom() {
    if (!InRoom()) return false;
    if (!Send(up::LeaveRoom{})) return false;
    state_ = ConnectionState::leaving;
    return true;
}

// room_.open is not touched here; it changes when a RoomOpen packet comes in.
bool RoomService::SetRoomOpen(bool open) {
    if (!IsMaster()) return false;
    return Send(up::SetRoomOpen{open});
}

// The bounds on the method name and arguments are left to the encoder: a breach makes Encode
// return no bytes, and Send turns that into false.
bool RoomService::Call(std::uint32_t viewId, const std::string& method, CallTarget target,
                       std::vector<CallArg> args) {
    if (!InRoom()) return false;
    return Send(up::Call{target, viewId, method, std::move(args)});
}

bool RoomService::Instantiate(const std::string& templateName, Vec3 position, Quat rotation) {
    if (!InRoom() || templateName.empty()) return false;
    return Send(up::Instantiate{templateName, position, rotation});
}

// Searches in view id order, so among objects of the same name the one with the lowest id is
// found. The pointer is good only until that object is erased from the map.
const NetworkObject* RoomService::FindObject(std::string_view name) const {
    for (const auto& [id, object] : objects_)
        if (object.name == name) return &object;
    return nullptr;
}

bool RoomService::Send(const UpPacket& packet, bool reliable) {
    const Bytes bytes = Encode(packet);
    return !bytes.empty() && TransportSend(bytes, reliable);
}

void RoomService::Opened() {
    Send(up::Hello{gameVersion_, playerName_});
}

// State and stored data are reset before the notice, so the listener already sees a disconnected
// service. The earlier state decides which of the two notices fits.
void RoomService::Closed(const std::string& reason) {
    const ConnectionState was = state_;
    if (was == ConnectionState::disconnected) return;
    state_ = ConnectionState::disconnected;
    DropRoom(false);
    roomList_.clear();
    localActor_ = 0;
    if (was == ConnectionState::connecting)
        listener().OnConnectFailed(reason);
    else
        listener().OnConnectionLost(reason);
}

void RoomService::Receive(std::span<const std::uint8_t> packet) {
    if (state_ == ConnectionState::disconnected) return;
    Decoded<DownPacket> d = DecodeDown(packet);
    if (!d.packet) {
        // A service that sends garbage cannot be trusted with the rest of the room either.
        TransportDisconnect();
        Closed("the room service sent a bad packet: " + d.error);
        return;
    }
    std::visit([&](const auto& p) { Handle(p); }, *d.packet);
}

// Asks for the first room list at once; left to the timer, it would be requested only after
// roomListInterval seconds.
void RoomService::Handle(const down::Welcome& p) {
    if (state_ != ConnectionState::connecting) return;
    localActor_ = p.actor;
    state_ = ConnectionState::lobby;
    sinceRoomList_ = 0;
    Send(up::ListRooms{});
    listener().OnConnectedToLobby();
}

// While connecting, Closed turns this into OnConnectFailed; in any later state it counts as a lost
// connection.
void RoomService::Handle(const down::Refused& p) {
    TransportDisconnect();
    Closed(p.reason);
}

// Stored whatever the state, since the answer to a request made in the lobby may arrive after a
// join has begun.
void RoomService::Handle(const down::RoomList& p) {
    roomList_ = p.rooms;
    listener().OnRoomListUpdated();
}

void RoomService::Handle(const down::Joined& p) {
    if (state_ != ConnectionState::joining) return;
    room_ = Room{p.roomName, p.maxPlayers, p.open, p.master, p.players};
    state_ = ConnectionState::inRoom;
    sinceStates_ = 0;
    if (p.created) listener().OnCreatedRoom();
    listener().OnJoinedRoom();
}

// The state returns to lobby before the notice, so the listener can make another matchmaking
// request from inside it.
void RoomService::Handle(const down::JoinFailed& p) {
    if (state_ != ConnectionState::joining) return;
    state_ = ConnectionState::lobby;
    switch (p.operation) {
        case JoinOperation::create:
            listener().OnCreateRoomFailed(p.reason);
            break;
        case JoinOperation::join:
            listener().OnJoinRoomFailed(p.reason);
            break;
        case JoinOperation::random:
            listener().OnJoinRandomFailed(p.reason);
            break;
    }
}

// While leaving, the player list is still kept up to date, but the listener is no longer told.
void RoomService::Handle(const down::PlayerEntered& p) {
    if (!InRoom() && state_ != ConnectionState::leaving) return;
    room_.players.push_back(p.player);
    if (InRoom()) listener().OnPlayerEntered(p.player);
}

void RoomService::Handle(const down::PlayerLeft& p) {
    if (!InRoom() && state_ != ConnectionState::leaving) return;
    auto it = std::find_if(room_.players.begin(), room_.players.end(),
                           [&](const PlayerInfo& q) { return q.actor == p.actor; });
    if (it == room_.players.end()) return;
    // A copy, because erase destroys the entry that the steps below still need.
    const PlayerInfo gone = *it;
    room_.players.erase(it);
    const bool masterChanged = room_.master != p.master;
    room_.master = p.master;
    if (!InRoom()) return;
    // The service drops a leaver's objects; the copies here go first, so the game sees them
    // gone by the time it hears of the departure.
    std::vector<NetworkObject> dropped;
    for (auto o = objects_.begin(); o != objects_.end();) {
        if (o->second.info.owner == gone.actor) {
            dropped.push_back(o->second);
            o = objects_.erase(o);
        } else {
            ++o;
        }
    }
    // The notices wait until the loop above is done, so a listener that empties objects_ by
    // disconnecting cannot upset the iteration.
    for (const NetworkObject& object : dropped)
        listener().OnNetworkObjectDestroyed(object);
    listener().OnPlayerLeft(gone);
    if (masterChanged) listener().OnMasterChanged(p.master);
}

// The state must be lobby before RequestRoomList is called, which would refuse otherwise. The
// listener hears of the destroyed objects first and of the left room last.
void RoomService::Handle(const down::Left&) {
    if (state_ != ConnectionState::leaving) return;
    state_ = ConnectionState::lobby;
    DropRoom(true);
    RequestRoomList();
    listener().OnLeftRoom();
}

void RoomService::Handle(const down::RoomOpen& p) {
    if (InRoom()) room_.open = p.open;
}

void RoomService::Handle(const down::Call& p) {
    if (InRoom()) listener().OnRemoteCall(p);
}

// emplace keeps an object already stored under the same view id, so a repeated packet raises no
// second notice.
void RoomService::Handle(const down::Instantiated& p) {
    if (!InRoom()) return;
    NetworkObject object{p.object, CloneName(p.object.templateName), p.object.owner == localActor_};
    auto [it, added] = objects_.emplace(p.object.viewId, std::move(object));
    if (added) listener().OnNetworkObjectCreated(it->second);
}

void RoomService::Handle(const down::State& p) {
    if (!InRoom()) return;
    auto it = objects_.find(p.viewId);
    // Only the owner's states count, whoever the service says sent them.
    if (it == objects_.end() || it->second.mine || it->second.info.owner != p.sender) return;
    listener().OnReadState(it->second, p.data);
}

void RoomService::Handle(const down::Pong& p) {
    const std::uint64_t now = NowNanoseconds();
    // The difference is unsigned, so a stamp ahead of the clock would wrap to a huge value; such a
    // pong is ignored. A difference of 25000000 ns gives 25 ms.
    if (p.stamp <= now) pingMs_ = int((now - p.stamp) / 1000000);
}

// The objects are swapped out first, so Objects() is already empty during the notices and the loop
// runs over a map the listener cannot reach.
void RoomService::DropRoom(bool tellObjects) {
    std::map<std::uint32_t, NetworkObject> objects;
    objects.swap(objects_);
    room_ = Room{};
    if (tellObjects)
        for (const auto& [id, object] : objects)
            listener().OnNetworkObjectDestroyed(object);
}

void RoomService::WriteStates() {
    // The listener may leave or disconnect while it writes; walk a copy of the ids.
    std::vector<std::uint32_t> mine;
    for (const auto& [id, object] : objects_)
        if (object.mine) mine.push_back(id);
    for (std::uint32_t id : mine) {
        auto it = objects_.find(id);
        if (!InRoom() || it == objects_.end()) return;
        stateBuffer_.clear();
        if (!listener().OnWriteState(it->second, stateBuffer_)) continue;
        if (stateBuffer_.size() > kMaxStateBytes) continue;  // the encoder would refuse it anyway
        // The listener may have left the room inside OnWriteState, hence one more look at the
        // state. The packet goes unreliably: the next round brings a newer one.
        if (InRoom()) Send(up::State{id, stateBuffer_}, false);
    }
}

}  // namespace rooms
