// The whole game, headless, through its console: a fresh install, later starts, tampering and
// another device's record, and the console's own answers.
#include <gtest/gtest.h>

#include "ConsoleSession.h"

namespace {
// The order of these commands is the order of the expected answers in the first test. A command
// added or moved here needs its answer added or moved there: "get totalSkis" is the fifth command
// and its "5" the fifth answer.
const std::vector<std::string> kFreshRecord = {"wait 5",
                                               "get totalUseGame",
                                               "get totalCoin",
                                               "get totalKey",
                                               "get totalSkis",
                                               "get totalHeadStart",
                                               "get totalScoreBooster",
                                               "get totalScore",
                                               "get codeHeroUse",
                                               "get listSkisUnlock",
                                               "get gameGuide",
                                               "get volumeBackground",
                                               "get valueSensitivity",
                                               "get countryEnemy",
                                               "get curvedWorld",
                                               "get coinMaxInvite",
                                               "get newMissions",
                                               "get newChallenge",
                                               "quit"};
}  // namespace

TEST(StartUp, AFreshInstallStartsFromTheDefaultsOnANewDay) {
    TempDataDir data;
    ConsoleRun run = RunConsole({"--data", data.str(), "--now", "2026-03-05T10:00:00"}, kFreshRecord);
    ASSERT_EQ(run.exitCode, 0);
    // The whole vector is compared, so a missing or extra answer fails as well as a wrong value.
    EXPECT_EQ(run.answers,
              (std::vector<std::string>{"ok", "1", "0", "0", "5", "3", "0", "100", "001", "001", "YES", "1",
                                        "60", "1", "1", "5000", "true", "true", "ok"}));
    // The reward clocks were started and the day was stored.
    ConsoleRun store =
        RunConsole({"--data", data.str(), "--now", "2026-03-05T12:00:00"},
                   {"store get GetSkisYear", "store get GetKeyDay", "store get SaveOldDay", "quit"});
    EXPECT_EQ(store.answers[0], "2026");
    EXPECT_EQ(store.answers[1], "5");
    // The stored day is day;month;year without leading zeros, so 5 March 2026 reads "5;3;2026".
    EXPECT_EQ(store.answers[2], "5;3;2026");
}

TEST(StartUp, ASecondStartOnTheSameDayIsNotANewDayAndTheCounterStopsAt1000) {
    TempDataDir data;
    RunConsole({"--data", data.str(), "--now", "2026-03-05T10:00:00"}, {"wait 5", "quit"});
    // Later on the same date: the start counter goes from 1 to 2 while the missions are not
    // renewed. The stored counter is then set to 999 directly, after this run has already counted
    // itself, so that the next start works from 999.
    ConsoleRun second = RunConsole(
        {"--data", data.str(), "--now", "2026-03-05T18:30:00"},
        {"wait 5", "get totalUseGame", "get newMissions", "store setint SaveTotalUseGame 999", "quit"});
    EXPECT_EQ(second.answers[1], "2");
    EXPECT_EQ(second.answers[2], "false");
    ConsoleRun late = RunConsole({"--data", data.str(), "--now", "2026-03-06T09:00:00"},
                                 {"wait 5", "get totalUseGame", "get newMissions", "quit"});
    // 999 plus this start makes 1000, the highest value the counter takes.
    EXPECT_EQ(late.answers[1], "1000");
    EXPECT_EQ(late.answers[2], "true");  // the next day
    // One more start would make 1001 without the cap. No date is given because only the counter is
    // checked here.
    ConsoleRun capped = RunConsole({"--data", data.str()}, {"wait 5", "get totalUseGame", "quit"});
    EXPECT_EQ(capped.answers[1], "1000");
}

TEST(StartUp, AHandEditedEntryReadsAsItsDefault) {
    TempDataDir data;
    // The coins are saved through the game's own SaveCoin, which gives the later runs a valid
    // entry to compare with. The device id is the same in all three runs, so a changed device
    // cannot explain the result.
    ConsoleRun first = RunConsole({"--data", data.str(), "--device-id", "kestrel-device-1"},
                                  {"wait 5", "set totalCoin 750", "call SaveCoin", "quit"});
    ASSERT_EQ(first.answers[2], "ok");
    // This run first proves that the saved 750 loads, and only then overwrites the entry with a
    // bare number through the store, going around SaveCoin.
    ConsoleRun kept = RunConsole({"--data", data.str(), "--device-id", "kestrel-device-1"},
                                 {"wait 5", "get totalCoin", "store set SaveCoin 99999", "quit"});
    EXPECT_EQ(kept.answers[1], "750");
    ConsoleRun edited = RunConsole({"--data", data.str(), "--device-id", "kestrel-device-1"},
                                   {"wait 5", "get totalCoin", "quit"});
    // The edited entry gives neither the 99999 written into it nor the earlier 750, but the
    // default of 0.
    EXPECT_EQ(edited.answers[1], "0");
}

TEST(StartUp, ARecordFromAnotherDeviceReadsAsDefaults) {
    TempDataDir data;
    // Both values differ from their defaults, 1234 against 0 coins and 40 against 5 skis, so a
    // fallback to defaults shows in each of them.
    RunConsole(
        {"--data", data.str(), "--device-id", "alpha-device"},
        {"wait 5", "set totalCoin 1234", "call SaveCoin", "set totalSkis 40", "call SaveSkis", "quit"});
    ConsoleRun other = RunConsole({"--data", data.str(), "--device-id", "omega-device"},
                                  {"wait 5", "get totalCoin", "get totalSkis", "quit"});
    EXPECT_EQ(other.answers[1], "0");
    EXPECT_EQ(other.answers[2], "5");
    // Back on the first device the coins are still there: the start under the other id read
    // defaults but did not destroy the record.
    ConsoleRun same = RunConsole({"--data", data.str(), "--device-id", "alpha-device"},
                                 {"wait 5", "get totalCoin", "quit"});
    EXPECT_EQ(same.answers[1], "1234");
}

TEST(StartUp, TheLoadingScreenHandsOverToTheMainScene) {
    TempDataDir data;
    // The pool of terrain segments is built one per fixed step after the first second: 120
    // segments, 2.4 seconds.
    ConsoleRun run =
        RunConsole({"--data", data.str()}, {"find LoadingCanvas/ProgressBack/ProgressBar", "wait 3.85",
                                            "find LoadingCanvas/EffectPanel", "wait 1.5",
                                            "find LoadingCanvas", "find MainCanvas/TextWaitAMoment",
                                            "find PoolTerrains", "text MainCanvas/TextWaitAMoment", "quit"});
    // Building ends about 1 + 2.4 = 3.4 seconds in, so at 3.85 the effect panel is up, and at 5.35
    // the loading canvas is gone. "absent" means no such object exists, while "inactive" means it
    // exists but is hidden. The text of a hidden object can still be read, as the waiting line
    // shows.
    EXPECT_EQ(run.answers, (std::vector<std::string>{"active", "ok", "active", "ok", "absent", "inactive",
                                                     "active", "Wait a moment...", "ok"}));
}

TEST(StartUp, TheConsoleAnswersEveryLineOnce) {
    TempDataDir data;
    ConsoleRun run =
        RunConsole({"--data", data.str()},
                   {"frames 2", "get noSuchField", "set totalKey lots", "set totalKey 7", "get totalKey",
                    "set statusGame play", "get statusGame", "call NoSuchOperation", "click NoSuchButton",
                    "find Nowhere/At/All", "swipe sideways", "tap 240 400", "store get NeverSet", "dance",
                    "quit", "get totalKey"});
    // Sixteen lines go in and fifteen answers come out, because the command after quit is not
    // answered.
    ASSERT_EQ(run.answers.size(), 15u);  // nothing after quit
    EXPECT_EQ(run.answers[0], "ok");
    EXPECT_EQ(run.answers[1].rfind("error: ", 0), 0u);
    // A value that does not parse as a number is refused, and the console goes on to accept the
    // valid 7 that follows.
    EXPECT_EQ(run.answers[2].rfind("error: ", 0), 0u);
    EXPECT_EQ(run.answers[3], "ok");
    EXPECT_EQ(run.answers[4], "7");
    EXPECT_EQ(run.answers[6], "play");
    EXPECT_EQ(run.answers[7].rfind("error: ", 0), 0u);
    EXPECT_EQ(run.answers[8].rfind("error: ", 0), 0u);
    // Looking for something that is not there is a normal question, answered "absent" by both find
    // and store get. Reading, calling or clicking something unknown is an error instead.
    EXPECT_EQ(run.answers[9], "absent");
    EXPECT_EQ(run.answers[10].rfind("error: ", 0), 0u);
    EXPECT_EQ(run.answers[11], "ok");
    EXPECT_EQ(run.answers[12], "absent");
    EXPECT_EQ(run.answers[13].rfind("error: ", 0), 0u);
    EXPECT_EQ(run.answers[14], "ok");
}

TEST(StartUp, BadOptionsAreRefusedWithAReason) {
    // Each option gets a value it cannot parse, and the run must end with exit code 2 although a
    // valid quit command is waiting. A normal run ends with 0.
    EXPECT_EQ(RunConsole({"--now", "yesterday"}, {"quit"}).exitCode, 2);
    EXPECT_EQ(RunConsole({"--device-lang", "Klingon"}, {"quit"}).exitCode, 2);
    EXPECT_EQ(RunConsole({"--seed", "x"}, {"quit"}).exitCode, 2);
}
