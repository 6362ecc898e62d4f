// The text scanner every reader of text shares: strict numbers (the whole text, in range, no
// '+', no white space, finite unless asked), and words, trimming and splitting.
#include "platform/engine/TextScan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace scan = engine::scan;

TEST(TextScan, WholeNumbersAreTheWholeTextAndFitTheirType) {
    // An empty value means the text must be refused.
    struct Case {
        std::string_view text;
        std::optional<int> value;
    };
    // The limits of int are read exactly, and 2147483648, one past the largest, is refused instead
    // of wrapping round to a negative number.
    for (const Case& c : {Case{"0", 0},
                          {"-17", -17},
                          {"2147483647", 2147483647},
                          {"-2147483648", std::numeric_limits<int>::min()},
                          {"2147483648", std::nullopt},
                          {"", std::nullopt},
                          {"+1", std::nullopt},
                          {" 1", std::nullopt},
                          {"1 ", std::nullopt},
                          {"12x", std::nullopt},
                          {"1.0", std::nullopt},
                          {"0x10", std::nullopt}}) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(scan::Whole<int>(c.text), c.value);
    }
    // An unsigned type refuses a minus sign; wrapping would turn -1 into the largest value, which
    // the next line reads from its own digits.
    EXPECT_EQ(scan::Whole<std::uint64_t>("-1"), std::nullopt);
    EXPECT_EQ(scan::Whole<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    // Both bounds belong to the range: 100 passes for 0 to 100, while 101 and -1 fit an int but
    // are refused.
    EXPECT_EQ(scan::Whole<int>("100", 0, 100), 100);
    EXPECT_EQ(scan::Whole<int>("101", 0, 100), std::nullopt);
    EXPECT_EQ(scan::Whole<int>("-1", 0, 100), std::nullopt);
}

TEST(TextScan, RealNumbersRefuseInfinityAndNaNUnlessAccepted) {
    EXPECT_EQ(scan::Real<float>("0.25"), 0.25f);
    EXPECT_EQ(scan::Real<float>("-3"), -3.0f);
    EXPECT_EQ(scan::Real<double>("1e3"), 1000.0);
    EXPECT_EQ(scan::Real<double>(".5"), 0.5);
    // 1e39 is a well-formed number but lies past the largest float, about 3.4e38, so it is refused
    // and does not become infinity. The decimal comma, the hexadecimal form and the f suffix are
    // refused too.
    for (std::string_view bad : {"", "nan", "inf", "-inf", "1e39", "+1", " 1", "1,5", "0x1p3", "1.5f"}) {
        SCOPED_TRACE(std::string(bad));
        EXPECT_EQ(scan::Real<float>(bad), std::nullopt);
    }
    EXPECT_EQ(scan::Real<float>("inf", scan::NonFinite::accept), std::numeric_limits<float>::infinity());
    // Number takes whole and real types alike, and is as strict about NaN as Real is by default.
    EXPECT_EQ(scan::Number<long>("12"), 12L);
    EXPECT_EQ(scan::Number<float>("nan"), std::nullopt);
}

TEST(TextScan, WordsTrimAndSplit) {
    // NextWord shortens the view it is given, so successive calls walk along the line. Spaces
    // before a word are skipped, but only one is taken after it.
    std::string_view rest = "  set name  a b ";
    EXPECT_EQ(scan::NextWord(rest), "set");
    EXPECT_EQ(scan::NextWord(rest), "name");
    EXPECT_EQ(rest, " a b ") << "the value keeps what follows the one space after the name";
    std::string_view blank = "   ";
    EXPECT_EQ(scan::NextWord(blank), "");
    EXPECT_EQ(blank, "");

    using Words = std::vector<std::string_view>;
    // A run of separators counts as one, so no empty words appear. The second argument replaces
    // the default set: with only a space in it, the tab stays inside a\tb.
    EXPECT_EQ(scan::Words(" \tlanes 3\r\f"), (Words{"lanes", "3"}));
    EXPECT_EQ(scan::Words("a\tb c", " "), (Words{"a\tb", "c"}));
    EXPECT_EQ(scan::Words("   "), Words{});

    EXPECT_EQ(scan::Trim(" \t x y \r\n"), "x y");
    EXPECT_EQ(scan::Trim(" \t "), "");

    // Split keeps empty fields and gives one more field than there are separators: three
    // semicolons make four fields, and an empty text makes one empty field.
    EXPECT_EQ(scan::Split("", ';'), Words{""});
    EXPECT_EQ(scan::Split("001;;002;", ';'), (Words{"001", "", "002", ""}));
}

}  // namespace
