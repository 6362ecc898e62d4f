#include "app/Replay.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "persistence/SaveLoadData.h"
#include "persistence/SettingsBackend.h"
#include "platform/engine/TextScan.h"

namespace app {

namespace {

constexpr const char* kMagic = "kestrovan-replay 1";
constexpr std::string_view kCheckSuffix = "mh";  // the saved record's check copies end so

bool Printable(char c) {
    return c > ' ' && c < 127 && c != '%';
}

std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (Printable(c)) {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            out += hex;
        }
    }
    return out.empty() ? std::string("%") : out;  // a lone "%" stands for the empty text
}

std::optional<std::string> Unescape(std::string_view text) {
    if (text == "%") return std::string();
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        unsigned value = 0;
        auto [p, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (ec != std::errc() || p != text.data() + i + 3) return std::nullopt;
        out += char(value);
        i += 2;
    }
    return out;
}

// Reads `word` into `value`; false, with `value` as it was, when it is not a number of that type.
template <class T>
bool Number(std::string_view word, T& value) {
    const std::optional<T> read = engine::scan::Number<T>(word);
    if (read) value = *read;
    return read.has_value();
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

// `settings` is the store the game runs on (the check copies are verified through it).
std::vector<ReplayEntry> SnapshotRecord(const persistence::SettingsBackend& settings) {
    std::vector<ReplayEntry> entries;
    for (const std::string& key : settings.Keys()) {
        const bool isCheckCopy =
            key.size() > kCheckSuffix.size() && key.ends_with(kCheckSuffix) &&
            settings.HasKey(std::string_view(key).substr(0, key.size() - kCheckSuffix.size()));
        if (isCheckCopy) continue;
        ReplayEntry e;
        e.key = key;
        const std::string text = settings.GetString(key, "\x01");
        if (text == "\x01") {
            e.kind = ReplayEntry::Kind::number;
            e.number = settings.GetInt(key);
        } else {
            e.text = text;
            const bool checked = settings.HasKey(key + std::string(kCheckSuffix)) &&
                                 !SaveLoadData::LoadData(key, true).empty() &&
                                 SaveLoadData::LoadData(key, true) == text;
            e.kind = checked ? ReplayEntry::Kind::checked : ReplayEntry::Kind::string;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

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
                settings.SetString(e.key + std::string(kCheckSuffix),
                                   SaveLoadData::IsInTable(e.text)
                                       ? SaveLoadData::MaHoaVigenere(e.text, SaveLoadData::khoaBiMat)
                                       : SaveLoadData::MaHoaVigenere(SaveLoadData::EscapeOutsideTable(e.text),
                                                                     SaveLoadData::khoaBiMat));
                break;
        }
    }
}

bool SaveReplay(const Replay& replay, const std::string& file, std::string& error) {
    std::ostringstream out;
    out << kMagic << "\n";
    out << "seed " << replay.seed << "\n";
    if (!replay.now.empty()) out << "now " << replay.now << "\n";
    if (!replay.language.empty()) out << "language " << Escape(replay.language) << "\n";
    for (const ReplayEntry& e : replay.entries) {
        if (e.kind == ReplayEntry::Kind::number)
            out << "int " << Escape(e.key) << " " << e.number << "\n";
        else
            out << (e.kind == ReplayEntry::Kind::checked ? "checked " : "string ") << Escape(e.key) << " "
                << Escape(e.text) << "\n";
    }
    char line[96];
    for (const auto& [frame, dt] : replay.frameTimes) {
        std::snprintf(line, sizeof line, "dt %ld %.9g\n", frame, double(dt));
        out << line;
    }
    for (const ReplayEvent& e : replay.events) {
        static const char* names[] = {"down", "move", "up", "back", "focus"};
        if (e.kind == ReplayEvent::Kind::back || e.kind == ReplayEvent::Kind::focus)
            std::snprintf(line, sizeof line, "%s %ld\n", names[int(e.kind)], e.frame);
        else
            std::snprintf(line, sizeof line, "%s %ld %.9g %.9g\n", names[int(e.kind)], e.frame,
                          double(e.position.x), double(e.position.y));
        out << line;
    }
    out << "end " << replay.endFrame << "\n";
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f || !(f << out.str()) || !f.flush()) {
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
    Replay replay;
    std::string line;
    int number = 0;
    bool ended = false;
    auto fail = [&](const std::string& why) {
        error = file + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(f, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != kMagic) return fail("not a replay file (it must start with \"kestrovan-replay 1\")");
            continue;
        }
        // The writer puts one space between words; a line of spaces alone counts as empty.
        const std::vector<std::string_view> w = engine::scan::Words(line, " ");
        if (w.empty()) continue;
        if (ended) return fail("nothing may follow \"end\"");
        const std::string_view cmd = w[0];
        if (cmd == "seed" && w.size() == 2 && Number(w[1], replay.seed)) continue;
        if (cmd == "now" && w.size() == 2) {
            replay.now = std::string(w[1]);
            continue;
        }
        if (cmd == "language" && w.size() == 2) {
            auto text = Unescape(w[1]);
            if (!text) return fail("bad escape in the language");
            replay.language = *text;
            continue;
        }
        if ((cmd == "string" || cmd == "checked") && w.size() == 3) {
            auto key = Unescape(w[1]);
            auto text = Unescape(w[2]);
            if (!key || !text || key->empty()) return fail("bad entry");
            replay.entries.push_back(
                {cmd == "checked" ? ReplayEntry::Kind::checked : ReplayEntry::Kind::string, *key, *text, 0});
            continue;
        }
        if (cmd == "int" && w.size() == 3) {
            auto key = Unescape(w[1]);
            int value = 0;
            if (!key || key->empty() || !Number(w[2], value)) return fail("bad int entry");
            replay.entries.push_back({ReplayEntry::Kind::number, *key, {}, value});
            continue;
        }
        long frame = 0;
        if (cmd == "dt" && w.size() == 3) {
            float dt = 0;
            if (!Number(w[1], frame) || !Number(w[2], dt) || !(dt > 0 && dt <= 1))
                return fail("bad frame time");
            if (!replay.frameTimes.empty() && frame <= replay.frameTimes.back().first)
                return fail("frame times must come in frame order");
            replay.frameTimes.emplace_back(frame, dt);
            continue;
        }
        if ((cmd == "back" || cmd == "focus") && w.size() == 2 && Number(w[1], frame)) {
            if (!replay.events.empty() && frame < replay.events.back().frame)
                return fail("events out of frame order");
            replay.events.push_back(
                {cmd == "back" ? ReplayEvent::Kind::back : ReplayEvent::Kind::focus, frame, {}});
            continue;
        }
        if ((cmd == "down" || cmd == "move" || cmd == "up") && w.size() == 4) {
            engine::Vec2 p;
            if (!Number(w[1], frame) || !Number(w[2], p.x) || !Number(w[3], p.y))
                return fail("bad pointer step");
            if (!replay.events.empty() && frame < replay.events.back().frame)
                return fail("events out of frame order");
            const auto kind = cmd == "down"   ? ReplayEvent::Kind::down
                              : cmd == "move" ? ReplayEvent::Kind::move
                                              : ReplayEvent::Kind::up;
            replay.events.push_back({kind, frame, p});
            continue;
        }
        if (cmd == "end" && w.size() == 2 && Number(w[1], replay.endFrame)) {
            ended = true;
            continue;
        }
        return fail("cannot read \"" + line + "\"");
    }
    if (number == 0) return fail("the file is empty");
    if (!ended) return fail("the replay has no \"end\" line (the recording was cut short)");
    return replay;
}

ReplayRecorder::ReplayRecorder(Replay& replay) : replay_(replay) {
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
    input::Input::onFocusLost = focusLost_;
}

void ReplayRecorder::FrameTime(long frame, float seconds) {
    if (!replay_.frameTimes.empty() && replay_.frameTimes.back().second == seconds) return;
    replay_.frameTimes.emplace_back(frame, seconds);
}

ReplayPlayer::ReplayPlayer(const Replay& replay) : replay_(replay) {
    input::Input::onFrameStart = [this](long frame) {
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
                    if (input::Input::onFocusLost) input::Input::onFocusLost();
                    break;
            }
        }
    };
}

ReplayPlayer::~ReplayPlayer() {
    input::Input::onFrameStart = nullptr;
}

}  // namespace app
