/*
 * Relays traffic between game clients that share a room, over a single ENet host. After Start
 * opens the host, Service has to be called repeatedly: it takes the waiting events, decodes each
 * packet and passes it to the Handle overload for its type, which changes the rooms and sends the
 * answers. Clients are owned by clients_ under their actor number, and rooms live in rooms_ under
 * their name, with roomsByAge_ as a second index that must change along with it. A client refers
 * to its room by name and a room to its members by actor number, so leaving a room has to come
 * before a client is erased. Nothing here locks this shared state, so calls must not overlap.
 */
#include "RoomServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace roomd {

using namespace rooms;

namespace {

// The disconnect code a client sends when it leaves on purpose; a peer that vanishes shows 0.
constexpr std::uint32_t kGoodbye = 1;
// Bounds one Service call. Under a steady stream of packets the loop might otherwise not reach the
// time-out check and the flush; events left over wait for the next call.
constexpr int kMaxEventsPerService = 20000;

// A steady clock, so setting the system time cannot trigger or delay a time-out. Only differences
// between two values mean anything.
std::uint64_t NowMs() {
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

}  // namespace

// Opens no socket; that is left to Start. ENet is initialised once per process, however many
// servers are made.
RoomServer::RoomServer(ServerSettings settings) : settings_(std::move(settings)) {
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
    log_ = [](std::string_view line) {
        // A string_view need not end in a null character, so the length is passed along with the
        // pointer.
        std::fprintf(stderr, "kestrovan-roomd: %.*s\n", int(line.size()), line.data());
    };
}

RoomServer::~RoomServer() {
    Stop();
}

bool RoomServer::Start(std::string* error) {
    ENetAddress address{};
    if (enet_address_set_host(&address, settings_.bindHost.c_str()) != 0) {
        if (error) *error = "cannot resolve the address to listen on: " + settings_.bindHost;
        return false;
    }
    address.port = settings_.port;
    // The channel count must cover both kReliableChannel and kStateChannel. The two zeros leave
    // bandwidth unlimited in both directions.
    host_ = enet_host_create(&address, settings_.maxPeers, kChannelCount, 0, 0);
    if (!host_) {
        if (error)
            *error = "cannot listen on " + settings_.bindHost + ":" + std::to_string(settings_.port) +
                     " (port in use?)";
        return false;
    }
    // Refuse anything larger before ENet spends memory reassembling it.
    host_->maximumPacketSize = kMaxPacketBytes;
    // With port 0 the system picks a free port, so the real number is read back from the socket
    // into port_.
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    return true;
}

void RoomServer::Stop() {
    if (!host_) return;
    // This form of disconnect raises no event on our side, so OnDisconnect will not run and the
    // maps are emptied by hand below.
    for (auto& [actor, client] : clients_)
        enet_peer_disconnect_now(client->peer, kGoodbye);
    enet_host_flush(host_);
    enet_host_destroy(host_);
    host_ = nullptr;
    clients_.clear();
    rooms_.clear();
    roomsByAge_.clear();
    stats_.rooms = stats_.peers = 0;
}

// Waits at most timeoutMs for the first event, then takes whatever else is ready without waiting.
// With 50, a quiet server returns after about 50 ms, while a busy one starts work as soon as
// something arrives.
void RoomServer::Service(int timeoutMs) {
    if (!host_) return;
    ENetEvent event;
    int wait = timeoutMs;
    for (int i = 0; i < kMaxEventsPerService; ++i) {
        if (enet_host_service(host_, &event, enet_uint32(wait)) <= 0) break;
        wait = 0;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                OnConnect(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                ++stats_.packetsIn;
                // Forget clears this pointer, so a packet from a client already removed is counted
                // but not handled.
                if (auto* client = static_cast<Client*>(event.peer->data))
                    OnReceive(*client,
                              std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
                // The event hands the packet over to us, so it is freed even when no client took
                // it. The span given to OnReceive points into it, so handlers must copy what they
                // keep.
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                OnDisconnect(event.peer, event.data);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    // Runs after the events, so a hello that came in during this call still counts.
    DropSilentNewcomers();
    // Sends the answers queued above now instead of at the next call.
    enet_host_flush(host_);
    stats_.rooms = rooms_.size();
    stats_.peers = clients_.size();
}

std::vector<std::string> RoomServer::RoomNames() const {
    std::vector<std::string> names;
    for (const auto& [name, room] : rooms_)
        names.push_back(name);
    return names;
}

void RoomServer::OnConnect(ENetPeer* peer) {
    auto client = std::make_unique<Client>();
    // SendToMembers takes 0 to mean that nobody is left out, so no client may have the number 0.
    client->actor = nextActor_++;
    client->peer = peer;
    client->connectedAtMs = NowMs();
    // The pointer stays good after the move below, since only ownership moves and not the Client
    // itself.
    peer->data = client.get();
    // The first 0 keeps ENet's default limit. Equal minimum and maximum make the wait for an
    // acknowledgement about peerTimeoutMs whatever the peer's round-trip time.
    enet_peer_timeout(peer, 0, enet_uint32(settings_.peerTimeoutMs), enet_uint32(settings_.peerTimeoutMs));
    // Pings need an acknowledgement, so a dead peer is noticed even when there is nothing else to
    // send it.
    enet_peer_ping_interval(peer, enet_uint32(settings_.pingIntervalMs));
    clients_.emplace(client->actor, std::move(client));
}

void RoomServer::OnDisconnect(ENetPeer* peer, std::uint32_t data) {
    auto* client = static_cast<Client*>(peer->data);
    if (!client) return;
    if (data != kGoodbye) {
        ++stats_.timedOut;
        Log("peer " + std::to_string(client->actor) + " went silent; dropped");
    }
    Forget(*client);
}

// Forget destroys the client, so the peer is saved first and callers must not touch the client
// afterwards.
void RoomServer::Drop(Client& client, const std::string& reason) {
    ++stats_.droppedMalformed;
    Log("peer " + std::to_string(client.actor) + " dropped: " + reason);
    ENetPeer* peer = client.peer;
    Forget(client);
    enet_peer_disconnect_now(peer, 0);
}

// Takes the client out of its room and out of the server; the peer is not touched.
void RoomServer::Forget(Client& client) {
    // The client must still be in clients_ while it leaves its room. Clearing peer->data next
    // makes later events from this peer find no client, and the erase comes last because it
    // destroys the object.
    LeaveCurrentRoom(client);
    client.peer->data = nullptr;
    clients_.erase(client.actor);
}

void RoomServer::DropSilentNewcomers() {
    const std::uint64_t now = NowMs();
    // Collected first and removed afterwards, because Forget erases from clients_ and would upset
    // the loop over it. The comparison is strict: with a limit of 5000 ms, a client is kept at
    // 5000 and dropped at 5001.
    std::vector<Client*> late;
    for (auto& [actor, client] : clients_)
        if (!client->hello && now - client->connectedAtMs > std::uint64_t(settings_.helloTimeoutMs))
            late.push_back(client.get());
    for (Client* client : late) {
        ++stats_.timedOut;
        Log("peer " + std::to_string(client->actor) + " never said hello; dropped");
        ENetPeer* peer = client->peer;
        Forget(*client);
        enet_peer_disconnect_now(peer, 0);
    }
}

void RoomServer::OnReceive(Client& client, std::span<const std::uint8_t> bytes) {
    Decoded<UpPacket> d = DecodeUp(bytes);
    if (!d.packet) return Drop(client, d.error);
    const bool isHello = std::holds_alternative<up::Hello>(*d.packet);
    // Equal values are the two wrong cases: both true is a second hello, both false is another
    // packet before the hello. Just the first hello, or a later packet of another type, gets past.
    if (client.hello == isHello)
        return Drop(client, isHello ? "said hello twice" : "spoke before saying hello");
    // The overload is chosen by the packet's type, so a new kind of up packet needs a Handle of
    // its own.
    std::visit([&](const auto& p) { Handle(client, p); }, *d.packet);
}

void RoomServer::Handle(Client& c, const up::Hello& p) {
    if (p.gameVersion.empty()) {
        Send(c, down::Refused{"no game version given"});
        // The delayed disconnect lets the queued refusal go out first; an immediate one would
        // discard it.
        enet_peer_disconnect_later(c.peer, 0);
        return;
    }
    c.hello = true;
    c.gameVersion = p.gameVersion;
    c.name = p.playerName;
    Send(c, down::Welcome{c.actor});
}

void RoomServer::Handle(Client& c, const up::ListRooms&) {
    // Rooms of other game versions are left out, but closed and full ones are listed, with their
    // open flag and player counts. The cap counts listed rooms and not those skipped.
    down::RoomList list;
    for (const auto& [age, name] : roomsByAge_) {
        const Room& room = rooms_.at(name);
        if (room.gameVersion != c.gameVersion) continue;
        list.rooms.push_back(
            RoomInfo{room.name, std::uint8_t(room.members.size()), std::uint8_t(room.maxPlayers), room.open});
        if (list.rooms.size() == kMaxListedRooms) break;
    }
    Send(c, list);
}

void RoomServer::Handle(Client& c, const up::CreateRoom& p) {
    if (!c.room.empty()) return Send(c, down::JoinFailed{JoinOperation::create, "Already in a room"});
    const std::string name = p.name.empty() ? UniqueRoomName() : p.name;
    if (rooms_.count(name))
        return Send(c, down::JoinFailed{JoinOperation::create, "A room of that name already exists"});
    // Creates the entry. Both maps and the master are filled in before Enter, which reports the
    // master to the creator.
    Room& room = rooms_[name];
    room.name = name;
    room.gameVersion = c.gameVersion;
    room.age = nextRoomAge_++;
    room.maxPlayers = p.maxPlayers;
    room.master = c.actor;
    roomsByAge_[room.age] = name;
    Enter(c, room, true);
}

void RoomServer::Handle(Client& c, const up::JoinRoom& p) {
    if (!c.room.empty()) return Send(c, down::JoinFailed{JoinOperation::join, "Already in a room"});
    auto it = rooms_.find(p.name);
    if (it == rooms_.end()) return Send(c, down::JoinFailed{JoinOperation::join, "No room of that name"});
    Room& room = it->second;
    // Players of different game versions never meet, even by typing a room's name.
    if (room.gameVersion != c.gameVersion)
        return Send(
            c, down::JoinFailed{JoinOperation::join, "The room is for game version " + room.gameVersion});
    if (!room.open) return Send(c, down::JoinFailed{JoinOperation::join, "The room is closed"});
    // With maxPlayers 4, a fourth player enters at 3 members and a fifth is turned away at 4.
    if (int(room.members.size()) >= room.maxPlayers)
        return Send(c, down::JoinFailed{JoinOperation::join, "The room is full"});
    Enter(c, room, false);
}

void RoomServer::Handle(Client& c, const up::JoinRandom&) {
    if (!c.room.empty()) return Send(c, down::JoinFailed{JoinOperation::random, "Already in a room"});
    // The room that has waited longest goes first.
    for (const auto& [age, name] : roomsByAge_) {
        Room& room = rooms_.at(name);
        if (room.gameVersion == c.gameVersion && room.open && int(room.members.size()) < room.maxPlayers)
            return Enter(c, room, false);
    }
    Send(c, down::JoinFailed{JoinOperation::random, "No open room"});
}

void RoomServer::Handle(Client& c, const up::LeaveRoom&) {
    if (c.room.empty()) return;
    // The members hear of the departure first; the client then gets its own confirmation, since it
    // is no longer among them.
    LeaveCurrentRoom(c);
    Send(c, down::Left{});
}

void RoomServer::Handle(Client& c, const up::SetRoomOpen& p) {
    Room* room = RoomOf(c);
    // A request from anyone but the master is ignored without an answer. The 0 below sends the
    // change to the master too.
    if (!room || room->master != c.actor) return;
    room->open = p.open;
    SendToMembers(*room, down::RoomOpen{p.open}, 0);
}

void RoomServer::Handle(Client& c, const up::Call& p) {
    Room* room = RoomOf(c);
    if (!room) return;  // a call that crossed a leave on the way
    // The sender is the one the service saw, never one the packet claims.
    const down::Call call{c.actor, p.viewId, p.method, p.args};
    switch (p.target) {
        case CallTarget::master:
            // If the sender is the master, the call comes back to it.
            if (auto it = clients_.find(room->master); it != clients_.end()) Send(*it->second, call);
            break;
        case CallTarget::others:
            SendToMembers(*room, call, c.actor);
            break;
        case CallTarget::all:
            // Nobody is left out, so the sender also receives its own call through the server.
            SendToMembers(*room, call, 0);
            break;
    }
}

void RoomServer::Handle(Client& c, const up::Instantiate& p) {
    Room* room = RoomOf(c);
    if (!room) return;
    if (room->objects.size() >= kMaxRoomObjects) {
        Log("room " + room->name + " is full of objects; peer " + std::to_string(c.actor) +
            "'s request ignored");
        return;
    }
    // View ids count up per room and are not reused while it exists, but two rooms can hold the
    // same id. The object is stored so that Enter can send it to later arrivals, and the maker
    // learns its id from the broadcast.
    NetworkObjectInfo object{room->nextViewId++, c.actor, p.templateName, p.position, p.rotation};
    room->objects.push_back(object);
    SendToMembers(*room, down::Instantiated{object}, 0);
}

void RoomServer::Handle(Client& c, const up::State& p) {
    Room* room = RoomOf(c);
    if (!room) return;
    const auto it = std::find_if(room->objects.begin(), room->objects.end(),
                                 [&](const NetworkObjectInfo& o) { return o.viewId == p.viewId; });
    // Only an object's owner streams its state.
    if (it == room->objects.end() || it->owner != c.actor) return;
    // Sent unreliably, since the next state replaces a lost one. It is not stored: a late arrival
    // gets the object with the position it was created at.
    SendToMembers(*room, down::State{c.actor, p.viewId, p.data}, c.actor, false);
}

void RoomServer::Handle(Client& c, const up::Ping& p) {
    // The stamp goes back unchanged, so the client can measure the round trip against its own
    // clock.
    Send(c, down::Pong{p.stamp});
}

void RoomServer::Enter(Client& c, Room& room, bool created) {
    // Callers have already checked that there is a place and that the client is in no room.
    // Joining the members first puts the newcomer in the player list it receives; its Joined
    // packet goes out before the room's objects.
    room.members.push_back(c.actor);
    c.room = room.name;
    down::Joined joined;
    joined.roomName = room.name;
    joined.created = created;
    joined.maxPlayers = std::uint8_t(room.maxPlayers);
    joined.open = room.open;
    joined.master = room.master;
    for (std::uint32_t actor : room.members)
        joined.players.push_back(PlayerInfo{actor, clients_.at(actor)->name});
    Send(c, joined);
    for (const NetworkObjectInfo& object : room.objects)
        Send(c, down::Instantiated{object});
    SendToMembers(room, down::PlayerEntered{PlayerInfo{c.actor, c.name}}, c.actor);
}

void RoomServer::LeaveCurrentRoom(Client& c) {
    // Looked up before the name is cleared, because RoomOf finds the room by that name.
    Room* room = RoomOf(c);
    c.room.clear();
    if (!room) return;
    auto& members = room->members;
    members.erase(std::remove(members.begin(), members.end(), c.actor), members.end());
    auto& objects = room->objects;
    // The leaver's objects go with it. No packet names them, so the remaining clients have just
    // PlayerLeft to go by.
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](const NetworkObjectInfo& o) { return o.owner == c.actor; }),
                  objects.end());
    if (members.empty()) {
        // The age index goes first, because erasing from rooms_ destroys the room that holds the
        // key. Nothing may use room, members or objects after that.
        roomsByAge_.erase(room->age);
        rooms_.erase(room->name);
        return;
    }
    // Members stay in order of arrival, so the longest present takes over: with 3, 7 and 9 in the
    // room and 3 as master, 7 follows when 3 leaves. This precedes the packet, which carries the
    // new master.
    if (room->master == c.actor) room->master = members.front();
    SendToMembers(*room, down::PlayerLeft{c.actor, room->master}, 0);
}

// The pointer holds until the room is erased, which happens when its last member leaves, so it
// should not be kept across calls.
RoomServer::Room* RoomServer::RoomOf(const Client& c) {
    if (c.room.empty()) return nullptr;
    auto it = rooms_.find(c.room);
    return it == rooms_.end() ? nullptr : &it->second;
}

std::string RoomServer::UniqueRoomName() {
    // "#" cannot be mistaken for a count and the counter never repeats within a run; a player
    // who typed the same name first only pushes the counter on.
    std::string name;
    do
        name = "#room-" + std::to_string(nextGeneratedName_++);
    while (rooms_.count(name));
    return name;
}

void RoomServer::Send(const Client& c, const DownPacket& packet, bool reliable) {
    std::string error;
    const Bytes bytes = Encode(packet, &error);
    // An empty result means the packet could not be encoded; it is logged and skipped, and the
    // client stays connected.
    if (bytes.empty()) return Log("a packet for peer " + std::to_string(c.actor) + " was not sent: " + error);
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet owns the packet once it is accepted; after a failed send it is still ours to free.
    // State has its own channel so that a reliable packet being resent does not hold it up.
    if (enet_peer_send(c.peer, reliable ? kReliableChannel : kStateChannel, p) != 0)
        enet_packet_destroy(p);
    else
        ++stats_.packetsOut;
}

void RoomServer::SendToMembers(const Room& room, const DownPacket& packet, std::uint32_t except,
                               bool reliable) {
    std::string error;
    const Bytes bytes = Encode(packet, &error);
    if (bytes.empty()) return Log("a packet for room " + room.name + " was not sent: " + error);
    // One ENet packet shared by every receiver; ENet frees it after the last.
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    for (std::uint32_t actor : room.members) {
        if (actor == except) continue;
        auto it = clients_.find(actor);
        if (it == clients_.end()) continue;
        // Each accepted send adds a reference to the shared packet, and packetsOut counts
        // receivers, not packets built.
        if (enet_peer_send(it->second->peer, reliable ? kReliableChannel : kStateChannel, p) == 0)
            ++stats_.packetsOut;
    }
    // No references means nobody took it, for example when the sender is alone in the room, so
    // ENet will never free it.
    if (p->referenceCount == 0) enet_packet_destroy(p);
}

void RoomServer::Log(const std::string& line) {
    if (log_) log_(line);
}

}  // namespace roomd
