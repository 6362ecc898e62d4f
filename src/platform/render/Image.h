// Decoded pictures in memory (PNG or JPEG in, PNG out), rows top first and tightly packed.
// Used for textures from files or downloads, and for screenshots.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace render {

struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 3 RGB, 4 RGBA
    std::vector<std::uint8_t> pixels;

    Image() = default;
    Image(int width, int height, int channels);  // all zero

    // PNG or JPEG bytes. Pictures without alpha come out as RGB, all others as RGBA. On bad data
    // logs why and returns nothing.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes);
    static std::optional<Image> Load(const std::string& path);

    // Writes a PNG; logs and returns false when the file cannot be written.
    bool SavePng(const std::string& path) const;

    const std::uint8_t* Pixel(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * channels;
    }
};

}  // namespace render
