// Scripts that need the font's own positioning and forms: Vietnamese stacked marks from the
// font's mark positioning, and the CJK collection's face picked per language so that one
// character takes its Japanese, Korean or Chinese form.
#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace text {
namespace {

using testing::Request;

TEST(LayoutScriptsTest, StackedMarksSitAboveTheirBaseAndAboveEachOther) {
    // No font has these as one glyph, so the marks must be placed by the font's GPOS tables.
    struct Case {
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {"x\u0302\u0301", "x circumflex acute"},
        {"X\u0302\u0303", "X circumflex tilde"},
        {"q\u0306\u0309", "q breve hook"},
    };
    GlyphAtlas atlas;
    for (FontStyle style : {FontStyle::regular, FontStyle::bold}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const TextLayout layout =
                Layout(Request(testing::FontOf(Language::vietnamese, style), c.text, &atlas, 48));
            ASSERT_EQ(layout.glyphs.size(), 3u);
            const PlacedGlyph& base = layout.glyphs[0];
            const PlacedGlyph& lower = layout.glyphs[1];
            const PlacedGlyph& upper = layout.glyphs[2];
            for (const PlacedGlyph* mark : {&lower, &upper}) {
                EXPECT_NE(mark->glyphId, 0u);
                EXPECT_LE(mark->y1, base.y0 + 2) << "mark not above its base";
                EXPECT_GT(testing::CentreX(*mark), base.x0);
                EXPECT_LT(testing::CentreX(*mark), base.x1);
            }
            EXPECT_LT(upper.y0, lower.y0) << "second mark not stacked on the first";
        }
    }
}

TEST(LayoutScriptsTest, DecomposedVietnameseDrawsLikePrecomposed) {
    GlyphAtlas atlas;
    const Font* font = testing::FontOf(Language::vietnamese);
    const TextLayout precomposed = Layout(Request(font, "Đang tải… Tiếng Việt", &atlas));
    const TextLayout decomposed =
        Layout(Request(font, "Đang ta\u0309i… Tie\u0302\u0301ng Vie\u0323\u0302t", &atlas));
    ASSERT_EQ(precomposed.glyphs.size(), decomposed.glyphs.size());
    for (std::size_t i = 0; i < precomposed.glyphs.size(); ++i) {
        EXPECT_EQ(precomposed.glyphs[i].glyphId, decomposed.glyphs[i].glyphId) << "glyph " << i;
    }
}

TEST(LayoutScriptsTest, CjkCharactersTakeTheFormOfTheLabelLanguage) {
    GlyphAtlas atlas;
    struct Expected {
        Language language;
        int faceIndex;
    };
    const Expected languages[] = {{Language::japanese, 0}, {Language::korean, 1}, {Language::chinese, 2}};
    for (const char* character : {"直", "骨", "写"}) {
        SCOPED_TRACE(character);
        std::uint32_t glyphs[3];
        for (int i = 0; i < 3; ++i) {
            const TextLayout layout =
                Layout(Request(testing::FontOf(languages[i].language), character, &atlas));
            ASSERT_EQ(layout.glyphs.size(), 1u);
            EXPECT_EQ(layout.glyphs[0].face->FaceIndex(), languages[i].faceIndex);
            glyphs[i] = layout.glyphs[0].glyphId;
        }
        EXPECT_NE(glyphs[0], glyphs[2]) << "Japanese and Chinese forms should differ";
    }
}

}  // namespace
}  // namespace text
