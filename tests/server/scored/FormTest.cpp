// The form decoder and the text rules: what a field holds after it reaches the server.
#include <gtest/gtest.h>

#include "scored/Form.h"

namespace scored {
namespace {

// The empty pieces in "&&" and the nameless "=x" don't make the parse fail.
TEST(Form, DecodesPairsAndTheLastRepeatWins) {
    std::string why;
    const auto f =
        Form::Parse("table=useKestrovan&name=Ann+Lee%21&&=x&flag&name=%E2%82%AC&bad=%G1%4", 32, &why);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Get("table"), "useKestrovan");
    // The second name decodes to the three bytes of the euro sign and replaces "Ann Lee!" from the
    // first.
    EXPECT_EQ(f->Get("name"), "\xE2\x82\xAC");
    EXPECT_TRUE(f->Has("flag"));
    // Get gives "" both for a field with no value and for a missing one, so only Has can tell them
    // apart.
    EXPECT_EQ(f->Get("flag"), "");
    EXPECT_EQ(f->Get("bad"), "%G1%4") << "a broken escape stays as it was sent";
    EXPECT_EQ(f->Get("missing"), "");
    EXPECT_FALSE(Form::Parse("a=1&b=2&c=3", 2, &why));
    EXPECT_EQ(why, "more than 2 form fields");
}

TEST(Form, IntegersAreWholeDecimalsInSixtyFourBits) {
    const std::vector<std::pair<const char*, std::optional<std::int64_t>>> cases = {
        {"0", 0},
        {"-0", 0},
        {"+12", 12},
        {"-12", -12},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"007", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 1", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, want] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseDecimal(text), want);
    }
}

TEST(Form, CleanTextKeepsLinesWholeAndCutsByCharacters) {
    // Each row is input, limit, result. Lists use ';' between fields and a newline between rows,
    // so neither may survive in a name. The limit counts characters: two of them keep "ét", which
    // is three bytes. In the last row the cut to 3 leaves "ab ", so the end has to be trimmed
    // after the cut as well.
    const std::vector<std::tuple<std::string, std::size_t, std::string>> cases = {
        {"  Ann ", 32, "Ann"},
        {"a;b\nc\td\x7F", 32, "abcd"},
        {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},
        {"\xF0\x9F\x8F\x83runner", 3, "\xF0\x9F\x8F\x83ru"},
        {"ok\xFF\xC3", 32, "ok"},    // not UTF-8: printable ASCII only
        {"\xED\xA0\x80x", 32, "x"},  // an encoded surrogate is not UTF-8
        {"\xE0\x80\xAF", 32, ""},    // nor an overlong form
        {"ab  ;  ", 3, "ab"},
    };
    for (const auto& [in, max, want] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(CleanText(in, max), want);
    }
}

}  // namespace
}  // namespace scored
