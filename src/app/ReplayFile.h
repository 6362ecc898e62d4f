// Recorded runs: what a replay needs to play a session again frame for frame — the random
// seed, the clock it started at, the device language, the player's saved record as it stood,
// the frame times, every pointer step and back key with its frame, and the state hash each run
// ended on.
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
//   hash RUN H                (run RUN, from 1, ended on state hash H: 16 hex digits)
//   device ID                 (a run proof's: the device the session was played on, escaped)
//   answered                  (the session's requests had a server: its answers follow)
//   answer FRAME N STATUS ERROR BODY
//                             (request N, from 0, was answered on FRAME; ERROR and BODY escaped)
//   end FRAME
// The record's entries are kept as their plain values, never their check copies, so a replay
// file holds nothing that could forge another player's record. Recordings made before the
// hash lines existed still read; they simply cannot be checked. A session that had a score
// server keeps what it answered, since the answers (the missions of the day, the lists) change
// the game; a replay gives each request the same answer on the same frame. Its device is
// written only into the replay a run proof carries, never into a recording's file.
//
// This part stands on the standard library and the device's date and language rules alone, so
// the reader's fuzz target can build it without the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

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

struct ReplayAnswer {
    long frame = 0;           // the frame the game saw it on
    std::size_t request = 0;  // the session's requests counted from 0, in the order they were made
    int status = 0;
    std::string error;  // empty for an answer
    std::string body;
};

// The longest session a replay may hold: 10,000,000 frames (over 46 hours at 60 a second), so a
// damaged end line cannot make a replay run for ever.
inline constexpr long kMaxReplayFrames = 10'000'000;

struct Replay {
    std::uint64_t seed = 0;
    std::string now;
    std::string language;
    std::vector<ReplayEntry> entries;
    std::vector<std::pair<long, float>> frameTimes;  // (first frame, seconds), by frame
    std::vector<ReplayEvent> events;                 // by frame, in the order they happened
    std::vector<std::uint64_t> runHashes;            // the hash run k + 1 ended on
    std::string device;                              // the device played on; empty: not said
    bool answered = false;                           // requests had a server, answers below
    std::vector<ReplayAnswer> answers;               // by frame
    long endFrame = 0;

    // The frame time of `frame` (1/60 s when none was recorded).
    float FrameTime(long frame) const;
};

bool SaveReplay(const Replay& replay, const std::string& file, std::string& error);
// The file's text.
std::string ReplayText(const Replay& replay);
// A file that is not a replay, or a line that cannot be read, gives an error naming the line.
std::optional<Replay> LoadReplay(const std::string& file, std::string& error);
// The same on text already read; `name` heads the error ("name:LINE: why").
std::optional<Replay> ReadReplay(std::string_view text, const std::string& name, std::string& error);

}  // namespace app
