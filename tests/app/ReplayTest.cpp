// Recorded sessions: the file's own checks (a bad file is a clear error naming its line), the
// saved record carried by plain values and re-checked under the replay's key, and the whole
// game: autopilot runs recorded and replayed give the same hashes, and a headless replay runs
// faster than real time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ConsoleSession.h"
#include "app/Replay.h"
#include "persistence/MemorySettings.h"
#include "persistence/SaveLoadData.h"

namespace {

std::string WriteTemp(const std::string& name, const std::string& text) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
    std::ofstream(file) << text;
    return file.string();
}

TEST(ReplayFile, ARoundTripKeepsEverythingAndBadFilesSayWhereTheyGoWrong) {
    app::Replay replay;
    replay.seed = 42;
    replay.now = "2026-12-20T10:00:00";
    replay.language = "Vietnamese";
    replay.entries = {{app::ReplayEntry::Kind::checked, "namePlay", "Ana María 7", 0},
                      {app::ReplayEntry::Kind::string, "empty", "", 0},
                      {app::ReplayEntry::Kind::number, "volume", {}, -3}};
    replay.frameTimes = {{1, 1 / 60.0f}, {300, 0.0171f}};
    replay.events = {{app::ReplayEvent::Kind::down, 12, {240, 500}},
                     {app::ReplayEvent::Kind::move, 13, {240.5f, 420.25f}},
                     {app::ReplayEvent::Kind::up, 14, {240, 340}},
                     {app::ReplayEvent::Kind::back, 20, {}},
                     {app::ReplayEvent::Kind::focus, 21, {}}};
    replay.endFrame = 400;
    const std::string file = WriteTemp("kd-replay-", "");
    std::string error;
    ASSERT_TRUE(app::SaveReplay(replay, file, error)) << error;
    auto back = app::LoadReplay(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, 42u);
    EXPECT_EQ(back->language, "Vietnamese");
    ASSERT_EQ(back->entries.size(), 3u);
    EXPECT_EQ(back->entries[0].text, "Ana María 7");
    EXPECT_EQ(back->entries[1].text, "");
    EXPECT_EQ(back->entries[2].number, -3);
    ASSERT_EQ(back->events.size(), 5u);
    EXPECT_EQ(back->events[1].position.y, 420.25f);
    EXPECT_EQ(back->events[4].kind, app::ReplayEvent::Kind::focus);
    EXPECT_FLOAT_EQ(back->FrameTime(299), 1 / 60.0f);
    EXPECT_FLOAT_EQ(back->FrameTime(300), 0.0171f);
    std::filesystem::remove(file);

    struct Bad {
        const char* text;
        const char* says;
    };
    for (const Bad& b :
         {Bad{"", "empty"}, Bad{"not a replay\n", ":1: not a replay file"},
          Bad{"kestrovan-replay 1\nseed x\nend 1\n", ":2: cannot read"},
          Bad{"kestrovan-replay 1\ndown 5 1 2\ndown 4 1 2\nend 9\n", ":3: events out of frame order"},
          Bad{"kestrovan-replay 1\ndt 3 0\nend 9\n", ":2: bad frame time"},
          Bad{"kestrovan-replay 1\ndown 5 nan 2\nend 9\n", ":2: bad pointer step"},
          Bad{"kestrovan-replay 1\nseed 1\n", "no \"end\" line"},
          Bad{"kestrovan-replay 1\nend 9\nseed 2\n", ":3: nothing may follow"}}) {
        SCOPED_TRACE(b.text);
        const std::string bad = WriteTemp("kd-bad-replay-", b.text);
        EXPECT_FALSE(app::LoadReplay(bad, error));
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
        std::filesystem::remove(bad);
    }
    // A line of spaces (an editor's leftover) reads like an empty line.
    const std::string spaced = WriteTemp("kd-spaced-replay-", "kestrovan-replay 1\n   \nend 9\n");
    EXPECT_TRUE(app::LoadReplay(spaced, error)) << error;
    std::filesystem::remove(spaced);
    EXPECT_FALSE(app::LoadReplay("/nonexistent/kd.rep", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(ReplayFile, TheSavedRecordTravelsByItsValuesAndIsCheckedAgainUnderTheReplaysKey) {
    persistence::MemorySettings player;
    persistence::SetSettings(&player);
    SaveLoadData::SetKhoaFromDevice("abcde123");
    SaveLoadData::SaveData("TotalCoin", "1250", true);
    SaveLoadData::SaveData("NamePlay", "Zoë", true);
    player.SetString("Forged", "999");
    player.SetString("Forgedmh", "nonsense");  // fails its check: absent for the game
    player.SetInt("GetSkisYear", 2026);
    const std::vector<app::ReplayEntry> snapshot = app::SnapshotRecord(player);
    for (const app::ReplayEntry& e : snapshot)
        EXPECT_FALSE(e.key.ends_with("mh") && e.key != "Forgedmh") << e.key;

    persistence::MemorySettings replayStore;
    persistence::SetSettings(&replayStore);
    SaveLoadData::SetKhoaFromDevice("zz999xyz");
    app::RestoreRecord(snapshot, replayStore);
    EXPECT_EQ(SaveLoadData::LoadData("TotalCoin", true), "1250");
    EXPECT_EQ(SaveLoadData::LoadData("NamePlay", true), "Zoë");
    EXPECT_EQ(SaveLoadData::LoadData("Forged", true), "") << "what failed its check stays absent";
    EXPECT_EQ(replayStore.GetInt("GetSkisYear"), 2026);
    persistence::SetSettings(nullptr);
    SaveLoadData::khoaBiMat = std::string(SaveLoadData::khoaBanDau);
}

// Runs the game with `args` (no console) and answers its standard output.
std::string RunGame(const std::vector<std::string>& args) {
    std::string cmd = std::string("'") + KD_GAME_BINARY + "'";
    for (const std::string& a : args)
        cmd += " '" + a + "'";
    cmd += " 2>/dev/null";
    std::string out;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    char line[512];
    while (p && std::fgets(line, sizeof line, p))
        out += line;
    if (p) ::pclose(p);
    return out;
}

TEST(Replays, AutopilotRunsReplayToTheSameHashesFasterThanRealTime) {
    // Ten recorded autopilot runs, one a seed; each replay must end on the hash its run printed.
    std::ofstream hashes(KD_REPLAY_HASHES);
    for (int seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        TempDataDir data;
        const std::string file = (data.path / "run.rep").string();
        const std::string recorded =
            RunGame({"--headless", "--autoplay", "--runs", "1", "--data", data.str(), "--seed",
                     std::to_string(seed), "--now", "2026-12-20T10:00:00", "--record", file});
        ASSERT_EQ(recorded.rfind("run 1 ", 0), 0u) << recorded;
        const std::string hash = recorded.substr(recorded.find("hash="), 21);
        const auto start = std::chrono::steady_clock::now();
        const std::string replayed = RunGame({"--replay", file});
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_NE(replayed.find(recorded), std::string::npos) << "the run's line again:\n" << replayed;
        EXPECT_NE(replayed.find("\n" + hash + "\n"), std::string::npos) << replayed;
        // The run's frames at 60 a second against the replay's wall time.
        const long frames = std::stol(recorded.substr(recorded.find("frames=") + 7));
        EXPECT_LT(seconds, double(frames) / 60.0) << "a headless replay runs faster than real time";
        hashes << "seed " << seed << " " << hash << "\n";
    }
}

}  // namespace
