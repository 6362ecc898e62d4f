/*
 * Plays the room service in memory: delivered packets are encoded into a queue, and TransportPoll
 * hands the bytes to the client's usual decoding and handlers. What the client sends is decoded
 * and recorded in order. TransportConnect empties the queue, so answers must be delivered after
 * Connect.
 */
#include "platform/rooms/ScriptedRoomService.h"

namespace rooms {

void ScriptedRoomService::Deliver(const DownPacket& packet) {
    incoming_.push_back(Encode(packet));
}

void ScriptedRoomService::LoseConnection(std::string reason) {
    lossReason_ = std::move(reason);
}

void ScriptedRoomService::JoinedRoom(const std::string& roomName, bool created,
                                     std::vector<PlayerInfo> players, std::uint32_t master) {
    down::Joined j;
    j.roomName = roomName;
    j.created = created;
    j.master = master;
    j.players = std::move(players);
    Deliver(j);
}

void ScriptedRoomService::Call(std::uint32_t sender, std::uint32_t viewId, const std::string& method,
                               std::vector<CallArg> args) {
    Deliver(down::Call{sender, viewId, method, std::move(args)});
}

bool ScriptedRoomService::TransportConnect(const RoomServiceSettings&) {
    opening_ = true;
    lossReason_.clear();
    incoming_.clear();
    return true;
}

void ScriptedRoomService::TransportDisconnect() {
    open_ = false;
    opening_ = false;
    incoming_.clear();
}

void ScriptedRoomService::TransportPoll() {
    if (opening_) {
        opening_ = false;
        if (!accept_) {
            Closed("the room service did not answer");
            return;
        }
        open_ = true;
        Opened();
        Receive(Encode(DownPacket{down::Welcome{actor_}}));
    }
    // Receive may end in a disconnect, which closes the link and clears the queue; hence the fresh
    // look at open_ each round and the move out of the queue beforehand.
    while (open_ && !incoming_.empty()) {
        Bytes bytes = std::move(incoming_.front());
        incoming_.pop_front();
        Receive(bytes);
    }
    // Comes after the queue, so packets delivered along with the loss are still handled.
    if (open_ && !lossReason_.empty()) {
        open_ = false;
        Closed(lossReason_);
        lossReason_.clear();
    }
}

bool ScriptedRoomService::TransportSend(const Bytes& packet, bool reliable) {
    if (!open_) return false;
    Decoded<UpPacket> d = DecodeUp(packet);
    if (d.packet) sent_.push_back(Sent{std::move(*d.packet), reliable});
    return true;
}

}  // namespace rooms
