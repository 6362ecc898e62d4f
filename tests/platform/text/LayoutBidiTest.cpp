// Arabic and mixed-direction lines: letters joined, words read right to left, numbers and
// Latin words inside Arabic in their reading order, and mark-up colours staying with their
// characters through the reordering.
#include <gtest/gtest.h>

#include <algorithm>

#include "TextTestSupport.h"

namespace text {
namespace {

using testing::CentreX;
using testing::GlyphsAt;
using testing::Request;

// Lays out Arabic and mixed lines and compares two orders: the byte offset of a character in the
// source text and the horizontal place of its glyph. Offset turns a piece of text into a byte
// position, and CentreOf turns that into an x coordinate, so a test can state which piece stands
// left of which. Offsets count the mark-up tags as well, because they refer to the text as passed
// in. ArabicFont supplies the regular Arabic font for these requests.
const Font* ArabicFont() {
    return testing::FontOf(Language::arabic);
}

// A piece that is not in the text gives a huge offset, which CentreOf then reports as nothing
// drawn.
std::uint32_t Offset(std::string_view text, std::string_view piece) {
    return std::uint32_t(text.find(piece));
}

// Uses the first glyph at the offset. ASSERT cannot be used in a function that returns a value, so
// a missing glyph is recorded as a failure and -1 is returned.
float CentreOf(const TextLayout& layout, std::uint32_t offset) {
    const auto glyphs = GlyphsAt(layout, offset);
    EXPECT_FALSE(glyphs.empty()) << "nothing drawn at byte " << offset;
    return glyphs.empty() ? -1 : CentreX(glyphs.front());
}

TEST(LayoutBidiTest, ArabicLettersTakeTheirJoinedForms) {
    GlyphAtlas atlas;
    const std::string word = "تحميل";  // every letter joins both ways but the ends
    const TextLayout joined = Layout(Request(ArabicFont(), word, &atlas));
    ASSERT_EQ(joined.glyphs.size(), 5u);
    // Each letter takes two bytes in UTF-8, so the five letters start at bytes 0, 2, 4, 6 and 8.
    for (std::size_t offset = 0; offset < word.size(); offset += 2) {
        const TextLayout isolated = Layout(Request(ArabicFont(), word.substr(offset, 2), &atlas));
        ASSERT_EQ(isolated.glyphs.size(), 1u);
        const auto inWord = GlyphsAt(joined, std::uint32_t(offset));
        ASSERT_EQ(inWord.size(), 1u);
        // A letter laid out alone takes its isolated form, so the same glyph number inside the
        // word would mean that joining did not happen.
        EXPECT_NE(inWord[0].glyphId, isolated.glyphs[0].glyphId) << "letter at byte " << offset;
    }
}

TEST(LayoutBidiTest, ArabicReadsRightToLeft) {
    GlyphAtlas atlas;
    const std::string text = "جار التحميل";
    const TextLayout layout = Layout(Request(ArabicFont(), text, &atlas));
    ASSERT_EQ(layout.glyphs.size(), 10u);
    // Glyphs come left to right, so the text offsets must fall all the way.
    for (std::size_t i = 1; i < layout.glyphs.size(); ++i) {
        EXPECT_LT(layout.glyphs[i].textOffset, layout.glyphs[i - 1].textOffset);
        EXPECT_GT(CentreX(layout.glyphs[i]), CentreX(layout.glyphs[i - 1]));
    }
    // The last glyph in the list is the rightmost one, and it must be the first letter of the
    // text.
    EXPECT_EQ(layout.glyphs.back().textOffset, 0u);
}

TEST(LayoutBidiTest, NumbersAndLatinInsideArabicKeepTheirReadingOrderAndColours) {
    GlyphAtlas atlas;
    const std::string text = "<color=green>النتيجة</color> 1234 <color=orange>points</color>";
    const TextLayout layout = Layout(Request(ArabicFont(), text, &atlas));
    for (const PlacedGlyph& glyph : layout.glyphs)
        EXPECT_NE(glyph.glyphId, 0u);

    // The paragraph reads right to left: the Arabic word at the right, then the number, then
    // the Latin word at the left; the number and the word read left to right.
    const float arabicLeft = CentreOf(layout, Offset(text, "ة"));
    const float digits[] = {CentreOf(layout, Offset(text, "1")), CentreOf(layout, Offset(text, "2")),
                            CentreOf(layout, Offset(text, "3")), CentreOf(layout, Offset(text, "4"))};
    EXPECT_TRUE(std::is_sorted(std::begin(digits), std::end(digits)));
    EXPECT_LT(digits[3], arabicLeft);
    const float latinFirst = CentreOf(layout, Offset(text, "p"));
    // The "<" of the closing tag picks the final letter of "points".
    const float latinLast = CentreOf(layout, Offset(text, "s<"));
    EXPECT_LT(latinFirst, latinLast);
    EXPECT_LT(latinLast, digits[0]);

    for (const PlacedGlyph& glyph : layout.glyphs) {
        // Splits the text by byte offset: green up to the first closing tag, the default colour up
        // to the "p", orange after it. The green word starts at byte 13, behind its 13-byte tag.
        const Rgba expected = glyph.textOffset < Offset(text, "</color>") ? Rgba{0, 0x80, 0, 0xFF}
                              : glyph.textOffset < Offset(text, "p")      ? Rgba{}
                                                                          : Rgba{0xFF, 0xA5, 0, 0xFF};
        EXPECT_EQ(glyph.color, expected) << "byte " << glyph.textOffset;
    }
}

TEST(LayoutBidiTest, ParagraphDirectionComesFromTheTextUnlessForced) {
    struct Case {
        const char* text;
        ParagraphDirection direction;
        bool latinLeftOfArabic;
    };
    // Automatic takes the direction of the first letter. With "abc" first, left to right puts the
    // Latin on the left and right to left puts it on the right; with the Arabic first, both
    // results swap.
    const Case cases[] = {
        {"abc جار", ParagraphDirection::automatic, true},
        {"abc جار", ParagraphDirection::leftToRight, true},
        {"abc جار", ParagraphDirection::rightToLeft, false},
        {"جار abc", ParagraphDirection::automatic, true},
        {"جار abc", ParagraphDirection::leftToRight, false},
        {"جار abc", ParagraphDirection::rightToLeft, true},
    };
    GlyphAtlas atlas;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " direction " << int(c.direction));
        LayoutRequest request = Request(ArabicFont(), c.text, &atlas);
        request.direction = c.direction;
        const TextLayout layout = Layout(request);
        const float latin = CentreOf(layout, Offset(c.text, "a"));
        const float arabic = CentreOf(layout, Offset(c.text, "ج"));
        EXPECT_EQ(latin < arabic, c.latinLeftOfArabic);
    }
}

TEST(LayoutBidiTest, WrappedArabicStartsWithItsFirstWordsAtTheRightOfTheTopLine) {
    GlyphAtlas atlas;
    const std::string text = "جار التحميل جار التحميل جار التحميل";
    LayoutRequest request = Request(ArabicFont(), "جار التحميل", nullptr);
    // Measures one phrase without an atlas and uses its width, plus a little slack, as the box, so
    // each of the three phrases fills one line.
    request.boxWidth = Layout(request).width + 4;
    request.text = text;
    request.atlas = &atlas;
    const TextLayout layout = Layout(request);
    ASSERT_EQ(layout.lines, 3);
    const auto first = GlyphsAt(layout, 0);
    ASSERT_EQ(first.size(), 1u);
    for (const PlacedGlyph& glyph : layout.glyphs) {
        // Glyphs differ in height, so being on the first line is judged by vertical overlap with
        // the first letter.
        if (glyph.y0 < first[0].y1 && glyph.y1 > first[0].y0) {  // on the first line
            EXPECT_LE(CentreX(glyph), CentreX(first[0]));
            // The text is 65 bytes, so the limit is 65 / 3 + 1 = 22, exactly where the second
            // phrase starts. A glyph from there on would mean that the lines were filled from the
            // wrong end.
            EXPECT_LT(glyph.textOffset, text.size() / 3 + 1);
        }
        EXPECT_LE(glyph.x1, request.boxWidth + 1);
    }
}

}  // namespace
}  // namespace text
