// The merge of two copies of the progress changed apart, as a table of cases, and the text the
// game and the server exchange.
#include <gtest/gtest.h>

#include <functional>

#include "progress/ProgressRecord.h"

namespace progress {
namespace {

using Change = std::function<void(Record&)>;

// Moves a few fields away from Fresh(), so that the base shared by the merge cases has coins to
// spend and a second unlock. A null change returns that base as it is, which is how a table row
// says that a side did nothing.
Record With(Change change) {
    Record r = Fresh();
    r.coin = 1000;
    r.key = 4;
    r.levelMagnet = 2;
    r.heroUnlock = {"001", "003"};
    if (change) change(r);
    return r;
}

// Each row applies mine and theirs separately to the same base of 1000 coins and 4 keys, and want
// to a third copy, so a row names only the fields that differ. Stocks add both sides' differences
// to the base: 1000 + 500 + 300 gives 1800, 1000 + 200 - 900 gives 300, and keys 4 - 3 + 2 give 3.
// The sum is then held in range: 1000 - 800 - 900 is -700 and ends as 0.
TEST(ProgressMerge, EachFieldMergesByItsRule) {
    struct Case {
        const char* what;
        Change mine, theirs, want;
    };
    const std::vector<Case> cases = {
        {"nothing changed", nullptr, nullptr, nullptr},
        {"one side earned coins", [](Record& r) { r.coin = 1500; }, nullptr,
         [](Record& r) { r.coin = 1500; }},
        {"both earned: each side's gain counts", [](Record& r) { r.coin = 1500; },
         [](Record& r) { r.coin = 1300; }, [](Record& r) { r.coin = 1800; }},
        {"one earned, one spent", [](Record& r) { r.coin = 1200; }, [](Record& r) { r.coin = 100; },
         [](Record& r) { r.coin = 300; }},
        {"both spent more than there was: never below zero", [](Record& r) { r.coin = 200; },
         [](Record& r) { r.coin = 100; }, [](Record& r) { r.coin = 0; }},
        {"keys used on one side, found on the other", [](Record& r) { r.key = 1; },
         [](Record& r) { r.key = 6; }, [](Record& r) { r.key = 3; }},
        {"a stock never passes its cap", [](Record& r) { r.coin = kMaxStock; },
         [](Record& r) { r.coin = kMaxStock; }, [](Record& r) { r.coin = kMaxStock; }},
        {"upgrades take the higher level", [](Record& r) { r.levelMagnet = 5; },
         [](Record& r) { r.levelMagnet = 3; }, [](Record& r) { r.levelMagnet = 5; }},
        {"the best score takes the higher", [](Record& r) { r.bestScore = 900; },
         [](Record& r) { r.bestScore = 4000; }, [](Record& r) { r.bestScore = 4000; }},
        {"unlocks are the union, mine first", [](Record& r) { r.heroUnlock.push_back("005"); },
         [](Record& r) {
             // Their additions overlap mine only in 005. The merge keeps my 001, 003, 005 and
             // appends just 002, so the shared unlock appears once, in my position.
             r.heroUnlock.push_back("002");
             r.heroUnlock.push_back("005");
         },
         [](Record& r) {
             r.heroUnlock = {"001", "003", "005", "002"};
         }},
        {"a setting only they changed is theirs", nullptr, [](Record& r) { r.volumeBG = 0; },
         [](Record& r) { r.volumeBG = 0; }},
        {"a setting only I changed is mine", [](Record& r) { r.sensitivity = 90; }, nullptr,
         [](Record& r) { r.sensitivity = 90; }},
        {"a setting both changed is mine, the later in version order", [](Record& r) { r.language = "DE"; },
         [](Record& r) { r.language = "JA"; }, [](Record& r) { r.language = "DE"; }},
        {"the character they chose comes with its unlock", nullptr,
         [](Record& r) {
             r.heroUnlock.push_back("004");
             r.heroUse = "004";
         },
         [](Record& r) {
             r.heroUnlock.push_back("004");
             r.heroUse = "004";
         }},
    };
    const Record base = With(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The base has to be the state both copies started from: without it a gain could not be
        // told from a spend, nor a changed setting from an untouched one.
        const Record merged = Merge(base, With(c.mine), With(c.theirs));
        // Comparing the text forms also catches a change in a field the row does not mention, and
        // a failure prints both records readably.
        EXPECT_EQ(ToText(merged), ToText(With(c.want)));
        // The order of the two sides changes only what "mine first" decides.
        EXPECT_EQ(Merge(base, With(c.theirs), With(c.mine)).coin, merged.coin);
    }
}

TEST(ProgressMerge, AFreshDeviceTakesTheRecoveredCopyWholeAndAddsWhatItEarnedItself) {
    Record theirs = With([](Record& r) {
        r.skis = 11;
        r.headStart = 0;
        r.language = "VI";
    });
    // With base and mine equal, all differences belong to theirs, so the result must equal it in
    // full.
    EXPECT_EQ(Merge(Fresh(), Fresh(), theirs), theirs);
    Record played = Fresh();
    played.coin = 250;  // a run on the new device before the code was entered
    played.skis = 4;    // and a board used
    const Record merged = Merge(Fresh(), played, theirs);
    EXPECT_EQ(merged.coin, 1250);
    // One board used out of a fresh 5 takes their 11 down to 10, by the same sum that makes the
    // coins 0 + 250 + 1000.
    EXPECT_EQ(merged.skis, 10);
    EXPECT_EQ(merged.headStart, 0);
}

TEST(ProgressText, ReadsBackWhatItWroteAndRefusesWhatItCannotTrust) {
    Record r = With([](Record& x) {
        x.skisUnlock = {"001", "007"};
        x.reducedEffect = 2;
    });
    EXPECT_EQ(Parse(ToText(r)), r);
    std::string error;
    EXPECT_FALSE(Parse("coin=1\n", &error));
    EXPECT_EQ(error, "key: missing");
    // The text already holds a coin line, so the appended one is a repeat; the whole text is
    // refused rather than either value winning.
    EXPECT_FALSE(Parse(ToText(r) + "coin=1\n", &error));
    EXPECT_EQ(error, "coin: given twice");
    // A character in use that the unlocks lack is added to them, never dropped.
    std::string text = ToText(Fresh());
    // Both strings are 11 characters long, so only the value changes. Were the line absent, find
    // would give npos and replace would throw.
    text.replace(text.find("heroUse=001"), 11, "heroUse=009");
    EXPECT_EQ(Parse(text)->heroUnlock, (std::vector<std::string>{"001", "009"}));
}

TEST(RecoveryCode, TypedCodesReadAsTheirPlainForm) {
    EXPECT_EQ(NormalizeCode("k7qm-2xh9-vt4b-np8r-d3cw"), "K7QM2XH9VT4BNP8RD3CW");
    EXPECT_EQ(NormalizeCode("O1IL 2XH9 VT4B NP8R D3CW"),
              "0111"
              "2XH9VT4BNP8RD3CW");
    EXPECT_FALSE(NormalizeCode("K7QM-2XH9-VT4B-NP8R"));        // too short
    EXPECT_FALSE(NormalizeCode("K7QM-2XH9-VT4B-NP8R-D3CWU"));  // U is not in the alphabet
    EXPECT_EQ(GroupedCode("K7QM2XH9VT4BNP8RD3CW"), "K7QM-2XH9-VT4B-NP8R-D3CW");
}

}  // namespace
}  // namespace progress
