#include "platform/rooms/EnetRoomService.h"

#include <enet/enet.h>

#include <chrono>
#include <mutex>

namespace rooms {
namespace {

// Events taken per Poll: enough for a burst of states, small enough that a flood cannot hold
// a frame.
constexpr int kMaxEventsPerPoll = 256;
// The disconnect code of a client that leaves on purpose (the service tells it from a timeout).
constexpr enet_uint32 kGoodbye = 1;

void InitializeEnetOnce() {
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
}

}  // namespace

EnetRoomService::EnetRoomService() {
    InitializeEnetOnce();
}

EnetRoomService::~EnetRoomService() {
    Release();
}

bool EnetRoomService::TransportConnect(const RoomServiceSettings& settings) {
    Release();
    ENetAddress address{};
    if (enet_address_set_host(&address, settings.host.c_str()) != 0) return false;
    address.port = settings.port;
    host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host_) return false;
    // ENet would otherwise reassemble up to 32 MiB before we could look at a packet.
    host_->maximumPacketSize = kMaxPacketBytes;
    peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
    if (!peer_) {
        Release();
        return false;
    }
    const auto timeout = enet_uint32(settings.peerTimeoutMs);
    enet_peer_timeout(peer_, 0, timeout, timeout);
    return true;
}

void EnetRoomService::TransportDisconnect() {
    if (peer_) {
        // Tell the service at once rather than leaving it to time us out.
        enet_peer_disconnect_now(peer_, kGoodbye);
        enet_host_flush(host_);
    }
    Release();
}

void EnetRoomService::Release() {
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
}

void EnetRoomService::TransportPoll() {
    ENetEvent event;
    for (int i = 0; i < kMaxEventsPerPoll && host_; ++i) {
        if (enet_host_service(host_, &event, 0) <= 0) break;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                Opened();
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                // Copy out first: handling the packet may tear the host down.
                const Bytes bytes(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                Receive(bytes);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                Release();
                Closed(state() == ConnectionState::connecting
                           ? "the room service did not answer"
                           : "the connection to the room service was lost");
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (host_) enet_host_flush(host_);
}

bool EnetRoomService::TransportSend(const Bytes& packet, bool reliable) {
    if (!peer_ || peer_->state != ENET_PEER_STATE_CONNECTED) return false;
    ENetPacket* p =
        enet_packet_create(packet.data(), packet.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!p) return false;
    if (enet_peer_send(peer_, reliable ? kReliableChannel : kStateChannel, p) != 0) {
        enet_packet_destroy(p);
        return false;
    }
    return true;
}

std::uint64_t EnetRoomService::NowNanoseconds() const {
    return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

std::unique_ptr<RoomService> MakeNetworkRoomService() {
    return std::make_unique<EnetRoomService>();
}

}  // namespace rooms
