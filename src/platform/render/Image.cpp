// Picture decoding and PNG writing through stb. Debian's libstb already carries the stb
// implementations, so no STB_*_IMPLEMENTATION is defined here.
#include "platform/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstdio>

#include "platform/engine/LayerLog.h"

namespace render {
namespace {

// Decodes pictures from memory or from a file into tightly packed 8-bit pixels, and writes such
// pixels out as PNG. Decode and Load work alike: stb first reports the source's channel count,
// WantedChannels picks three or four from it, stb decodes to that number, and FromStb copies the
// result and frees stb's buffer. Failures are logged and returned as an empty optional or false.
std::optional<Image> FromStb(stbi_uc* data, int width, int height, int channels) {
    Image image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.pixels.assign(data, data + static_cast<std::size_t>(width) * height * channels);
    stbi_image_free(data);
    return image;
}

// Pictures that have alpha keep it; the rest lose nothing by coming out as RGB.
int WantedChannels(int sourceChannels) {
    // Grey (1) and RGB (3) come out as 3 channels, grey with alpha (2) and RGBA (4) as 4.
    return sourceChannels == 1 || sourceChannels == 3 ? 3 : 4;
}

}  // namespace

Image::Image(int w, int h, int c)
    : width(w), height(h), channels(c), pixels(static_cast<std::size_t>(w) * h * c, 0) {}

std::optional<Image> Image::Decode(std::span<const std::uint8_t> bytes) {
    // stb takes the length as an int, so a larger size could not be passed on intact.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        LogError("cannot decode a picture of %zu bytes", bytes.size());
        return std::nullopt;
    }
    int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, source = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &source)) {
        LogError("the picture data is not a PNG or JPEG we can read (%s)", stbi_failure_reason());
        return std::nullopt;
    }
    int channels = WantedChannels(source);
    // `source` still receives the file's own channel count here; the pixels have `channels`, which
    // is why that is what FromStb gets.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &source, channels);
    if (!data) {
        LogError("the picture data is damaged (%s)", stbi_failure_reason());
        return std::nullopt;
    }
    return FromStb(data, w, h, channels);
}

std::optional<Image> Image::Load(const std::string& path) {
    int w = 0, h = 0, source = 0;
    if (!stbi_info(path.c_str(), &w, &h, &source)) {
        LogError("cannot read the picture '%s' (%s); check that it exists and is a PNG or JPEG", path.c_str(),
                 stbi_failure_reason());
        return std::nullopt;
    }
    int channels = WantedChannels(source);
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &source, channels);
    if (!data) {
        LogError("the picture '%s' is damaged (%s)", path.c_str(), stbi_failure_reason());
        return std::nullopt;
    }
    return FromStb(data, w, h, channels);
}

bool Image::SavePng(const std::string& path) const {
    // stb reads height rows of width * channels bytes from a bare pointer, so the vector has to
    // hold exactly that: 24 bytes for a 4 x 2 RGB picture.
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4 ||
        pixels.size() != static_cast<std::size_t>(width) * height * channels) {
        LogError("cannot save '%s': the picture is empty or malformed", path.c_str());
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels)) {
        LogError("could not write the PNG '%s'; check that its folder exists and is writable", path.c_str());
        return false;
    }
    return true;
}

}  // namespace render
