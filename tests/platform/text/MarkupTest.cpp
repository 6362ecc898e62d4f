// Colour mark-up: nested tags colour the characters between them; anything that is not a
// properly closed colour tag stays in the text as it was typed.
#include "platform/text/Markup.h"

#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace text {
namespace {

constexpr Rgba kWhite{255, 255, 255, 255};

// One letter a colour in the expectations: W base, G green, O orange, L lime, R #ff0000.
Rgba ColorOf(char code) {
    switch (code) {
        case 'G':
            return {0x00, 0x80, 0x00, 0xFF};
        case 'O':
            return {0xFF, 0xA5, 0x00, 0xFF};
        case 'L':
            return {0x00, 0xFF, 0x00, 0xFF};
        case 'R':
            return {0xFF, 0x00, 0x00, 0xFF};
        default:
            return kWhite;
    }
}

std::string Visible(const StyledText& styled) {
    std::string out;
    for (std::uint32_t c : styled.codepoints)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

TEST(MarkupTest, ColourTagsApplyAndEverythingElseStaysText) {
    struct Case {
        const char* markup;
        const char* visible;
        const char* colors = nullptr;  // one letter a visible character; none: all base
    };
    const Case cases[] = {
        {"<color=green>ab</color>c", "abc", "GGW"},
        {"<color=orange>KEYS</color>.", "KEYS.", "OOOOW"},
        {"a<color=#ff0000>b<color=lime>c</color>d</color>e", "abcde", "WRLRW"},
        {"<color=#FF0000ff>x</color>", "x", "R"},
        {"<color=green></color>", "", ""},
        // unknown tags and colours are drawn as typed
        {"<b>x</b>", "<b>x</b>"},
        {"<color=purple>x</color>", "<color=purple>x</color>"},
        {"<color=#12345>x", "<color=#12345>x"},
        {"<color=#gg0000>x", "<color=#gg0000>x"},
        {"<color=green", "<color=green"},
        // an opening tag never closed, and a closing tag with nothing open
        {"<color=green>open", "<color=green>open"},
        {"a</color>b", "a</color>b"},
        {"<color=green>a<color=lime>b</color>", "<color=green>ab", "WWWWWWWWWWWWWWL"},
        {"x < y > z", "x < y > z"},
    };
    StyledText styled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        ParseMarkup(c.markup, kWhite, styled);
        EXPECT_EQ(Visible(styled), c.visible);
        const std::string colors = c.colors ? c.colors : std::string(styled.Size(), 'W');
        ASSERT_EQ(styled.colors.size(), colors.size());
        for (std::size_t i = 0; i < styled.colors.size(); ++i) {
            EXPECT_EQ(styled.colors[i], ColorOf(colors[i])) << "character " << i;
        }
    }
}

TEST(MarkupTest, TagAlphaIsScaledByTheLabelAlpha) {
    StyledText styled;
    ParseMarkup("a<color=#10203080>b</color>", Rgba{200, 200, 200, 128}, styled);
    ASSERT_EQ(styled.Size(), 2u);
    EXPECT_EQ(styled.colors[0], (Rgba{200, 200, 200, 128}));
    EXPECT_EQ(styled.colors[1], (Rgba{0x10, 0x20, 0x30, 64}));
}

TEST(MarkupTest, CharactersKeepTheirSourceOffsetsAndBadBytesBecomeReplacements) {
    StyledText styled;
    ParseMarkup(
        "<color=lime>é</color>\xff"
        "a\xe2\x82",
        kWhite, styled);
    const std::vector<std::uint32_t> codepoints = {0xE9, 0xFFFD, 'a', 0xFFFD, 0xFFFD};
    const std::vector<std::uint32_t> offsets = {12, 22, 23, 24, 25};
    EXPECT_EQ(styled.codepoints, codepoints);
    EXPECT_EQ(styled.sourceOffsets, offsets);
}

TEST(MarkupTest, TagsAreNotDrawnAndUnknownTagsAreDrawnAsText) {
    GlyphAtlas atlas;
    const Font* font = testing::FontOf(Language::english);
    const TextLayout tagged = Layout(testing::Request(font, "<color=green>ab</color>", &atlas));
    const TextLayout unknown = Layout(testing::Request(font, "<b>ab</b>", &atlas));
    ASSERT_EQ(tagged.glyphs.size(), 2u);
    EXPECT_EQ(tagged.glyphs[0].color, ColorOf('G'));
    EXPECT_EQ(tagged.glyphs[0].textOffset, 13u);
    ASSERT_EQ(unknown.glyphs.size(), 9u);
    for (const PlacedGlyph& glyph : unknown.glyphs)
        EXPECT_NE(glyph.glyphId, 0u);
}

}  // namespace
}  // namespace text
