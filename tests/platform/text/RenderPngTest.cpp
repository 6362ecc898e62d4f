// Draws the sample labels of every language into an RGBA picture by copying coverage out of
// the atlas pages, the way the renderer's textured quads will, and writes it to
// text_samples.png in the test's working folder for a person to look at.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "TextTestSupport.h"

namespace text {
namespace {

using testing::Request;

// Keeps an opaque RGBA picture in memory, four bytes a pixel. The test below first lays out its
// labels, then makes a picture tall enough for them, lets Draw blend one layout after another into
// it and saves it with WritePng.
class Picture {
public:
    // The parameters hide the members of the same names, so the buffer's size comes from the
    // arguments. The fill is a dark background with alpha 255, which Draw leaves as it is.
    Picture(int width, int height) : width(width), height(height), pixels(width * height * 4) {
        for (int i = 0; i < width * height; ++i) {
            pixels[i * 4 + 0] = 24, pixels[i * 4 + 1] = 28, pixels[i * 4 + 2] = 40, pixels[i * 4 + 3] = 255;
        }
    }

    // Blends every glyph of `layout` with its top-left at (left, top); returns the number of
    // pixels that received ink, and fails the test for a quad outside the picture.
    int Draw(const TextLayout& layout, const GlyphAtlas& atlas, int left, int top) {
        int inked = 0;
        const int size = atlas.PageSize();
        for (const PlacedGlyph& glyph : layout.glyphs) {
            // int() drops the fraction, so a quad lands on whole pixels and its coverage is copied
            // texel for pixel, without scaling.
            const int x0 = left + int(glyph.x0), y0 = top + int(glyph.y0);
            const int w = int(glyph.x1 - glyph.x0), h = int(glyph.y1 - glyph.y0);
            EXPECT_TRUE(x0 >= 0 && y0 >= 0 && x0 + w <= width && y0 + h <= height)
                << "glyph at byte " << glyph.textOffset << " leaves the picture";
            const std::uint8_t* page = atlas.PagePixels(glyph.page);
            // Texture coordinates are fractions of the page; adding 0.5 rounds to the nearest
            // texel. On a 512-pixel page, texel 37 may come back as 36.9999 and would otherwise be
            // cut to 36.
            const int u = int(glyph.u0 * float(size) + 0.5f), v = int(glyph.v0 * float(size) + 0.5f);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int px = x0 + x, py = y0 + y;
                    // The expectation above reports a quad outside the picture but does not stop
                    // the loop, so this check keeps the write inside the buffer.
                    if (px < 0 || py < 0 || px >= width || py >= height) continue;
                    const int coverage = page[(v + y) * size + u + x];
                    if (coverage == 0) continue;
                    ++inked;
                    // Coverage scales the colour's own alpha. Coverage 128 of an opaque colour
                    // gives alpha 128, and a channel of 255 over the background's 28 becomes (255
                    // * 128 + 28 * 127) / 255 = 141.
                    const int alpha = coverage * glyph.color.a / 255;
                    std::uint8_t* out = &pixels[(py * width + px) * 4];
                    const std::uint8_t source[3] = {glyph.color.r, glyph.color.g, glyph.color.b};
                    for (int c = 0; c < 3; ++c) {
                        out[c] = std::uint8_t((source[c] * alpha + out[c] * (255 - alpha)) / 255);
                    }
                }
            }
        }
        return inked;
    }

    bool WritePng(const char* file) const {
        // The last argument is the length of a row in bytes, as rows lie without padding. stb
        // returns 0 when writing fails.
        return stbi_write_png(file, width, height, 4, pixels.data(), width * 4) != 0;
    }

private:
    int width, height;
    std::vector<std::uint8_t> pixels;
};

TEST(RenderPngTest, SampleLabelsOfEveryLanguageDrawIntoAPicture) {
    struct Label {
        Language language;
        FontStyle style;
        const char* text;
        float boxWidth;
    };
    const Label labels[] = {
        {Language::english, FontStyle::regular, "Loading... <color=lime>Let's GO!</color>", 0},
        {Language::russian, FontStyle::regular, "Загрузка — <color=orange>НАСТРОЙКИ</color>", 0},
        {Language::french, FontStyle::bold, "Chargement… Paramètres", 0},
        {Language::german, FontStyle::regular, "Wird geladen… Größe", 0},
        {Language::spanish, FontStyle::bold, "¡Cargando! Configuración", 0},
        {Language::portuguese, FontStyle::regular, "Carregando… Opções", 0},
        {Language::arabic, FontStyle::regular, "جار التحميل", 0},
        {Language::arabic, FontStyle::bold, "<color=green>النتيجة</color> 1234 <color=orange>points</color>",
         0},
        {Language::japanese, FontStyle::regular, "読み込み中 直骨", 0},
        {Language::korean, FontStyle::bold, "로딩 중 直骨", 0},
        {Language::chinese, FontStyle::regular, "加载中 直骨", 0},
        {Language::vietnamese, FontStyle::regular, "Đang tải… Tiếng Việt x\u0302\u0301", 0},
        {Language::english, FontStyle::regular,
         "Double tap to\nuse <color=lime>HOVERBOARD</color>, wrapped at 300 pixels wide", 300},
    };
    constexpr int kWidth = 720, kLabelGap = 8;
    GlyphAtlas atlas(512, 4);
    std::vector<TextLayout> layouts;
    int height = kLabelGap;
    for (const Label& label : labels) {
        LayoutRequest request = Request(testing::FontOf(label.language, label.style), label.text, &atlas, 30);
        request.boxWidth = label.boxWidth;
        layouts.push_back(Layout(request));
        height += int(layouts.back().height) + kLabelGap;
    }
    // The layouts hold texture coordinates into the atlas, and Draw reads its pages only after the
    // last label is laid out. A changed generation would leave the earlier coordinates in doubt,
    // so the test stops here.
    ASSERT_EQ(atlas.Generation(), 0u) << "the atlas should not have filled up";

    Picture picture(kWidth, height);
    int top = kLabelGap;
    // Repeats the steps that added up the height, so the last label ends one gap above the
    // picture's lower edge.
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        SCOPED_TRACE(labels[i].text);
        EXPECT_EQ(layouts[i].atlasGeneration, atlas.Generation());
        EXPECT_GT(picture.Draw(layouts[i], atlas, 12, top), 100);
        top += int(layouts[i].height) + kLabelGap;
    }
    ASSERT_TRUE(picture.WritePng("text_samples.png"));
    EXPECT_GT(std::filesystem::file_size("text_samples.png"), 1000u);
}

}  // namespace
}  // namespace text
