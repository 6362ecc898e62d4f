// Fetched bytes to pixels, with the size checks that keep a hostile picture from costing memory.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "platform/net/Picture.h"

namespace {

// A w x h RGB PNG whose pixel (x, y) is (x, y, 7).
std::vector<std::uint8_t> Png(int w, int h) {
    // Rows are written top first, three bytes a pixel. Coordinates are cut to a byte, so x or y
    // from 256 up would wrap round to 0.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.insert(pixels.end(), {std::uint8_t(x), std::uint8_t(y), 7});
    std::vector<std::uint8_t> out;
    // The writer may hand over its output in several pieces, so the callback appends to `out`. The
    // last argument is the row stride in bytes, w * 3, as the rows have no padding.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                          static_cast<std::uint8_t*>(data) + size);
        },
        &out, w, h, 3, pixels.data(), w * 3);
    return out;
}

}  // namespace

TEST(Picture, DecodesToRgbaRowsTopFirst) {
    // Width and height differ, so a decoder that swapped them or walked by columns would fail
    // below.
    const auto png = Png(5, 3);
    auto picture = net::DecodePicture(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 5);
    EXPECT_EQ(picture->height, 3);
    ASSERT_EQ(picture->rgba.size(), 5u * 3 * 4);
    // Four bytes a pixel: (2 * 5 + 4) * 4 = 56, the last pixel of the 60-byte buffer. The source
    // has no alpha, so 255 is expected for it.
    const std::uint8_t* p = &picture->rgba[(2 * 5 + 4) * 4];  // x 4, y 2
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{4, 2, 7, 255}));
}

TEST(Picture, RefusesOversizedAndBrokenData) {
    const auto png = Png(64, 8);
    auto truncated = png;
    truncated.resize(png.size() / 2);
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        net::PictureLimits limits;
        const char* whyHas;
    };
    // The size limits are each missed by just one, and a limit left out keeps its default, such as
    // the 2048 in the "too wide" message. Half a PNG must be reported as damaged, not as something
    // other than a picture.
    const Case cases[] = {
        {"empty", {}, {}, "no picture data"},
        {"too many bytes", png, {.maxBytes = png.size() - 1}, "larger than"},
        {"too wide", png, {.maxWidth = 63}, "64 x 8, more than 63 x 2048"},
        {"too tall", png, {.maxHeight = 7}, "64 x 8"},
        {"not a picture", garbage, {}, "not a picture"},
        {"cut short", truncated, {}, "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(net::DecodePicture(c.bytes, c.limits, &why));
        EXPECT_NE(why.find(c.whyHas), std::string::npos) << why;
    }
    // Limits are inclusive: a picture that meets all three exactly is accepted.
    EXPECT_TRUE(net::DecodePicture(png, {.maxBytes = png.size(), .maxWidth = 64, .maxHeight = 8}));
}
