// An 8-bit RGBA colour, the colour of a label and of each glyph it draws.
#pragma once

#include <cstdint>

namespace text {

struct Rgba {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    bool operator==(const Rgba&) const = default;
};

}  // namespace text
