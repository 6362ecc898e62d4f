// The room service client over ENet (UDP) to kestrovan-roomd: one peer, two channels (control
// and calls reliable and in order; object states sequenced, a late one dropped).
#pragma once

#include "platform/rooms/RoomService.h"

struct _ENetHost;
struct _ENetPeer;

namespace rooms {

class EnetRoomService final : public RoomService {
public:
    EnetRoomService();
    ~EnetRoomService() override;

protected:
    bool TransportConnect(const RoomServiceSettings& settings) override;
    void TransportDisconnect() override;
    void TransportPoll() override;
    bool TransportSend(const Bytes& packet, bool reliable) override;
    std::uint64_t NowNanoseconds() const override;

private:
    void Release();
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
};

}  // namespace rooms
