/*
 * Moves a saved record into replay entries and back, and connects the input layer's static hooks
 * to a Replay. SnapshotRecord and RestoreRecord are a pair: the one leaves check copies out, the
 * other makes them anew. The recorder and the player claim their hooks in the constructor and let
 * go in the destructor. Both hold only a reference to the Replay, which must outlive them.
 */
#include "app/Replay.h"

#include "persistence/SaveLoadData.h"
#include "persistence/SettingsBackend.h"

namespace app {

namespace {

constexpr std::string_view kCheckSuffix = "mh";  // the saved record's check copies end so

}  // namespace

// `settings` is the store the game runs on (the check copies are verified through it).
std::vector<ReplayEntry> SnapshotRecord(const persistence::SettingsBackend& settings) {
    std::vector<ReplayEntry> entries;
    for (const std::string& key : settings.Keys()) {
        // A key counts as a check copy only when its partner exists: "coinsmh" is skipped if
        // "coins" is stored, and otherwise kept as an entry of its own. The length test keeps a
        // key that is just the suffix from pairing with an empty name.
        const bool isCheckCopy =
            key.size() > kCheckSuffix.size() && key.ends_with(kCheckSuffix) &&
            settings.HasKey(std::string_view(key).substr(0, key.size() - kCheckSuffix.size()));
        if (isCheckCopy) continue;
        ReplayEntry e;
        e.key = key;
        // The fallback text serves as a marker: getting it back means the entry is not text, and
        // it is then read as a number.
        const std::string text = settings.GetString(key, "\x01");
        if (text == "\x01") {
            e.kind = ReplayEntry::Kind::number;
            e.number = settings.GetInt(key);
        } else {
            e.text = text;
            // A check copy that does not verify makes this a plain string, so restoring does not
            // turn a bad copy into a good one.
            const bool checked = settings.HasKey(key + std::string(kCheckSuffix)) &&
                                 !SaveLoadData::LoadData(key, true).empty() &&
                                 SaveLoadData::LoadData(key, true) == text;
            e.kind = checked ? ReplayEntry::Kind::checked : ReplayEntry::Kind::string;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// Only writes: keys already in `settings` that the entries do not name stay as they are.
void RestoreRecord(const std::vector<ReplayEntry>& entries, persistence::SettingsBackend& settings) {
    for (const ReplayEntry& e : entries) {
        switch (e.kind) {
            case ReplayEntry::Kind::number:
                settings.SetInt(e.key, e.number);
                break;
            case ReplayEntry::Kind::string:
                settings.SetString(e.key, e.text);
                break;
            case ReplayEntry::Kind::checked:
                settings.SetString(e.key, e.text);
                // The check copy is computed from the plain text under the key in force now. Text
                // with characters outside the cipher's table is escaped before it is enciphered.
                settings.SetString(e.key + std::string(kCheckSuffix),
                                   SaveLoadData::IsInTable(e.text)
                                       ? SaveLoadData::MaHoaVigenere(e.text, SaveLoadData::khoaBiMat)
                                       : SaveLoadData::MaHoaVigenere(SaveLoadData::EscapeOutsideTable(e.text),
                                                                     SaveLoadData::khoaBiMat));
                break;
        }
    }
}

ReplayRecorder::ReplayRecorder(Replay& replay) : replay_(replay) {
    // Steps are appended as they happen, which gives the frame order that ReadReplay and
    // ReplayPlayer depend on. The hooks capture `this`, so the recorder must stay where it was
    // built.
    input::Input::onPointer = [this](long frame, input::PointerStep step, engine::Vec2 p) {
        const auto kind = step == input::PointerStep::down ? ReplayEvent::Kind::down
                          : step == input::PointerStep::up ? ReplayEvent::Kind::up
                                                           : ReplayEvent::Kind::move;
        replay_.events.push_back({kind, frame, p});
    };
    input::Input::onBack = [this](long frame) {
        replay_.events.push_back({ReplayEvent::Kind::back, frame, {}});
    };
    // Focus is lost between frames: it belongs to the next one.
    focusLost_ = input::Input::onFocusLost;
    input::Input::onFocusLost = [this] {
        replay_.events.push_back({ReplayEvent::Kind::focus, input::Input::frameIndex() + 1, {}});
        if (focusLost_) focusLost_();
    };
}

ReplayRecorder::~ReplayRecorder() {
    input::Input::onPointer = nullptr;
    input::Input::onBack = nullptr;
    // Puts back the handler found at construction, so one installed in the meantime would be
    // overwritten.
    input::Input::onFocusLost = focusLost_;
}

void ReplayRecorder::FrameTime(long frame, float seconds) {
    // Compared exactly, as a replay needs the very same value. Frames 1 to 3 at 1/60 and frame 4
    // at 1/30 store two pairs, for frames 1 and 4.
    if (!replay_.frameTimes.empty() && replay_.frameTimes.back().second == seconds) return;
    replay_.frameTimes.emplace_back(frame, seconds);
}

ReplayPlayer::ReplayPlayer(const Replay& replay) : replay_(replay) {
    input::Input::onFrameStart = [this](long frame) {
        // `<=` also delivers steps whose frame has already gone by; with `==` one such step would
        // hold up the rest for good.
        while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame) {
            const ReplayEvent& e = replay_.events[next_++];
            switch (e.kind) {
                case ReplayEvent::Kind::down:
                    input::Input::ReplayPointer(input::PointerStep::down, e.position);
                    break;
                case ReplayEvent::Kind::move:
                    input::Input::ReplayPointer(input::PointerStep::move, e.position);
                    break;
                case ReplayEvent::Kind::up:
                    input::Input::ReplayPointer(input::PointerStep::up, e.position);
                    break;
                case ReplayEvent::Kind::back:
                    input::Input::ReplayBack();
                    break;
                case ReplayEvent::Kind::focus:
                    // Calls the handler directly, so the game reacts as it did when the focus was
                    // really lost.
                    if (input::Input::onFocusLost) input::Input::onFocusLost();
                    break;
            }
        }
    };
}

ReplayPlayer::~ReplayPlayer() {
    // The hook captured `this` and must not outlive the player.
    input::Input::onFrameStart = nullptr;
}

}  // namespace app
