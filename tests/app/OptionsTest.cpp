// The command line: what cannot be meant is refused at start, before a frame runs or a file is
// touched, with one line and exit status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ConsoleSession.h"
#include "app/Options.h"

namespace {

// Each row pairs a command line with the start of the message it must produce. Rows need at least
// one argument, because the trace below reads the first one.
TEST(Options, WhatCannotBeMeantIsRefusedWithItsReason) {
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    // Made of plain letters only, so its length of 102400 characters is what sets it apart from
    // the accepted id further down.
    const std::string bigId(100 * 1024, 'a');
    // Rows sit close to valid input: port 70000 is above the highest port, 65535, and "[::1]" is
    // refused here but accepted below once it carries ":9000".
    for (const Bad& b : std::vector<Bad>{
             {{"--now", ""}, "--now needs"},
             {{"--device-lang", ""}, "--device-lang needs"},
             {{"--device-id", "my phone"}, "--device-id needs"},
             {{"--device-id", bigId}, "--device-id needs"},
             {{"--device-id", "tab\there"}, "--device-id needs"},
             {{"--score-server", "localhost:8080"}, "--score-server needs"},
             {{"--score-server", "ftp://example.org/"}, "--score-server needs"},
             {{"--score-server", "http://"}, "--score-server needs"},
             {{"--score-server", "http://exa mple.org/"}, "--score-server needs"},
             {{"--score-server", "http://example.org:0/"}, "--score-server needs"},
             {{"--room-server", "localhost"}, "--room-server needs"},
             {{"--room-server", "localhost:"}, "--room-server needs"},
             {{"--room-server", "localhost:70000"}, "--room-server needs"},
             {{"--room-server", "[::1]"}, "--room-server needs"},
             {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
             {{"--headless", "--headless"}, "--headless is given twice"},
             {{"--console", "--autoplay", "--runs", "2"}, "--console and --runs or --soak"},
             {{"--frames", "-5"}, "--frames needs"},
             {{"--record", ""}, "--record needs"},
         }) {
        SCOPED_TRACE(b.args[0]);
        // Declared inside the loop, so a message left by an earlier row cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(app::ParseOptions(b.args, error));
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // message begins with the expected words and any other result fails.
        EXPECT_EQ(error.rfind(b.says, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    std::string error;
    // The accepted neighbours of the rows above: a server address with and without a path, a
    // bracketed address with its port, and a frame count of 0 where -5 is refused.
    for (const std::vector<std::string>& good :
         {std::vector<std::string>{"--score-server", "http://127.0.0.1:8080/kd/", "--room-server",
                                   "127.0.0.1:9000"},
          {"--score-server", "https://scores.example.org", "--room-server", "[::1]:9000"},
          {"--device-id", "kestrel-device-1", "--frames", "0", "--now", "2026-12-20T10:00:00"}})
        EXPECT_TRUE(app::ParseOptions(good, error)) << error;
}

TEST(Options, ARecordingThatCannotBeWrittenIsRefusedBeforeThePlay) {
    TempDataDir data;
    std::string error;
    EXPECT_FALSE(app::CheckRecordFile((data.path / "no/such/folder/run.rep").string(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // The data folder itself is passed as the file, so the path exists but is of the wrong kind.
    EXPECT_FALSE(app::CheckRecordFile(data.str(), error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    // A file that can be written is left as it was: new ones are not made yet, old ones kept.
    const std::filesystem::path fresh = data.path / "run.rep";
    EXPECT_TRUE(app::CheckRecordFile(fresh.string(), error)) << error;
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // The temporary stream closes at the end of this statement, so the four bytes are on disk
    // before the check looks at the file.
    std::ofstream(data.path / "old.rep") << "kept";
    EXPECT_TRUE(app::CheckRecordFile((data.path / "old.rep").string(), error)) << error;
    // Opening the file for plain writing would have emptied it and given 0 here.
    EXPECT_EQ(std::filesystem::file_size(data.path / "old.rep"), 4u);

    // The whole program: one line, exit status 2, and no run played.
    const GameRun run = RunGameFor({"--headless", "--autoplay", "--runs", "1", "--data", data.str(),
                                    "--record", (data.path / "missing/run.rep").string()},
                                   60);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output.rfind("kestrovan-dash: --record: cannot write", 0), 0u) << run.output;
    // Exactly one newline means that nothing else, such as the result of a run, was printed after
    // the refusal.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

}  // namespace
