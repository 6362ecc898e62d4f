// The room service of a program that has no network: none.
#include "platform/rooms/RoomService.h"

namespace rooms {

std::unique_ptr<RoomService> MakeNetworkRoomService() {
    return nullptr;
}

}  // namespace rooms
