// Lines and boxes: explicit breaks, wrapping at the box width (at spaces, between CJK
// characters, inside a word too long for the box), line spacing, alignment in the box, and
// measuring without an atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TextTestSupport.h"

namespace text {
namespace {

using testing::GlyphsAt;
using testing::Request;

// Checks line breaking and placement by comparing layouts with each other, so few font
// measurements are written into the tests. Measure and LineStep lay out without an atlas to get
// widths and the baseline distance, the tests build box sizes from those, and Lines splits the
// placed glyphs back into rows. Glyph edges get about a pixel of tolerance, while sizes are
// compared more tightly. English supplies the regular font that most requests use.
const Font* English() {
    return testing::FontOf(Language::english);
}

// A null atlas makes Layout compute the size without placing glyphs.
float Measure(const Font* font, std::string_view text) {
    return Layout(Request(font, text, nullptr)).width;
}

// The distance between two baselines of a font at the test size.
float LineStep(const Font* font) {
    // Subtracting the one-line height leaves just the step, free of whatever the first line adds.
    return Layout(Request(font, "a\na", nullptr)).height - Layout(Request(font, "a", nullptr)).height;
}

// Glyphs grouped by line. The layout gives them line by line, so a line ends where a glyph
// sits lower than the line's first glyph by half a line or more.
std::vector<std::vector<PlacedGlyph>> Lines(const TextLayout& layout, float lineStep) {
    std::vector<std::vector<PlacedGlyph>> lines;
    const auto centreY = [](const PlacedGlyph& g) { return (g.y0 + g.y1) / 2; };
    for (const PlacedGlyph& glyph : layout.glyphs) {
        if (lines.empty() || centreY(glyph) - centreY(lines.back().front()) > lineStep / 2) {
            lines.emplace_back();
        }
        lines.back().push_back(glyph);
    }
    return lines;
}

TEST(LayoutLinesTest, NewlineBreaksAndLineSpacingScalesTheStep) {
    GlyphAtlas atlas;
    const TextLayout one = Layout(Request(English(), "ab", &atlas));
    const TextLayout two = Layout(Request(English(), "ab\ncd", &atlas));
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(two.lines, 2);
    const float step = two.height - one.height;
    EXPECT_GT(step, 30.0f);  // Noto Sans at 32 px: about 1.36 em
    // Byte 3 is the "c" that opens the second line. It and the "a" both stand on their baselines,
    // so the distance between their bottoms is the step.
    EXPECT_NEAR(GlyphsAt(two, 3)[0].y1 - GlyphsAt(two, 0)[0].y1, step, 1.0f);
    EXPECT_NEAR(GlyphsAt(two, 3)[0].x0, GlyphsAt(two, 0)[0].x0, 1.0f);

    LayoutRequest spaced = Request(English(), "ab\ncd", &atlas);
    spaced.lineSpacing = 1.5f;
    // Spacing stretches the step between lines and not the height of the first line.
    EXPECT_NEAR(Layout(spaced).height - one.height, 1.5f * step, 0.01f);

    struct Count {
        const char* text;
        int lines;
    };
    // Empty text has no lines, but a newline opens a line even when nothing follows it, so "a\n"
    // counts two.
    for (const Count& c : {Count{"", 0}, Count{"\n", 2}, Count{"a\n", 2}, Count{"a\n\nb", 3}}) {
        EXPECT_EQ(Layout(Request(English(), c.text, nullptr)).lines, c.lines) << '"' << c.text << '"';
    }
}

TEST(LayoutLinesTest, WrapsAtSpacesAndKeepsEveryLineInsideTheBox) {
    GlyphAtlas atlas;
    const std::string text = "one two three four";
    LayoutRequest request = Request(English(), text, &atlas);
    // Wide enough for "one two" but not for a third word; the extra pixel keeps an exact fit from
    // wrapping.
    request.boxWidth = Measure(English(), "one two") + 1;
    const TextLayout layout = Layout(request);
    EXPECT_EQ(layout.lines, 3);  // "one two" / "three" / "four"
    const auto lines = Lines(layout, LineStep(English()));
    ASSERT_EQ(lines.size(), 3u);
    // Byte offsets of the words that open the lines: "one two " takes 8 bytes and "three " 6 more.
    // A space left at the start of a line would shift the text away from the left edge.
    const std::uint32_t starts[] = {0, 8, 14};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].front().textOffset, starts[i]) << "line " << i;
        EXPECT_NEAR(lines[i].front().x0, lines[0].front().x0, 1.0f) << "line " << i;
        EXPECT_LE(lines[i].back().x1, request.boxWidth + 1) << "line " << i;
    }
    EXPECT_LE(layout.width, request.boxWidth);
}

TEST(LayoutLinesTest, WordLongerThanTheBoxBreaksBetweenLettersButNotBeforeAMark) {
    GlyphAtlas atlas;
    const std::string text = "Supercalifragilistic e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301";
    LayoutRequest request = Request(English(), text, &atlas);
    request.boxWidth = 70;
    const TextLayout layout = Layout(request);
    EXPECT_GE(layout.lines, 4);
    // Twenty letters and six accented ones, with no glyph for the space. A break between an "e"
    // and its mark would keep the two from composing and raise the count.
    EXPECT_EQ(layout.glyphs.size(), 26u);  // every letter drawn, the é composed
    for (const PlacedGlyph& glyph : layout.glyphs)
        EXPECT_LE(glyph.x1, request.boxWidth + 1);
}

TEST(LayoutLinesTest, CjkWrapsBetweenCharactersButNeverStartsALineWithClosingPunctuation) {
    GlyphAtlas atlas;
    const Font* japanese = testing::FontOf(Language::japanese);
    const std::string text = "あいう。えおかきくけ、こ";
    LayoutRequest request = Request(japanese, text, &atlas);
    request.boxWidth = Measure(japanese, "あいう") + 1;  // a plain cut would start with 。
    const TextLayout layout = Layout(request);
    // Twelve characters at no more than three per line need at least four lines.
    EXPECT_GE(layout.lines, 4);
    const auto lines = Lines(layout, LineStep(japanese));
    // Makes sure the grouping found the same lines as the layout, so the loop below checks every
    // one of them.
    EXPECT_EQ(int(lines.size()), layout.lines);
    for (const auto& line : lines) {
        const PlacedGlyph& first = line.front();
        // The fourth character is at byte 9, just where the box runs out, so an earlier character
        // has to move down with it.
        EXPECT_NE(first.textOffset, text.find("。"));
        EXPECT_NE(first.textOffset, text.find("、"));
        EXPECT_LE(line.back().x1, request.boxWidth + 1);
    }
}

TEST(LayoutLinesTest, AlignmentPlacesTheTextInItsBox) {
    struct Case {
        HorizontalAlign horizontal;
        VerticalAlign vertical;
        float xShare;  // of the free width left of the text
        float yShare;  // of the free height above it
    };
    const Case cases[] = {
        {HorizontalAlign::left, VerticalAlign::top, 0, 0},
        {HorizontalAlign::centre, VerticalAlign::top, 0.5f, 0},
        {HorizontalAlign::right, VerticalAlign::top, 1, 0},
        {HorizontalAlign::left, VerticalAlign::middle, 0, 0.5f},
        {HorizontalAlign::centre, VerticalAlign::middle, 0.5f, 0.5f},
        {HorizontalAlign::right, VerticalAlign::bottom, 1, 1},
    };
    GlyphAtlas atlas;
    LayoutRequest request = Request(English(), "Tap to play", &atlas);
    request.boxWidth = 400;
    request.boxHeight = 200;
    // Made before an alignment is set; the first case confirms that this equals left and top.
    const TextLayout reference = Layout(request);
    const float freeWidth = request.boxWidth - reference.width;
    const float freeHeight = request.boxHeight - reference.height;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x share " << c.xShare << ", y share " << c.yShare);
        request.horizontalAlign = c.horizontal;
        request.verticalAlign = c.vertical;
        const TextLayout layout = Layout(request);
        ASSERT_EQ(layout.glyphs.size(), reference.glyphs.size());
        for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
            // Shifts are compared glyph by glyph, which cancels each glyph's own offset. Centred
            // text moves by half of 400 minus its width, right-aligned text by the whole
            // difference.
            EXPECT_NEAR(layout.glyphs[i].x0 - reference.glyphs[i].x0, freeWidth * c.xShare, 1.0f);
            EXPECT_NEAR(layout.glyphs[i].y0 - reference.glyphs[i].y0, freeHeight * c.yShare, 1.0f);
        }
    }
}

TEST(LayoutLinesTest, EachLineIsAlignedOnItsOwnAgainstTheWidestWithoutABox) {
    GlyphAtlas atlas;
    const std::string text = "Gorgeous moves!\nGO";
    LayoutRequest request = Request(English(), text, &atlas);
    request.horizontalAlign = HorizontalAlign::centre;
    const TextLayout layout = Layout(request);
    const float wide = Measure(English(), "Gorgeous moves!");
    const float narrow = Measure(English(), "GO");
    // Without a box the widest line sets the width and becomes the frame for the shorter one.
    EXPECT_FLOAT_EQ(layout.width, wide);
    const float leftOfG = GlyphsAt(layout, 0)[0].x0;
    const float leftOfGo = GlyphsAt(layout, std::uint32_t(text.find("GO")))[0].x0;
    // Both lines begin with the same letter, so its side bearing cancels and the difference is
    // half the free width.
    EXPECT_NEAR(leftOfGo - leftOfG, (wide - narrow) / 2, 1.0f);
}

TEST(LayoutLinesTest, MeasuringWithoutAnAtlasGivesTheSameSizeAndTouchesNoAtlas) {
    GlyphAtlas atlas;
    // Combines a line break, mark-up and characters from another family, so measuring has to take
    // the same path as drawing through all of them.
    const std::string text = "Gorgeous moves!\n<color=lime>Let's GO!</color> 読み込み中";
    LayoutRequest request = Request(English(), text, nullptr);
    request.boxWidth = 180;
    const TextLayout measured = Layout(request);
    request.atlas = &atlas;
    const TextLayout drawn = Layout(request);
    EXPECT_TRUE(measured.glyphs.empty());
    EXPECT_FALSE(drawn.glyphs.empty());
    // Exact equality: a label sized from a measurement must not wrap differently when it is drawn.
    EXPECT_EQ(measured.width, drawn.width);
    EXPECT_EQ(measured.height, drawn.height);
    EXPECT_EQ(measured.lines, drawn.lines);
    // The newline gives two lines, so a third shows that wrapping took place as well.
    EXPECT_GE(measured.lines, 3);
}

TEST(LayoutLinesTest, BadRequestsAreSaidOnceAndLoseNothing) {
    LogCapture log;
    GlyphAtlas atlas;
    LayoutRequest request = Request(English(), "Save me!", &atlas);
    const TextLayout normal = Layout(request);
    // Neither value can be used in arithmetic: a NaN makes width comparisons false, and an
    // infinite spacing would push lines out of reach. The text must come out as in the normal
    // request.
    request.boxWidth = std::nanf("");
    request.lineSpacing = INFINITY;
    const TextLayout odd = Layout(request);
    EXPECT_EQ(odd.glyphs.size(), normal.glyphs.size());
    EXPECT_EQ(odd.width, normal.width);

    request.boxWidth = 0;
    request.lineSpacing = 1;
    request.pixelSize = 100000;
    // An absurd size still has to give the full number of glyphs.
    EXPECT_EQ(Layout(request).glyphs.size(), normal.glyphs.size());
    request.font = nullptr;
    EXPECT_TRUE(Layout(request).glyphs.empty());
    // At most one line per kind of fault, however often it happens.
    const std::size_t said = log.lines().size();
    request.font = English();
    request.boxWidth = -5;
    request.pixelSize = -3;
    Layout(request);
    EXPECT_EQ(log.lines().size(), said);
}

}  // namespace
}  // namespace text
