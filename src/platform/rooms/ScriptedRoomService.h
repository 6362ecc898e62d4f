// A room service back end for game tests: the test plays the service. Every packet the client
// sends is kept (decoded) for the test to read; what the test delivers reaches the client at its
// next Poll, through the same handling the real back end uses.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/rooms/RoomService.h"

namespace rooms {

class ScriptedRoomService final : public RoomService {
public:
    // Connections are answered at the next Poll: accepted (with a Welcome as `actor`) unless
    // RefuseConnections was called.
    void AcceptConnections(std::uint32_t actor) {
        accept_ = true;
        actor_ = actor;
    }
    void RefuseConnections() { accept_ = false; }

    // Queues a packet from the service for the next Poll.
    void Deliver(const DownPacket& packet);
    // Queues raw bytes (a broken service).
    void DeliverBytes(Bytes bytes) { incoming_.push_back(std::move(bytes)); }
    // The connection breaks at the next Poll.
    void LoseConnection(std::string reason = "scripted loss");

    // Shorthands for the usual answers.
    void JoinedRoom(const std::string& roomName, bool created, std::vector<PlayerInfo> players,
                    std::uint32_t master);
    void Call(std::uint32_t sender, std::uint32_t viewId, const std::string& method,
              std::vector<CallArg> args = {});

    struct Sent {
        UpPacket packet;
        bool reliable;
    };
    const std::vector<Sent>& sent() const { return sent_; }
    // The sent packets of one kind, in order.
    template <class P>
    std::vector<P> SentOf() const {
        std::vector<P> out;
        for (const Sent& s : sent_)
            if (const P* p = std::get_if<P>(&s.packet)) out.push_back(*p);
        return out;
    }
    void ClearSent() { sent_.clear(); }
    void SetClock(std::uint64_t nanoseconds) { clock_ = nanoseconds; }

protected:
    bool TransportConnect(const RoomServiceSettings& settings) override;
    void TransportDisconnect() override;
    void TransportPoll() override;
    bool TransportSend(const Bytes& packet, bool reliable) override;
    std::uint64_t NowNanoseconds() const override { return clock_; }

private:
    bool accept_ = true;
    std::uint32_t actor_ = 1;
    bool open_ = false;
    bool opening_ = false;
    std::string lossReason_;
    std::deque<Bytes> incoming_;
    std::vector<Sent> sent_;
    std::uint64_t clock_ = 0;
};

}  // namespace rooms
