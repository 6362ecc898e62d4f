// Feeds arbitrary bytes to both room packet decoders: they must never crash, and whatever they
// accept must stay within every bound and encode back to exactly the bytes that were read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/rooms/protocol/RoomProtocol.h"

namespace {

template <class Decoded>
void CheckRoundTrip(const Decoded& d, std::span<const std::uint8_t> in) {
    if (!d.packet) {
        if (d.error.empty()) std::abort();
        return;
    }
    if (!d.error.empty()) std::abort();
    const rooms::Bytes again = rooms::Encode(*d.packet);
    if (again.size() != in.size() || !std::equal(again.begin(), again.end(), in.begin())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> in(data, size);
    CheckRoundTrip(rooms::DecodeUp(in), in);
    CheckRoundTrip(rooms::DecodeDown(in), in);
    return 0;
}
