// Recorded runs: what a replay needs to play a session again frame for frame — the random
// seed, the clock it started at, the device language, the player's saved record as it stood,
// the frame times, and every pointer step and back key with its frame.
//
// The file is plain text, one item a line:
//   kestrovan-replay 1
//   seed 42
//   now 2026-12-22T10:00:00
//   language English
//   string KEY VALUE          (a saved text entry; VALUE percent-escaped)
//   checked KEY VALUE         (a saved entry that carried a valid check copy)
//   int KEY N
//   dt FRAME SECONDS          (the frame time from FRAME on)
//   down FRAME X Y, move FRAME X Y, up FRAME X Y, back FRAME, focus FRAME (the window lost focus)
//   end FRAME
// The record's entries are kept as their plain values, never their check copies, so a replay
// file holds nothing that could forge another player's record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/input/Input.h"

namespace persistence {
class SettingsBackend;
}

namespace app {

struct ReplayEntry {
    enum class Kind { string, checked, number } kind = Kind::string;
    std::string key;
    std::string text;
    int number = 0;
};

struct ReplayEvent {
    enum class Kind { down, move, up, back, focus } kind = Kind::down;  // focus: the window lost it
    long frame = 0;
    engine::Vec2 position;
};

struct Replay {
    std::uint64_t seed = 0;
    std::string now;
    std::string language;
    std::vector<ReplayEntry> entries;
    std::vector<std::pair<long, float>> frameTimes;  // (first frame, seconds), by frame
    std::vector<ReplayEvent> events;                 // by frame, in the order they happened
    long endFrame = 0;

    // The frame time of `frame` (1/60 s when none was recorded).
    float FrameTime(long frame) const;
};

// Snapshot of a saved record: every entry by its plain value; entries with a check copy
// that verifies under the current cipher key are marked so the replay can re-check them.
std::vector<ReplayEntry> SnapshotRecord(const persistence::SettingsBackend& settings);
// Writes a snapshot into `settings` with check copies under the current cipher key.
void RestoreRecord(const std::vector<ReplayEntry>& entries, persistence::SettingsBackend& settings);

bool SaveReplay(const Replay& replay, const std::string& file, std::string& error);
// A file that is not a replay, or a line that cannot be read, gives an error naming the line.
std::optional<Replay> LoadReplay(const std::string& file, std::string& error);

// Records pointer steps and back keys while it lives (through the input layer's hooks).
class ReplayRecorder {
public:
    explicit ReplayRecorder(Replay& replay);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;
    // Notes the frame time of the coming frame (stored only when it changes).
    void FrameTime(long frame, float seconds);

private:
    Replay& replay_;
    std::function<void()> focusLost_;  // the game's own handler, still called
};

// Feeds a replay's steps into the input layer at their frames while it lives.
class ReplayPlayer {
public:
    explicit ReplayPlayer(const Replay& replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

private:
    const Replay& replay_;
    std::size_t next_ = 0;
};

}  // namespace app
