// Pictures decoded from fetched bytes (row pictures of the ranking lists, the opponent's
// avatar). The bytes come from other people's servers, so their size and the picture's size are
// checked before any pixel is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace net {

struct PictureLimits {
    std::size_t maxBytes = std::size_t{4} << 20;
    int maxWidth = 2048;
    int maxHeight = 2048;
};

// RGBA, rows top first, tightly packed.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// PNG, JPEG or another format stb reads. Nothing, with the reason in `why` when given, for
// empty, oversized, damaged or unknown data.
std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits = {},
                                     std::string* why = nullptr);

}  // namespace net
