// JPEG in and out for pictures that travel between players: the race's live view (a small RGB
// frame ten times a second) and the players' avatars. Received bytes come from another device,
// so their size and the picture's size are checked before a pixel is decoded.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace net {

// Tightly packed RGB, rows top first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

struct JpegLimits {
    std::size_t maxBytes = 32 * 1024;
    int maxWidth = 256;
    int maxHeight = 256;
};

// Encodes `rgb` (width * height * 3 bytes). Empty on bad input or an encoder failure.
std::vector<std::uint8_t> EncodeJpeg(std::span<const std::uint8_t> rgb, int width, int height,
                                     int quality = 75);

// Nothing, with the reason in `why` when given, for bytes that are empty, too many, not a
// JPEG, or a picture larger than the limits.
std::optional<RgbPicture> DecodeJpeg(std::span<const std::uint8_t> bytes, const JpegLimits& limits,
                                     std::string* why = nullptr);

}  // namespace net
