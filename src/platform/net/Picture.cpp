// Debian's libstb already carries the stb implementations, so no STB_*_IMPLEMENTATION here.
#include "platform/net/Picture.h"

#include <stb_image.h>

#include <climits>

namespace net {
namespace {

// Returning nullopt_t lets a caller write `return Refuse(...)` and have it convert to the empty
// optional.
std::nullopt_t Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits,
                                     std::string* why) {
    if (bytes.empty()) return Refuse(why, "no picture data");
    // stb takes the length as an int, so the INT_MAX test protects the cast below even when
    // limits.maxBytes is set higher.
    if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return Refuse(why, "the picture data is larger than " + std::to_string(limits.maxBytes) + " bytes");
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header alone tells the size; a picture too large is refused before its pixels are.
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels))
        return Refuse(why, std::string("not a picture we can read (") + stbi_failure_reason() + ")");
    auto fits = [&](int width, int height) {
        return width > 0 && height > 0 && width <= limits.maxWidth && height <= limits.maxHeight;
    };
    if (!fits(w, h))
        return Refuse(why, "the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                               ", more than " + std::to_string(limits.maxWidth) + " x " +
                               std::to_string(limits.maxHeight));
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!data) return Refuse(why, std::string("the picture data is damaged (") + stbi_failure_reason() + ")");
    // The load has overwritten w and h, and the copy below relies on them, so the limits are
    // applied again. The pixels belong to stb and are freed on this path too.
    if (!fits(w, h)) {
        stbi_image_free(data);
        return Refuse(why, "the picture's size changed while decoding");
    }
    Picture picture;
    picture.width = w;
    picture.height = h;
    // The cast comes first so that the whole product is computed in size_t: 2048 x 2048 gives
    // 16777216 bytes.
    picture.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return picture;
}

}  // namespace net
