// Local date-times: seconds and back, weekdays, differences, and the --now text.
#include "platform/device/DateTime.h"

#include <gtest/gtest.h>

namespace {

using device::DateTime;

// Converts date-times between text, fields and seconds since 1970 and compares each form with
// known values. Table-driven tests cover the dates that must round-trip and the texts that must be
// refused; the rest cover differences, overflowing fields and leap years. At reports a parse
// failure with its reason and then carries on with a default DateTime, so the test goes on to its
// remaining checks instead of stopping.
DateTime At(const char* text) {
    std::string error;
    const auto parsed = DateTime::Parse(text, &error);
    EXPECT_TRUE(parsed.has_value()) << error;
    return parsed.value_or(DateTime{});
}

struct CalendarCase {
    const char* text;
    // 64 bits are needed: year 9999 is about 253 billion seconds, far beyond a 32-bit integer.
    std::int64_t seconds;
    int dayOfWeek;
};

// Named in test output by its text rather than its bytes.
void PrintTo(const CalendarCase& c, std::ostream* out) {
    *out << c.text;
}

class CalendarTest : public testing::TestWithParam<CalendarCase> {};

// Both directions are checked against the table, not just against each other, so two errors that
// cancel out would still show.
TEST_P(CalendarTest, SecondsAndWeekdayRoundTrip) {
    const DateTime parsed = At(GetParam().text);
    EXPECT_EQ(parsed.ToSeconds(), GetParam().seconds);
    EXPECT_EQ(parsed.dayOfWeek, GetParam().dayOfWeek);
    const DateTime back = DateTime::FromSeconds(GetParam().seconds);
    EXPECT_EQ(back, parsed);
    EXPECT_EQ(back.ToString(), GetParam().text);
}

// The cases sit where calendar arithmetic tends to slip. Second -1 needs rounding down, not
// towards zero, to land on the last second of the day before, a Wednesday (3). For 2000-01-01,
// 946684800 / 86400 is 10957 days, which is 2 over whole weeks; from Thursday (4) that gives
// Saturday (6). 2100-03-01 follows February 28, since 2100 has no leap day.
INSTANTIATE_TEST_SUITE_P(Cases, CalendarTest,
                         testing::Values(CalendarCase{"1970-01-01T00:00:00", 0, 4},
                                         CalendarCase{"1969-12-31T23:59:59", -1, 3},
                                         CalendarCase{"2000-01-01T00:00:00", 946684800, 6},
                                         CalendarCase{"2000-02-29T12:00:00", 951825600, 2},
                                         CalendarCase{"2024-02-29T23:59:59", 1709251199, 4},
                                         CalendarCase{"2026-03-05T14:30:00", 1772721000, 4},
                                         CalendarCase{"2100-03-01T00:00:00", 4107542400, 1},
                                         CalendarCase{"0001-01-01T00:00:00", -62135596800, 1},
                                         CalendarCase{"9999-12-31T23:59:59", 253402300799, 5}));

// The result is the second argument minus the first, so swapping them flips the sign. February 28
// to March 1, 2024 is two days because of the leap day between them.
TEST(DateTime, DifferencesAreSignedSeconds) {
    EXPECT_EQ(DateTime::SecondsBetween(At("2026-03-05T14:30:00"), At("2026-03-05T14:31:05")), 65);
    EXPECT_EQ(DateTime::SecondsBetween(At("2026-03-05T14:31:05"), At("2026-03-05T14:30:00")), -65);
    EXPECT_EQ(DateTime::SecondsBetween(At("2024-02-28T00:00:00"), At("2024-03-01T00:00:00")), 2 * 86400);
    EXPECT_EQ(DateTime::SecondsBetween(At("2026-12-31T23:59:59"), At("2027-01-01T00:00:00")), 1);
}

// Fields can be set freely, and ToSeconds has to carry the excess: month 13 of 2026 is January
// 2027, and its day 32 is February 1. Day 0 is the day before the first, here February 28.
TEST(DateTime, FieldsOutOfRangeRollOverLikeACalendar) {
    DateTime date = At("2026-12-31T23:00:00");
    date.month = 13;
    date.day = 32;
    EXPECT_EQ(DateTime::FromSeconds(date.ToSeconds()).ToString(), "2027-02-01T23:00:00");
    date = At("2026-03-01T00:00:00");
    date.day = 0;
    EXPECT_EQ(DateTime::FromSeconds(date.ToSeconds()).ToString(), "2026-02-28T00:00:00");
}

class BadDateTimeTest : public testing::TestWithParam<const char*> {};

TEST_P(BadDateTimeTest, IsRefusedWithAReason) {
    std::string error;
    EXPECT_EQ(DateTime::Parse(GetParam(), &error), std::nullopt);
    // The message must quote the refused text. An empty text is found in any string, so for that
    // case only the length check below shows that a reason was given.
    EXPECT_NE(error.find(GetParam()), std::string::npos) << error;
    // 20 characters beyond the quoted text leave room for an actual reason, not just an echo of
    // the input.
    EXPECT_GT(error.size(), std::string(GetParam()).size() + 20) << error;
    EXPECT_EQ(DateTime::Parse(GetParam()), std::nullopt);  // no error text asked for
}

// The first rows break the fixed layout: missing parts, wrong separators, single digits, a
// trailing Z, letters or signs in place of digits. Most of the others fit the layout but name a
// date or time that does not exist. Year 0000 is refused while 0001 is the earliest date in the
// round-trip table, and 2100-02-29 fails although 2100 divides by 4.
INSTANTIATE_TEST_SUITE_P(Cases, BadDateTimeTest,
                         testing::Values("", "2026-03-05", "2026-03-05 14:30:00", "2026-03-05T14:30",
                                         "2026-3-5T1:2:3", "2026-03-05T14:30:00Z", "2026-03-05t14:30:00",
                                         "abcd-ef-ghTij:kl:mn", "+026-03-05T14:30:00", "2026-03-05T14:30:0x",
                                         "0000-01-01T00:00:00", "2026-00-10T00:00:00", "2026-13-01T00:00:00",
                                         "2026-02-29T00:00:00", "2100-02-29T00:00:00", "2026-04-31T00:00:00",
                                         "2026-03-00T00:00:00", "2026-03-05T24:00:00", "2026-03-05T12:60:00",
                                         "2026-03-05T12:00:60", "2026-03-05T-1:30:00"));

// 2000 and 2100 are both century years, but only 2000 divides by 400 and so keeps its leap day.
TEST(DateTime, LeapYearsFollowTheGregorianRule) {
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(2100));
    EXPECT_FALSE(DateTime::IsLeapYear(2026));
    EXPECT_TRUE(At("2000-02-29T00:00:00").IsValid());
}

}  // namespace
