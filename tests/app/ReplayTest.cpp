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

// The process id at the end of the name keeps two test processes that run side by side off each
// other's file. The file stays on disk until the caller removes it, and a second call with the
// same name in one process writes over the first file.
std::string WriteTemp(const std::string& name, const std::string& text) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // path can be read as soon as the function returns.
    std::ofstream(file) << text;
    return file.string();
}

// The first half goes through a real file with SaveReplay and LoadReplay. The second half hands
// texts straight to ReadReplay, with "t.rep" as the name that the messages must carry.
TEST(ReplayFile, ARoundTripKeepsEverythingAndBadFilesSayWhereTheyGoWrong) {
    app::Replay replay;
    replay.seed = 42;
    replay.now = "2026-12-20T10:00:00";
    replay.language = "Vietnamese";
    // One entry of each kind, with values that a format of lines and spaces could easily lose:
    // spaces and an accented letter, an empty string, a negative number.
    replay.entries = {{app::ReplayEntry::Kind::checked, "namePlay", "Ana María 7", 0},
                      {app::ReplayEntry::Kind::string, "empty", "", 0},
                      {app::ReplayEntry::Kind::number, "volume", {}, -3}};
    // Each pair is a first frame and the frame time that holds from there on, so frame 299 still
    // answers 1/60 and frame 300 is the first to answer 0.0171.
    replay.frameTimes = {{1, 1 / 60.0f}, {300, 0.0171f}};
    // The frames rise because the reader refuses events out of order. The fractions .5 and .25 are
    // exact in binary, so the position can be compared with EXPECT_EQ below.
    replay.events = {{app::ReplayEvent::Kind::down, 12, {240, 500}},
                     {app::ReplayEvent::Kind::move, 13, {240.5f, 420.25f}},
                     {app::ReplayEvent::Kind::up, 14, {240, 340}},
                     {app::ReplayEvent::Kind::back, 20, {}},
                     {app::ReplayEvent::Kind::focus, 21, {}}};
    // The position in the list is the run's number less one. The second hash is nearly all leading
    // zeros, which the file must keep, as the reader refuses a short hash such as "00aa".
    replay.runHashes = {0x1d8bd0b7724625eaull, 0x00000000000000ffull};
    // The reader takes a percent sign as the start of an escape (it refuses "%zz"), so a name that
    // has one of its own must come back unchanged.
    replay.device = "dev ice;%1";
    replay.answered = true;
    // Two answers share frame 30 and come with request 1 before request 0: frames may repeat but
    // not fall, and request numbers need not rise. The line break inside the first body must not
    // split its line in the file.
    replay.answers = {{30, 1, 200, "", "1;2;3\nx y"}, {30, 0, 0, "timed out", ""}, {90, 2, 200, "", ""}};
    // The end has to lie at or after the last step, here the answer at frame 90, or the reader
    // refuses the file.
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
    EXPECT_EQ(back->runHashes, replay.runHashes);
    EXPECT_EQ(back->device, "dev ice;%1");
    EXPECT_TRUE(back->answered);
    ASSERT_EQ(back->answers.size(), 3u);
    EXPECT_EQ(back->answers[0].body, "1;2;3\nx y");
    EXPECT_EQ(back->answers[0].request, 1u);
    EXPECT_EQ(back->answers[1].error, "timed out");
    EXPECT_EQ(back->answers[2].body, "");
    EXPECT_EQ(back->answers[2].frame, 90);
    std::filesystem::remove(file);

    // Every line that does not say what a session did is refused with its number.
    struct Bad {
        const char* text;
        const char* says;
    };
    EXPECT_FALSE(app::ReadReplay("", "t.rep", error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
    EXPECT_FALSE(app::ReadReplay("not a replay\nend 1\n", "t.rep", error));
    EXPECT_NE(error.find("t.rep:1: not a replay file"), std::string::npos) << error;
    const std::string head = "kestrovan-replay 1\n";
    // Each case is broken in one way, and the number is that of the line where the fault shows:
    // "up 20" with "end 9" is reported at the end line, 3. A missing end has no line to name, so
    // that message is matched without one.
    for (const Bad& b : {
             Bad{"seed x\nend 1\n", ":2: the seed must be"},
             Bad{"seed -1\nend 1\n", ":2: the seed must be"},
             Bad{"seed 1\nseed 2\nend 1\n", ":3: a second \"seed\""},
             Bad{"seed 1 2\nend 1\n", ":2: \"seed\" takes one value"},
             Bad{"now 2026-02-30T10:00:00\nend 1\n", ":2: bad clock"},
             Bad{"now yesterday\nend 1\n", ":2: bad clock"},
             Bad{"now 2026-12-20T10:00:00\nnow 2026-12-20T10:00:00\nend 1\n", ":3: a second \"now\""},
             Bad{"language Klingon\nend 1\n", ":2: unknown language"},
             Bad{"int coins 5\nstring coins 6\nend 1\n", ":3: a second entry"},
             Bad{"down 5 1 2\ndown 4 1 2\nend 9\n", ":3: events out of frame order"},
             Bad{"down -1 1 2\nend 9\n", ":2: bad pointer step"},
             Bad{"back -3\nend 9\n", ":2: bad frame"},
             Bad{"dt 3 0\nend 9\n", ":2: bad frame time"},
             Bad{"dt -3 0.01\nend 9\n", ":2: bad frame time"},
             Bad{"dt 3 inf\nend 9\n", ":2: bad frame time"},
             Bad{"down 5 nan 2\nend 9\n", ":2: bad pointer step"},
             Bad{"move 5 1 inf\nend 9\n", ":2: bad pointer step"},
             Bad{"down 5 -1 2\nend 9\n", ":2: a press outside"},
             Bad{"down 5 10 900\nend 9\n", ":2: a press outside"},
             Bad{"hash 2 00000000000000aa\nend 9\n", ":2: run hashes must count up from 1"},
             Bad{"hash 1 00aa\nend 9\n", ":2: bad run hash"},
             Bad{"end -1\n", ":2: bad end frame"},
             Bad{"end 10000001\n", ":2: bad end frame"},  // would play for days
             Bad{"end 1e9\n", ":2: bad end frame"},
             Bad{"up 20 1 2\nend 9\n", ":3: the session ends before its last step"},
             Bad{"seed 1\n", "no \"end\" line"},
             Bad{"end 9\nseed 2\n", ":3: nothing may follow"},
             Bad{"end 9 9\n", ":2: cannot read"},
             Bad{"device a\ndevice a\nend 9\n", ":3: a second \"device\""},
             Bad{"device %zz\nend 9\n", ":2: bad device"},
             Bad{"answer 5 0 200 % ok\nend 9\n", ":2: an answer before the \"answered\""},
             Bad{"answered\nanswer 5 0 200 % ok\nanswer 6 0 200 % ok\nend 9\n", ":4: a second answer"},
             Bad{"answered\nanswer 6 0 200 % ok\nanswer 5 1 200 % ok\nend 9\n",
                 ":4: answers out of frame order"},
             Bad{"answered\nanswer 5 0 2000 % ok\nend 9\n", ":3: bad answer"},
             Bad{"answered\nanswer 5 -1 200 % ok\nend 9\n", ":3: bad answer"},
         }) {
        const std::string text = head + b.text;
        SCOPED_TRACE(text);
        EXPECT_FALSE(app::ReadReplay(text, "t.rep", error));
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
    // A drag may go on off the picture: only a press must start on it.
    EXPECT_TRUE(
        app::ReadReplay(head + "down 1 470 790\nmove 2 -30 850\nup 3 -40 900\nend 3\n", "t.rep", error))
        << error;
    // A line of spaces (an editor's leftover) reads like an empty line.
    const std::string spaced = WriteTemp("kd-spaced-replay-", "kestrovan-replay 1\n   \nend 9\n");
    EXPECT_TRUE(app::LoadReplay(spaced, error)) << error;
    std::filesystem::remove(spaced);
    // The directory itself does not exist, so the failure must be reported as one of opening the
    // file, not of its content.
    EXPECT_FALSE(app::LoadReplay("/nonexistent/kd.rep", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// Two stores and two device keys stand for the player's machine and the replay's. The order
// matters: save and snapshot under the first key, then change store and key, then restore and
// read.
TEST(ReplayFile, TheSavedRecordTravelsByItsValuesAndIsCheckedAgainUnderTheReplaysKey) {
    persistence::MemorySettings player;
    persistence::SetSettings(&player);
    SaveLoadData::SetKhoaFromDevice("abcde123");
    SaveLoadData::SaveData("TotalCoin", "1250", true);
    SaveLoadData::SaveData("NamePlay", "Zoë", true);
    // Written straight into the store, past SaveData, so the "mh" partner on the next line is not
    // one made with the key.
    player.SetString("Forged", "999");
    player.SetString("Forgedmh", "nonsense");  // fails its check: absent for the game
    player.SetInt("GetSkisYear", 2026);
    const std::vector<app::ReplayEntry> snapshot = app::SnapshotRecord(player);
    // The partner entries belong to the old key and must not travel. "Forgedmh" is let through
    // because it vouches for nothing and may be carried as an ordinary string.
    for (const app::ReplayEntry& e : snapshot)
        EXPECT_FALSE(e.key.ends_with("mh") && e.key != "Forgedmh") << e.key;

    // An empty store: whatever is read from it below can only have come from the snapshot.
    persistence::MemorySettings replayStore;
    persistence::SetSettings(&replayStore);
    SaveLoadData::SetKhoaFromDevice("zz999xyz");
    app::RestoreRecord(snapshot, replayStore);
    EXPECT_EQ(SaveLoadData::LoadData("TotalCoin", true), "1250");
    EXPECT_EQ(SaveLoadData::LoadData("NamePlay", true), "Zoë");
    EXPECT_EQ(SaveLoadData::LoadData("Forged", true), "") << "what failed its check stays absent";
    EXPECT_EQ(replayStore.GetInt("GetSkisYear"), 2026);
    // Both stores are locals of this test, so the shared pointer is cleared before they go, and
    // the key is put back for the tests that follow in this process.
    persistence::SetSettings(nullptr);
    SaveLoadData::khoaBiMat = std::string(SaveLoadData::khoaBanDau);
}

// Runs the game with `args` (no console) and answers its standard output.
std::string RunGame(const std::vector<std::string>& args) {
    // Single quotes keep the shell from splitting a path with spaces; an argument must therefore
    // not hold a single quote itself.
    std::string cmd = std::string("'") + KD_GAME_BINARY + "'";
    for (const std::string& a : args)
        cmd += " '" + a + "'";
    cmd += " 2>/dev/null";
    std::string out;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    char line[512];
    // A line longer than the buffer arrives in pieces that are joined again. If the pipe could not
    // be opened the loop is skipped and the answer is empty.
    while (p && std::fgets(line, sizeof line, p))
        out += line;
    // pclose waits for the game to end, so a file it was recording is complete when this function
    // returns.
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
        // rfind with position 0 matches only at the very start. The test stops here on failure,
        // since the searches below count on the run's line being there.
        ASSERT_EQ(recorded.rfind("run 1 ", 0), 0u) << recorded;
        // Five characters of "hash=" and sixteen hex digits make 21.
        const std::string hash = recorded.substr(recorded.find("hash="), 21);
        const auto start = std::chrono::steady_clock::now();
        const std::string replayed = RunGame({"--replay", file});
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_NE(replayed.find(recorded), std::string::npos) << "the run's line again:\n" << replayed;
        // The line breaks on both sides ask for the hash on a line of its own, besides its place
        // in the run's line.
        EXPECT_NE(replayed.find("\n" + hash + "\n"), std::string::npos) << replayed;
        // The run's frames at 60 a second against the replay's wall time.
        const long frames = std::stol(recorded.substr(recorded.find("frames=") + 7));
        // A run of 3600 frames, for example, must replay in under 60 seconds, with the start and
        // end of the process counted in.
        EXPECT_LT(seconds, double(frames) / 60.0) << "a headless replay runs faster than real time";
        hashes << "seed " << seed << " " << hash << "\n";
    }
}

}  // namespace

namespace {

// A recording knows the hash each run ended on: a damaged one says where it went another way
// and fails; one from before the hashes still plays and says it cannot be checked.
TEST(Replays, AReplayThatEndsOtherwiseThanItsRecordingSaysSoAndFails) {
    TempDataDir data;
    const std::string file = (data.path / "run.rep").string();
    const GameRun recorded = RunGameFor({"--headless", "--autoplay", "--runs", "1", "--data", data.str(),
                                         "--seed", "4", "--now", "2026-12-20T10:00:00", "--record", file});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string original = text.str();
    // The leading line break ties the match to the start of a line, and the position found is that
    // of the line break itself.
    const std::size_t hashLine = original.find("\nhash 1 ");
    ASSERT_NE(hashLine, std::string::npos);

    const GameRun same = RunGameFor({"--replay", file});
    EXPECT_EQ(same.exitCode, 0) << same.output;
    EXPECT_EQ(same.output.find("replay: "), std::string::npos) << same.output;

    std::string damaged = original;
    // "\nhash 1 " is 8 characters long, so this is the first digit of the hash. A 0 becomes 1 and
    // anything else becomes 0: the digit always changes, yet the line still reads as a hash.
    damaged[hashLine + 8] = damaged[hashLine + 8] == '0' ? '1' : '0';  // the recorded hash is wrong
    std::ofstream(file, std::ios::trunc) << damaged;
    const GameRun differs = RunGameFor({"--replay", file});
    EXPECT_EQ(differs.exitCode, 1) << differs.output;
    EXPECT_NE(differs.output.find("replay: run 1 ended on hash"), std::string::npos) << differs.output;

    // Cuts the hash line out whole: the text up to and including the line break before it, then
    // what follows its own line break. In "a\nhash 1 x\nend 9\n" this keeps "a\n" and "end 9\n".
    std::ofstream(file, std::ios::trunc)
        << original.substr(0, hashLine + 1) << original.substr(original.find('\n', hashLine + 1) + 1);
    const GameRun old = RunGameFor({"--replay", file});
    EXPECT_EQ(old.exitCode, 0) << old.output;
    EXPECT_NE(old.output.find("cannot be checked"), std::string::npos) << old.output;
}

}  // namespace
