// The two readers of the server's strings: what is taken, and every way a string is refused.
#include <gtest/gtest.h>

#include "missions/MissionStrings.h"

namespace {

using missions::ReadChallenge;
using missions::ReadMissions;

// Stands for the question whether a letter has a model, which ReadChallenge asks through its third
// argument. A letter arrives as a string, so a character of two bytes fails the size test, and the
// lower-case "a" of "Cat" fails the range test.
bool CapitalsOnly(std::string_view letter) {
    return letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z';
}

TEST(MissionStrings, AMissionIsTakenOnlyWhenEveryNumberCanBeActedOn) {
    // Both limits are exclusive: with 5 and 5, the third and the fifth field may be 0 to 4, so a 4
    // passes further down and a 5 is refused in either place.
    const auto good = ReadMissions("20261225;M3;3;20;1;5", 5, 5);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->kind, 3);
    EXPECT_EQ(good->count, 20);
    EXPECT_EQ(good->rewardKind, 1);
    EXPECT_EQ(good->rewardAmount, 5);
    EXPECT_TRUE(ReadMissions(";;4;1;4;0", 5, 5)) << "the first two fields may be empty";
    // 2147483647 is the largest int and still fits; the refused list holds 2147483648, one more. A
    // reward amount of 0 passes just above, while a count of 0 is refused.
    EXPECT_TRUE(ReadMissions("A;B;0;2147483647;0;2147483647", 5, 5));

    // Nearly every string here breaks one rule in an otherwise good line, so a failure names the
    // rule. A sign, a space or a trailing letter spoils a number, and a closing semicolon makes a
    // seventh field.
    for (const char* bad :
         {"", "null", "A;B;3;20;1", "A;B;3;20;1;5;", "A;B;5;20;1;5", "A;B;3;20;5;5", "A;B;3;0;1;5",
          "A;B;-1;20;1;5", "A;B;3;-20;1;5", "A;B;3;20;1;-5", "A;B;3;+20;1;5", "A;B;3; 20;1;5",
          "A;B;3;20x;1;5", "A;B;;20;1;5", "A;B;3;20;1;", "A;B;3;2147483648;1;5",
          "A;B;3;20;1;99999999999999999999", "A;B;99999999999999999999;20;1;5"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ReadMissions(bad, 5, 5));
    }
}

TEST(MissionStrings, AWordIsTakenOnlyWithModelsForItsLettersAndARangeInOrder) {
    const auto good = ReadChallenge("20261225;C1;CAT;0;500,1000", 5, CapitalsOnly);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->letters, (std::vector<std::string>{"C", "A", "T"}));
    EXPECT_EQ(good->rewardKind, 0);
    EXPECT_EQ(good->rewardLow, 500);
    EXPECT_EQ(good->rewardHigh, 1000);
    const auto equal = ReadChallenge("A;B;CAT;4;5,5", 5, CapitalsOnly);
    ASSERT_TRUE(equal) << "a range of one amount pays that amount";
    EXPECT_EQ(equal->rewardLow, 5);

    // The predicate accepts everything, so this checks the splitting alone: in UTF-8 the word is
    // five bytes, É taking two, yet three letters must come out.
    const auto accents = ReadChallenge("A;B;ÉTÉ;2;1,2", 5, [](std::string_view) { return true; });
    ASSERT_TRUE(accents);
    EXPECT_EQ(accents->letters, (std::vector<std::string>{"É", "T", "É"})) << "letters, not bytes";

    // The range needs exactly two amounts with the lower first: "2,1" is refused although both
    // numbers are good, while "5,5" above is accepted.
    for (const char* bad :
         {"", "null", "A;B;CAT;0", "A;B;CAT;0;1,2;", "A;B;;0;1,2", "A;B;Cat;0;1,2", "A;B;CAT;5;1,2",
          "A;B;CAT;0;1", "A;B;CAT;0;1,2,3", "A;B;CAT;0;2,1", "A;B;CAT;0;,2", "A;B;CAT;0;1,", "A;B;CAT;0;-1,2",
          "A;B;CAT;0;1,99999999999", "A;B;CAT;x;1,2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ReadChallenge(bad, 5, CapitalsOnly));
    }
}

}  // namespace
