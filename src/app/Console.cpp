#include "app/Console.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/SceneQueries.h"
#include "core/ModulesFields.h"
#include "platform/engine/TextScan.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"

namespace app {

namespace {
using engine::scan::NextWord;
using engine::scan::Trim;

constexpr float kFrame = 1.0f / 60.0f;

std::string Error(std::string_view why) {
    return "error: " + std::string(why);
}
}  // namespace

std::string Console::RunFrames(long frames) {
    for (long i = 0; i < frames && !quit_; ++i)
        host_.stepFrame(kFrame);
    return "ok";
}

std::string Console::Wait(double seconds) {
    // Counted in unscaled time, so a wait ends while the game is paused.
    double passed = 0;
    while (passed + 1e-9 < seconds) {
        host_.stepFrame(kFrame);
        passed += kFrame;
    }
    return "ok";
}

std::string Console::Store(std::string_view rest) {
    if (!host_.settings) return Error("no settings store");
    std::string_view verb = NextWord(rest);
    std::string_view key = NextWord(rest);
    if (key.empty()) return Error("store " + std::string(verb) + " needs a key");
    store::SettingsStore& s = *host_.settings;
    std::string k(key);
    if (verb == "get") {
        if (auto v = s.GetStringEntry(k)) return *v;
        if (auto v = s.GetIntEntry(k)) return std::to_string(*v);
        return "absent";
    }
    if (verb == "set") {
        s.SetString(k, std::string(rest));
        return s.Save() ? "ok" : Error("the store could not be written");
    }
    if (verb == "setint") {
        const std::optional<int> value = engine::scan::Whole<int>(Trim(rest));
        if (!value) return Error("store setint needs a whole number");
        s.SetInt(k, *value);
        return s.Save() ? "ok" : Error("the store could not be written");
    }
    if (verb == "del") {
        s.DeleteKey(k);
        return s.Save() ? "ok" : Error("the store could not be written");
    }
    return Error("store takes get, set, setint or del");
}

// Gestures take the path a finger takes: queued on the input layer, played over the next frames.
std::string Console::Gesture(std::string_view gesture, std::string_view rest) {
    if (gesture == "swipe") {
        const std::string_view direction = NextWord(rest);
        if (direction == "left")
            input::Input::QueueSwipe(input::Swipe::left);
        else if (direction == "right")
            input::Input::QueueSwipe(input::Swipe::right);
        else if (direction == "up")
            input::Input::QueueSwipe(input::Swipe::up);
        else if (direction == "down")
            input::Input::QueueSwipe(input::Swipe::down);
        else
            return Error("swipe takes left, right, up or down");
        return "ok";
    }
    if (gesture == "doubletap") {
        input::Input::QueueDoubleTap();
        return "ok";
    }
    if (gesture == "back") {
        input::Input::PressBack();
        return "ok";
    }
    // tap X Y
    float xy[2];
    for (float& v : xy) {
        const std::optional<float> number = engine::scan::Real<float>(NextWord(rest));
        if (!number) return Error("tap needs two numbers: X Y on the 480 x 800 canvas");
        v = *number;
    }
    if (xy[0] < 0 || xy[0] > 480 || xy[1] < 0 || xy[1] > 800)
        return Error("tap position is outside the 480 x 800 canvas");
    input::Input::QueueTap({xy[0], xy[1]});
    return "ok";
}

std::string Console::Execute(std::string_view line) {
    line = Trim(line);
    std::string_view rest = line;
    std::string_view cmd = NextWord(rest);
    rest = Trim(rest);
    try {
        if (cmd == "frames" || cmd == "wait") {
            const std::optional<double> n = engine::scan::Real<double>(rest);
            if (!n || *n < 0)
                return Error(std::string(cmd) + " needs a number of " +
                             (cmd == "frames" ? "frames" : "seconds"));
            if (cmd == "frames") {
                if (*n != std::floor(*n)) return Error("frames needs a whole number");
                return RunFrames(long(*n));
            }
            return Wait(*n);
        }
        if (cmd == "get") {
            std::string out;
            if (!GetModulesField(rest, out)) return Error("no field named '" + std::string(rest) + "'");
            return out;
        }
        if (cmd == "set") {
            std::string_view name = NextWord(rest);
            std::string error;
            if (!SetModulesField(name, rest, error)) return Error(error);
            return "ok";
        }
        if (cmd == "call") {
            std::string out;
            if (!CallModulesOperation(rest, out))
                return Error("no operation named '" + std::string(rest) + "'");
            return out;
        }
        if (cmd == "swipe" || cmd == "doubletap" || cmd == "tap" || cmd == "back") return Gesture(cmd, rest);
        if (cmd == "click") {
            std::string error;
            if (!ClickButtonNamed(rest, error)) return Error(error);
            return "ok";
        }
        if (cmd == "find") return ObjectState(rest);
        if (cmd == "text") {
            std::string out, error;
            if (!LabelText(rest, out, error)) return Error(error);
            // One answer, one line: a label's line breaks are written as "\n".
            std::string line;
            for (char c : out) {
                if (c == '\n')
                    line += "\\n";
                else if (c != '\r')
                    line += c;
            }
            return line;
        }
        if (cmd == "store") return Store(rest);
        if (cmd == "hero") return host_.hero ? host_.hero() : std::string("absent");
        if (cmd == "screenshot") {
            if (rest.empty()) return Error("screenshot needs a file name");
            std::string error;
            if (!host_.screenshot) return Error("not available yet");
            if (!host_.screenshot(std::string(rest), error)) return Error(error);
            return "ok";
        }
        if (cmd == "quit") {
            quit_ = true;
            return "ok";
        }
        return Error("unknown command '" + std::string(cmd) + "'");
    } catch (const std::exception& e) {
        // A programming error inside the game: report it on this line rather than losing the session.
        return Error(std::string("the game failed: ") + e.what());
    }
}

int Console::Run(std::FILE* in, std::FILE* out) {
    std::string line;
    int c;
    auto flushLine = [&] {
        std::string_view t = Trim(line);
        if (!t.empty() && t.front() != '#') {
            std::string answer = Execute(t);
            std::fprintf(out, "%s\n", answer.c_str());
            std::fflush(out);
        }
        line.clear();
    };
    while (!quit_ && (c = std::fgetc(in)) != EOF) {
        if (c == '\n')
            flushLine();
        else
            line.push_back(char(c));
    }
    if (!quit_ && !line.empty()) flushLine();
    return 0;
}

}  // namespace app
