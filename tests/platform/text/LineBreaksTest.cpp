// Break opportunities per script, and what they do to a wrapped layout: Latin and Arabic break
// at spaces, Chinese and Japanese between characters with their line-start and line-end rules,
// Korean between words only, and no language breaks inside a word.
#include <gtest/gtest.h>

#include <string>

#include "TextTestSupport.h"
#include "platform/text/LineBreaks.h"

namespace text {
namespace {

struct Case {
    const char* script;
    const char* language;
    // The text with '|' wherever a line may start; no other place may be a break.
    std::u32string marked;
};

TEST(LineBreaksTest, EachScriptBreaksWhereItsTypesettingAllows) {
    const Case cases[] = {
        {"Latin", "en", U"Tap |to |play"},
        {"Latin hyphen", "en", U"two-|player |race"},
        {"Latin numbers", "en", U"Top |1,000 |x2"},
        {"no-break space", "fr", U"100\u00A0m |à |courir"},
        {"French space before ?", "fr", U"Prêt ? |Oui !"},
        {"German compound", "de", U"Bestenlistenübersicht |öffnen"},
        {"Russian", "ru", U"Нажмите, |чтобы |играть"},
        {"Arabic", "ar", U"انقر |للعب |الآن"},
        {"Vietnamese marks", "vi", U"Cha\u0323m |đê\u0309 |chơi"},
        {"Japanese", "ja", U"あ|い|う。|え、|お"},
        {"Japanese small kana", "ja", U"ちょっ|と|ジャ|ン|プ"},
        {"Japanese long mark", "ja", U"ゲー|ム|ス|ター|ト"},
        {"Japanese brackets", "ja", U"あ|「い|い」|う"},
        {"Chinese", "zh", U"点|击|开|始，|跑|吧！"},
        {"Chinese with Latin", "zh", U"获|得 |VIP！|跑"},
        {"Korean", "ko", U"탭하여 |게임을 |시작하세요!"},
        {"Korean brackets", "ko", U"「최고 |기록」 |갱신"},
    };
    for (const Case& c : cases) {
        std::u32string plain;
        std::vector<std::uint8_t> expected;
        bool marked = false;
        for (char32_t ch : c.marked) {
            if (ch == U'|') {
                marked = true;
                continue;
            }
            plain.push_back(ch);
            expected.push_back(marked ? 1 : 0);
            marked = false;
        }
        std::vector<std::uint8_t> found;
        FindLineBreaks(reinterpret_cast<const std::uint32_t*>(plain.data()), plain.size(), c.language, found);
        ASSERT_EQ(found.size(), plain.size()) << c.script;
        std::u32string got;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            if (found[i]) got.push_back(U'|');
            got.push_back(plain[i]);
        }
        EXPECT_EQ(found, expected) << c.script;
        EXPECT_TRUE(got == c.marked) << c.script;
    }
}

TEST(LineBreaksTest, ShortAndEmptyTextsHaveNoBreaks) {
    std::vector<std::uint8_t> found{1, 1, 1};
    FindLineBreaks(nullptr, 0, "en", found);
    EXPECT_TRUE(found.empty());
    const std::uint32_t one[] = {U'あ'};
    FindLineBreaks(one, 1, "", found);
    EXPECT_EQ(found, std::vector<std::uint8_t>{0});
}

// The widest unbreakable piece is what a label measures to decide whether to draw smaller: a
// whole word in German or Korean, one character (with its punctuation) in Japanese.
TEST(LineBreaksTest, WidestWordIsAWordOrOneIdeograph) {
    using testing::FontOf;
    using testing::Request;
    struct Word {
        Language language;
        const char* text;
        const char* widest;
    };
    const Word words[] = {
        {Language::german, "Die Bestenlistenübersicht öffnen", "Bestenlistenübersicht"},
        {Language::korean, "탭하여 게임을 시작하세요", "시작하세요"},
        {Language::japanese, "タップしてスタート。", "ト。"},
        {Language::arabic, "انقر للعب الآن", "للعب"},
    };
    for (const Word& w : words) {
        const Font* font = FontOf(w.language);
        const TextLayout whole = Layout(Request(font, w.text, nullptr));
        const float widest = Layout(Request(font, w.widest, nullptr)).width;
        EXPECT_NEAR(whole.widestWord, widest, 2.0f) << w.text;
        EXPECT_LT(whole.widestWord, whole.width) << w.text;
    }
}

// Korean wraps at its spaces: every line starts with the first syllable of a word.
TEST(LineBreaksTest, KoreanWrapsBetweenWordsNotSyllables) {
    const Font* korean = testing::FontOf(Language::korean);
    const std::string text = "최고 기록을 갱신하고 친구에게 자랑하세요";
    GlyphAtlas atlas;
    LayoutRequest request = testing::Request(korean, text, &atlas);
    request.boxWidth = Layout(testing::Request(korean, "최고 기록을 갱", nullptr)).width;
    const TextLayout layout = Layout(request);
    EXPECT_GE(layout.lines, 3);
    // The glyphs come line by line; a line starts where a glyph sits a good part of a line lower.
    float lineCentre = -1e9f;
    for (const PlacedGlyph& glyph : layout.glyphs) {
        const float centre = (glyph.y0 + glyph.y1) / 2;
        if (centre > lineCentre + 16) {
            const std::uint32_t at = glyph.textOffset;
            EXPECT_TRUE(at == 0 || text[at - 1] == ' ') << "a line starts inside a word at byte " << at;
            lineCentre = centre;
        }
        EXPECT_LE(glyph.x1, request.boxWidth + 1);
    }
}

}  // namespace
}  // namespace text
