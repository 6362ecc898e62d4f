// The segment text format: what good files turn into, and that every mistake names its line
// and reason while the rest of the file still loads.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "world/SegmentFile.h"

using segments::ParseSegments;
using segments::SegmentFile;

namespace {

// Feeds texts to ParseSegments and checks the segments, scenes and errors that come back. This
// good text sets most options away from their defaults in its first segment and leaves them out in
// its second. A table of bad texts then pins the line and reason of the first error, and a mixed
// text shows that a mistake costs only the block it stands in. The last test reuses the good text,
// cut at every length.
const char* kGood = R"(# two segments and a scene
look harbour
segment B01
  length 15
  percentRan 40
  ran B02 B03
  menu no
  walls left
  tunnel yes
  dressing no
  speedMove -0.3
  rows
    T!backScene  _c^    L%25/ccc    # a comment after a row
    T            .      H~/k+c^
    M            g      .
  end
look desert
segment B02
  ground tiles
  rows
    .  o  .
  end
scene 3 harbour bonus
  B01 B02
  B01
end
)";

TEST(SegmentFileTest, ReadsEverySettingAndCell) {
    SegmentFile f = ParseSegments(kGood, "good.seg");
    ASSERT_TRUE(f.errors.empty()) << f.errors[0].Text();
    ASSERT_EQ(f.segments.size(), 2u);
    const auto& a = f.segments[0];
    EXPECT_EQ(a.code, "B01");
    // A 'look' line holds for the segments after it until the next one, so B01 gets harbour and
    // B02 gets desert.
    EXPECT_EQ(a.look, "harbour");
    // Lines count from 1 and comment lines count too: the comment is 1, 'look' is 2, the segment
    // is 3.
    EXPECT_EQ(a.line, 3);
    // The written length has to agree with the rows: 3 * 5 = 15.
    EXPECT_FLOAT_EQ(a.length, 15.0f);
    EXPECT_EQ(a.percentRan, 40);
    EXPECT_EQ(a.ran, (std::vector<std::string>{"B02", "B03"}));
    EXPECT_FALSE(a.menu);
    EXPECT_EQ(a.walls, segments::Walls::left);
    EXPECT_TRUE(a.tunnel);
    EXPECT_FALSE(a.dressing);
    EXPECT_FLOAT_EQ(a.speedMove, -0.3f);
    ASSERT_EQ(a.rows.size(), 3u);

    const auto& train = a.rows[0][0];
    EXPECT_EQ(train.symbol, 'T');
    EXPECT_EQ(train.typeFalling, TypeFalling::backScene);
    // In '_c^' the leading '_' takes the ground away and the pickup stays, floating over the gap.
    const auto& gapCoin = a.rows[0][1];
    EXPECT_FALSE(gapCoin.ground);
    EXPECT_EQ(gapCoin.symbol, 'c');
    EXPECT_TRUE(gapCoin.arc);
    const auto& low = a.rows[0][2];
    EXPECT_EQ(low.percentShow, 25);
    EXPECT_EQ(low.alternative, "ccc");
    // In 'H~/k+c^' the alternative ends at the '+', so it is just 'k'; the arc belongs to the
    // coins laid along the barrier.
    const auto& high = a.rows[1][2];
    EXPECT_TRUE(high.supportSkis);
    EXPECT_EQ(high.alternative, "k");
    EXPECT_TRUE(high.coinsWithBarrier);
    EXPECT_TRUE(high.arc);
    EXPECT_EQ(a.rows[2][1].symbol, 'g');

    const auto& b = f.segments[1];
    EXPECT_EQ(b.look, "desert");
    EXPECT_TRUE(b.tiles);
    // B02 gives no length, menu or walls, so these are the defaults, with the length taken from
    // its one row.
    EXPECT_FLOAT_EQ(b.length, 5.0f);
    EXPECT_TRUE(b.menu);
    EXPECT_EQ(b.walls, segments::Walls::both);

    ASSERT_EQ(f.scenes.size(), 1u);
    EXPECT_EQ(f.scenes[0].index, 3);
    EXPECT_TRUE(f.scenes[0].bonus);
    // The codes of a scene may run over several lines; order and repeats are kept.
    EXPECT_EQ(f.scenes[0].codes, (std::vector<std::string>{"B01", "B02", "B01"}));
}

// One bad text, the line its first error must name, counted from 1, and words that its message
// must contain.
struct BadCase {
    const char* text;
    int line;
    const char* reason;  // part of the message
};

// GoogleTest finds this through the namespace of BadCase, so the two must stay together. Without
// it, a failing case would be shown as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << "line " << c.line << ": " << c.reason;
}

class SegmentFileErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SegmentFileErrors, NameTheLineAndTheReason) {
    const BadCase& c = GetParam();
    SegmentFile f = ParseSegments(c.text, "bad.seg");
    ASSERT_FALSE(f.errors.empty()) << c.text;
    EXPECT_EQ(f.errors[0].line, c.line) << f.errors[0].Text();
    EXPECT_NE(f.errors[0].message.find(c.reason), std::string::npos) << f.errors[0].Text();
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix of the text.
    EXPECT_EQ(f.errors[0].Text().rfind("bad.seg:" + std::to_string(c.line) + ": ", 0), 0u);
    // Nothing of a bad text may get through. That is why the case with an unclosed scene followed
    // by segment B also has a bad cell in B: a good B would be kept.
    EXPECT_TRUE(f.segments.empty()) << c.text;
    EXPECT_TRUE(f.scenes.empty()) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SegmentFileErrors,
    ::testing::Values(
        BadCase{"segment A\n rows\n . . \n end\n", 3, "a row has 3 cells"},
        BadCase{"segment A\n rows\n . Q .\n end\n", 3, "unknown cell 'Q'"},
        BadCase{"segment A\n rows\n . . .\n", 2, "rows not closed with 'end'"},
        BadCase{"segment A\n menu\n", 2, "expected 'menu' and yes or no"},
        BadCase{"segment A\n percentRan 101\n rows\n . . .\n end\n", 2, "0..100"},
        BadCase{"segment A\n percentRan -1\n rows\n . . .\n end\n", 2, "0..100"},
        BadCase{"segment A\n rows\n . c%101 .\n end\n", 3, "percentage 0..100"},
        BadCase{"segment A\n rows\n . c%x .\n end\n", 3, "percentage 0..100"},
        BadCase{"segment A\n length 12\n rows\n . . .\n end\n", 1, "does not match its 1 rows"},
        BadCase{"segment A\n length nan\n rows\n . . .\n end\n", 2, "expected a length"},
        BadCase{"segment A\n speedMove 1e9\n", 2, "between -5 and 5"},
        BadCase{"segment A\n colour red\n", 2, "unknown setting 'colour'"},
        BadCase{"segment A\n", 1, "no 'rows' block"},
        BadCase{"segment A/B\n", 1, "expected 'segment' and a code"},
        BadCase{"segment A\n ran A+\n", 2, "is not a segment code"},
        BadCase{"look moon\n", 1, "one of city, harbour, desert, night, snow, bonus"},
        BadCase{"rows\n", 1, "expected 'segment', 'scene' or 'look'"},
        BadCase{"segment A\n rows\n . _T .\n end\n", 3, "a barrier needs ground"},
        BadCase{"segment A\n rows\n . T^ .\n end\n", 3, "for pickups only"},
        BadCase{"segment A\n rows\n . c~ .\n end\n", 3, "for barriers only"},
        BadCase{"segment A\n rows\n . c^* .\n end\n", 3, "not both"},
        BadCase{"segment A\n rows\n . T!sideways .\n end\n", 3, "front, back, backScene or policeCatch"},
        BadCase{"segment A\n rows\n . L/ .\n end\n", 3, "expected an alternative"},
        BadCase{"segment A\n rows\n . L/Tc .\n end\n", 3, "one barrier, or pickups only"},
        BadCase{"segment A\n rows\n . c/k .\n end\n", 3, "coins take no alternative"},
        BadCase{"segment A\n rows\n . k+c .\n end\n", 3, "lays coins along a barrier"},
        BadCase{"segment A\n rows\n . L+k .\n end\n", 3, "expected c, c^ or c*"},
        BadCase{"segment A\n rows\n . .^ .\n end\n", 3, "modifiers but no barrier or pickup"},
        BadCase{"segment A\n end\n", 2, "'end' without 'rows'"},
        BadCase{"scene 0 city\n A\nend\n", 1, "normal or bonus"},
        BadCase{"scene 100 city normal\n A\nend\n", 1, "0..99"},
        BadCase{"scene 0 city normal\n A B\n", 1, "not closed with 'end'"},
        BadCase{"scene 0 city normal\nend\n", 1, "no codes"},
        BadCase{"scene 0 city normal\n A\nsegment B\n rows\n . Q .\n end\n", 1, "not closed with 'end'"},
        BadCase{"scene 0 city normal\n A $B\nend\n", 2, "'$B' is not a segment code"}));

TEST(SegmentFileTest, AMistakeRejectsOnlyItsOwnBlock) {
    const char* text =
        "segment A\n rows\n . . .\n end\n"
        "segment B\n rows\n . Z .\n . . .\n end\n"  // bad cell: B is lost
        "segment C\n rows\n . c .\n end\n"
        "scene 0 city normal\n A ??\nend\n"  // bad code: the scene is lost
        "scene 1 city normal\n A C\nend\n";
    SegmentFile f = ParseSegments(text, "mixed.seg");
    // Exactly two: the rest of a rejected block, such as the good row and the 'end' after the bad
    // cell, must not raise errors of its own.
    ASSERT_EQ(f.errors.size(), 2u);
    EXPECT_EQ(f.errors[0].line, 7);
    EXPECT_EQ(f.errors[1].line, 15);
    ASSERT_EQ(f.segments.size(), 2u);
    EXPECT_EQ(f.segments[0].code, "A");
    EXPECT_EQ(f.segments[1].code, "C");
    ASSERT_EQ(f.scenes.size(), 1u);
    EXPECT_EQ(f.scenes[0].index, 1);
}

TEST(SegmentFileTest, MessagesShowNoControlBytes) {
    std::string text = "segment A\n rows\n . \x01\x7f .\n end\n";
    SegmentFile f = ParseSegments(text, "bin.seg");
    ASSERT_EQ(f.errors.size(), 1u);
    // This range is printable ASCII. A byte above 0x7f fails it whether char is signed or not, as
    // it is either negative or too large.
    for (char c : f.errors[0].message)
        EXPECT_TRUE(c >= 0x20 && c < 0x7f);
}

// Every cut of a good file reads to the end without a crash, and whatever it accepts is whole.
TEST(SegmentFileTest, EveryPrefixOfAGoodFileIsReadSafely) {
    const std::string text = kGood;
    // Runs from the empty text up to and including the whole one.
    for (std::size_t n = 0; n <= text.size(); ++n) {
        SegmentFile f = ParseSegments(std::string_view(text).substr(0, n), "cut.seg");
        for (const auto& s : f.segments) {
            // Errors are not checked, since many cuts fall inside a block. What matters is that a
            // block cut short is dropped and not returned with part of its rows.
            EXPECT_FALSE(s.rows.empty());
            EXPECT_FLOAT_EQ(s.length, float(s.rows.size()) * segments::kRowLength);
        }
        for (const auto& s : f.scenes)
            EXPECT_FALSE(s.codes.empty());
    }
}

}  // namespace
