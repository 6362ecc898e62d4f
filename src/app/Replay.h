// Recording and replaying sessions in the running game: the saved record carried by its plain
// values, and the input layer's hooks that note and feed back the player's steps. The file
// format is in ReplayFile.h.
#pragma once

#include <functional>
#include <vector>

#include "app/ReplayFile.h"
#include "platform/input/Input.h"

namespace persistence {
class SettingsBackend;
}

namespace app {

// Snapshot of a saved record: every entry by its plain value; entries with a check copy
// that verifies under the current cipher key are marked so the replay can re-check them.
std::vector<ReplayEntry> SnapshotRecord(const persistence::SettingsBackend& settings);
// Writes a snapshot into `settings` with check copies under the current cipher key.
void RestoreRecord(const std::vector<ReplayEntry>& entries, persistence::SettingsBackend& settings);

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
