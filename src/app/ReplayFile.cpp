/*
 * Writes a Replay as lines of words and reads it back strictly, stopping at the first line that
 * breaks a rule. SaveReplay and LoadReplay only add the file around ReplayText and ReadReplay. The
 * order of lines carries meaning: the magic line comes first, "answered" before its answers and
 * "end" last. Frames must rise where the rest of the program walks the lists in order. A new kind
 * of line has to be added to both the writer and the reader.
 */
#include "app/ReplayFile.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/device/DateTime.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/TextScan.h"

namespace app {

namespace {

// The reader compares the whole first line with this, so changing it shuts out existing
// recordings. The message in ReadReplay spells the text out separately.
constexpr const char* kMagic = "kestrovan-replay 1";
// A press starts on the picture only; a drag may go on into the bars or off the window.
constexpr float kCanvasWidth = 480, kCanvasHeight = 800;

// Reads `word` into `value`; false, with `value` as it was, when it is not a number of that type.
template <class T>
bool Number(std::string_view word, T& value) {
    const std::optional<T> read = engine::scan::Number<T>(word);
    if (read) value = *read;
    return read.has_value();
}

// Every frame number in the file passes through here, so none is negative or above
// kMaxReplayFrames. `frame` is left alone on failure.
bool Frame(std::string_view word, long& frame) {
    const std::optional<long> read = engine::scan::Whole<long>(word, 0, kMaxReplayFrames);
    if (read) frame = *read;
    return read.has_value();
}

// Exactly 16 hex digits, as the writer puts them.
std::optional<std::uint64_t> Hash(std::string_view word) {
    std::uint64_t value = 0;
    if (word.size() != 16) return std::nullopt;
    // Capital letters are refused, since the writer prints lower case.
    for (char c : word)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    // The result needs no check: 16 hex digits fit exactly into 64 bits.
    std::from_chars(word.data(), word.data() + word.size(), value, 16);
    return value;
}

}  // namespace

float Replay::FrameTime(long frame) const {
    float seconds = 1.0f / 60.0f;
    for (const auto& [from, dt] : frameTimes) {
        if (from > frame) break;
        seconds = dt;
    }
    return seconds;
}

std::string ReplayText(const Replay& replay) {
    std::ostringstream out;
    out << kMagic << "\n";
    out << "seed " << replay.seed << "\n";
    // Written without escaping and read back the same way, so the time must be a single word
    // without spaces.
    if (!replay.now.empty()) out << "now " << replay.now << "\n";
    if (!replay.language.empty()) out << "language " << engine::scan::EscapeWord(replay.language) << "\n";
    for (const ReplayEntry& e : replay.entries) {
        if (e.kind == ReplayEntry::Kind::number)
            out << "int " << engine::scan::EscapeWord(e.key) << " " << e.number << "\n";
        else
            out << (e.kind == ReplayEntry::Kind::checked ? "checked " : "string ")
                << engine::scan::EscapeWord(e.key) << " " << engine::scan::EscapeWord(e.text) << "\n";
    }
    // Big enough for the longest line formatted into it, a pointer step, which stays under 60
    // characters even with a 64-bit frame number. Text of free length goes straight to the stream
    // instead.
    char line[96];
    for (const auto& [frame, dt] : replay.frameTimes) {
        // Nine significant digits bring a float back to exactly the same value, without which a
        // replay could drift from its recording.
        std::snprintf(line, sizeof line, "dt %ld %.9g\n", frame, double(dt));
        out << line;
    }
    for (const ReplayEvent& e : replay.events) {
        // Indexed by the event kind's number, so the order must match that of ReplayEvent::Kind.
        static const char* names[] = {"down", "move", "up", "back", "focus"};
        if (e.kind == ReplayEvent::Kind::back || e.kind == ReplayEvent::Kind::focus)
            std::snprintf(line, sizeof line, "%s %ld\n", names[int(e.kind)], e.frame);
        else
            std::snprintf(line, sizeof line, "%s %ld %.9g %.9g\n", names[int(e.kind)], e.frame,
                          double(e.position.x), double(e.position.y));
        out << line;
    }
    for (std::size_t run = 0; run < replay.runHashes.size(); ++run) {
        // Runs are counted from 1 in the file and from 0 in the vector.
        std::snprintf(line, sizeof line, "hash %zu %016" PRIx64 "\n", run + 1, replay.runHashes[run]);
        out << line;
    }
    if (!replay.device.empty()) out << "device " << engine::scan::EscapeWord(replay.device) << "\n";
    // Stands on its own line so that a session whose answers were noted but were none differs from
    // one where they were not noted.
    if (replay.answered) out << "answered\n";
    for (const ReplayAnswer& a : replay.answers)
        out << "answer " << a.frame << " " << a.request << " " << a.status << " "
            << engine::scan::EscapeWord(a.error) << " " << engine::scan::EscapeWord(a.body) << "\n";
    // Comes last as the sign of a complete file; the reader takes a text without it for one that
    // was cut short.
    out << "end " << replay.endFrame << "\n";
    return out.str();
}

bool SaveReplay(const Replay& replay, const std::string& file, std::string& error) {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    // The flush brings out write errors, such as a full disk, while they can still be reported;
    // the stream's destructor would swallow them.
    if (!f || !(f << ReplayText(replay)) || !f.flush()) {
        error = "cannot write the replay file '" + file + "'";
        return false;
    }
    return true;
}

std::optional<Replay> LoadReplay(const std::string& file, std::string& error) {
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        error = "cannot open the replay file '" + file + "'";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not on `f`, so it passes the test below and
    // ReadReplay reports it as empty.
    text << f.rdbuf();
    if (f.bad()) {
        error = "cannot read the replay file '" + file + "'";
        return std::nullopt;
    }
    return ReadReplay(text.str(), file, error);
}

// `name` appears only in messages, so text from any source can be read. `error` is left alone on
// success.
std::optional<Replay> ReadReplay(std::string_view text, const std::string& name, std::string& error) {
    Replay replay;
    int number = 0;
    bool ended = false;
    // The views point into the caller's text, which stays put during the call; cutting lines off
    // `text` moves only the view.
    std::set<std::string_view> seen;  // the lines that may come once
    std::set<std::string> keys;
    std::set<std::size_t> answeredRequests;
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    if (text.empty()) return fail("the file is empty");
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // A last line without a newline gives npos: the line is then all that is left, and `text`
        // becomes empty to end the loop.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        ++number;
        // Lets a file with CRLF line ends read like one with plain newlines.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (number == 1) {
            if (line != kMagic) return fail("not a replay file (it must start with \"kestrovan-replay 1\")");
            continue;
        }
        // The writer puts one space between words; a line of spaces alone counts as empty.
        const std::vector<std::string_view> w = engine::scan::Words(line, " ");
        if (w.empty()) continue;
        // Tested after blank lines have been skipped, so those may still follow "end".
        if (ended) return fail("nothing may follow \"end\"");
        const std::string_view cmd = w[0];
        if (cmd == "seed" || cmd == "now" || cmd == "language") {
            const std::string quoted = std::string(1, '"').append(cmd).append(1, '"');
            if (w.size() != 2) return fail(quoted + " takes one value");
            if (!seen.insert(cmd).second) return fail("a second " + quoted + " line");
        }
        if (cmd == "seed") {
            if (!Number(w[1], replay.seed)) return fail("the seed must be a whole number from 0");
            continue;
        }
        if (cmd == "now") {
            std::string why;
            // Parsed only to check it; the replay keeps the text as written.
            if (!device::DateTime::Parse(w[1], &why)) return fail("bad clock: " + why);
            replay.now = std::string(w[1]);
            continue;
        }
        if (cmd == "language") {
            auto language = engine::scan::UnescapeWord(w[1]);
            if (!language) return fail("bad escape in the language");
            // The name is checked after unescaping, because one with a space in it is escaped in
            // the file.
            if (!device::IsSystemLanguageName(*language))
                return fail("unknown language \"" + std::string(w[1]) + "\"");
            replay.language = *language;
            continue;
        }
        // The word count is part of the test here and below, so a known word with too few or too
        // many values falls through to the "cannot read" message at the end.
        if ((cmd == "string" || cmd == "checked" || cmd == "int") && w.size() == 3) {
            auto key = engine::scan::UnescapeWord(w[1]);
            if (!key || key->empty()) return fail("bad entry key");
            // One set serves all three kinds: "int coins 5" and "string coins x" clash, since on
            // restore the second would overwrite the first.
            if (!keys.insert(*key).second) return fail("a second entry for \"" + std::string(w[1]) + "\"");
            if (cmd == "int") {
                int value = 0;
                if (!Number(w[2], value)) return fail("bad int entry");
                replay.entries.push_back({ReplayEntry::Kind::number, *key, {}, value});
                continue;
            }
            auto value = engine::scan::UnescapeWord(w[2]);
            if (!value) return fail("bad entry");
            replay.entries.push_back(
                {cmd == "checked" ? ReplayEntry::Kind::checked : ReplayEntry::Kind::string, *key, *value, 0});
            continue;
        }
        long frame = 0;
        if (cmd == "dt" && w.size() == 3) {
            float dt = 0;
            // Written as a negated range so that NaN is refused too, as every comparison with it
            // is false.
            if (!Frame(w[1], frame) || !Number(w[2], dt) || !(dt > 0 && dt <= 1))
                return fail("bad frame time");
            // Strictly rising, unlike the events: two times for one frame would leave the first
            // without effect.
            if (!replay.frameTimes.empty() && frame <= replay.frameTimes.back().first)
                return fail("frame times must come in frame order");
            replay.frameTimes.emplace_back(frame, dt);
            continue;
        }
        if ((cmd == "back" || cmd == "focus") && w.size() == 2) {
            if (!Frame(w[1], frame)) return fail("bad frame");
            // Several steps may share a frame, but none may go back, because ReplayPlayer walks
            // the list with one index and would deliver such a step late.
            if (!replay.events.empty() && frame < replay.events.back().frame)
                return fail("events out of frame order");
            replay.events.push_back(
                {cmd == "back" ? ReplayEvent::Kind::back : ReplayEvent::Kind::focus, frame, {}});
            continue;
        }
        if ((cmd == "down" || cmd == "move" || cmd == "up") && w.size() == 4) {
            engine::Vec2 p;
            if (!Frame(w[1], frame) || !Number(w[2], p.x) || !Number(w[3], p.y))
                return fail("bad pointer step");
            // The edges count as inside, so a press at 480, 800 passes. Moves and releases skip
            // this test.
            if (cmd == "down" && !(p.x >= 0 && p.x <= kCanvasWidth && p.y >= 0 && p.y <= kCanvasHeight))
                return fail("a press outside the 480 x 800 canvas");
            if (!replay.events.empty() && frame < replay.events.back().frame)
                return fail("events out of frame order");
            const auto kind = cmd == "down"   ? ReplayEvent::Kind::down
                              : cmd == "move" ? ReplayEvent::Kind::move
                                              : ReplayEvent::Kind::up;
            replay.events.push_back({kind, frame, p});
            continue;
        }
        if (cmd == "hash" && w.size() == 3) {
            const std::optional<std::size_t> run = engine::scan::Whole<std::size_t>(w[1]);
            const std::optional<std::uint64_t> hash = Hash(w[2]);
            if (!run || !hash) return fail("bad run hash (\"hash RUN H\", H 16 hex digits)");
            // The position in the vector is the run number, so a gap or a repeat would tie a hash
            // to the wrong run. After "hash 1" only "hash 2" is accepted.
            if (*run != replay.runHashes.size() + 1) return fail("run hashes must count up from 1");
            replay.runHashes.push_back(*hash);
            continue;
        }
        if (cmd == "device" && w.size() == 2) {
            if (!seen.insert(cmd).second) return fail("a second \"device\" line");
            auto device = engine::scan::UnescapeWord(w[1]);
            if (!device || device->empty()) return fail("bad device");
            replay.device = *device;
            continue;
        }
        if (cmd == "answered" && w.size() == 1) {
            if (!seen.insert(cmd).second) return fail("a second \"answered\" line");
            replay.answered = true;
            continue;
        }
        if (cmd == "answer" && w.size() == 6) {
            ReplayAnswer a;
            const auto request = engine::scan::Whole<std::size_t>(w[2]);
            const auto status = engine::scan::Whole<int>(w[3], 0, 999);
            // This local `error` hides the parameter inside the block, while fail() still writes
            // to the parameter because the lambda was defined outside it.
            auto error = engine::scan::UnescapeWord(w[4]);
            auto body = engine::scan::UnescapeWord(w[5]);
            if (!Frame(w[1], a.frame) || !request || !status || !error || !body) return fail("bad answer");
            if (!replay.answered) return fail("an answer before the \"answered\" line");
            if (!replay.answers.empty() && a.frame < replay.answers.back().frame)
                return fail("answers out of frame order");
            // Answers are ordered by frame, not by request, so request 5 may be answered before
            // request 4; the set finds repeats wherever they stand.
            if (!answeredRequests.insert(*request).second) return fail("a second answer to one request");
            a.request = *request;
            a.status = *status;
            a.error = std::move(*error);
            a.body = std::move(*body);
            replay.answers.push_back(std::move(a));
            continue;
        }
        if (cmd == "end" && w.size() == 2) {
            if (!Frame(w[1], replay.endFrame))
                return fail("bad end frame (a whole number up to " + std::to_string(kMaxReplayFrames) + ")");
            // Events are in frame order, so comparing the last one covers them all. A step on the
            // end frame itself is allowed.
            if (!replay.events.empty() && replay.events.back().frame > replay.endFrame)
                return fail("the session ends before its last step");
            ended = true;
            continue;
        }
        return fail("cannot read \"" + std::string(line) + "\"");
    }
    // Reached when the text runs out, so the line number in the message is that of the last line
    // read.
    if (!ended) return fail("the replay has no \"end\" line (the recording was cut short)");
    return replay;
}

}  // namespace app
