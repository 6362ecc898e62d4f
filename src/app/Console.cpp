/*
 * Drives a running game from lines of text and answers each command with one line. Run gathers
 * input into lines, Execute hands each to Answer, which picks a helper by the first word, and
 * OneLine makes the result fit on a line. Commands that wait step the game themselves through
 * host_ and answer once the frames are played. Gestures, keys and pad input are only queued, so a
 * command that plays frames must follow before they show. Run's loop ends on quit, on the end of
 * the input, or on the flag that Interrupt sets.
 */
#include "app/Console.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "app/SceneQueries.h"
#include "core/ModulesFields.h"
#include "platform/engine/TextScan.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/SdlEvents.h"
#include "platform/store/SettingsStore.h"
#include "progress/ProgressKeeper.h"

namespace app {

namespace {
using engine::scan::NextWord;
using engine::scan::Trim;

// The step given to every frame whatever the real clock says, so the same commands play the same
// number of frames on a fast or a slow machine.
constexpr float kFrame = 1.0f / 60.0f;
// One command runs at most a day of game time.
constexpr double kMostSeconds = 24 * 60 * 60;
// 86400 seconds at 60 frames each make 5184000 frames, which fits a long even where that has 32
// bits.
constexpr long kMostFrames = long(kMostSeconds * 60);
// A real-time wait stands in for a player waiting on a screen: ten minutes is plenty.
constexpr double kMostRealSeconds = 600;

std::string Error(std::string_view why) {
    return "error: " + std::string(why);
}

// Set by a signal; the pipe wakes a console waiting for its next line.
volatile std::sig_atomic_t interrupted = 0;
// Atomic because Interrupt may read it in the middle of other code. It is -1 until the pipe
// exists, and Interrupt then sets only the flag.
std::atomic<int> wakeWrite{-1};
int wakeRead = -1;

// The pipe is made once and kept for the life of the process, so a second Run finds it open.
// Neither end blocks: a write to a full pipe fails at once instead of hanging a signal handler,
// and a full pipe wakes the reader just as well.
bool OpenWakePipe() {
    if (wakeRead >= 0) return true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    wakeRead = fds[0];
    wakeWrite = fds[1];
    return true;
}

// Nothing after this word: "swipe left now" is not "swipe left".
bool Ends(std::string_view rest) {
    return Trim(rest).empty();
}

}  // namespace

// Does only what a signal handler may: sets a flag and calls write. The flag goes first, so a
// console woken by the byte already finds it set. Nothing here clears the flag, so after it the
// waiting commands stop with an error before their next frame.
void Console::Interrupt() {
    interrupted = 1;
    const int fd = wakeWrite.load();
    if (fd >= 0) {
        const char byte = 1;
        // The result is dropped because the byte is only a nudge and the flag carries the news.
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
}

bool Console::Interrupted() {
    return interrupted != 0;
}

// The backslash is escaped too, so a reader can undo the answer exactly: a line break becomes \n,
// while a backslash followed by an n in the text becomes \\n.
std::string Console::OneLine(std::string_view answer) {
    std::string out;
    out.reserve(answer.size());
    for (char c : answer) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The interrupt is looked at before each frame, so a long run stops within one frame of it. Zero
// frames answer "ok" without stepping.
std::string Console::RunFrames(long frames) {
    for (long i = 0; i < frames && !quit_; ++i) {
        if (Interrupted()) return Error("stopped: the game was asked to quit");
        host_.stepFrame(kFrame);
    }
    return "ok";
}

std::string Console::Wait(double seconds) {
    // Counted in unscaled time, so a wait ends while the game is paused.
    double passed = 0;
    // The wait is rounded up to whole frames: 0.02 seconds play two, since 0.0167 falls short and
    // 0.0333 is enough. The tiny margin keeps rounding in the running sum from adding one frame
    // more.
    while (passed + 1e-9 < seconds) {
        if (Interrupted()) return Error("stopped: the game was asked to quit");
        host_.stepFrame(kFrame);
        passed += kFrame;
    }
    return "ok";
}

std::string Console::WaitRealTime(double seconds) {
    // Frames at the wall clock's pace: a server on this machine answers between them, as it
    // would in a played game, where headless frames would otherwise outrun it.
    const auto start = std::chrono::steady_clock::now();
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(kFrame));
    auto next = start;
    // The clock ends the loop, not a count of frames, so a slow machine plays fewer frames in the
    // same time.
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
        if (Interrupted()) return Error("stopped: the game was asked to quit");
        host_.stepFrame(kFrame);
        // The deadline moves by a fixed period from the last deadline, not from now. After a frame
        // of 30 ms the next deadline is only about 3 ms away, so the loop catches up instead of
        // drifting.
        next += period;
        std::this_thread::sleep_until(next);
    }
    return "ok";
}

// progress code | state | sync | recover CODE: the progress kept on the score server.
std::string Console::Progress(std::string_view rest) {
    // Asked for again at each command and never kept, as a scene may have no keeper.
    ProgressKeeper* keeper = ProgressKeeper::Current();
    if (!keeper) return Error("no progress keeper in this scene");
    const std::string_view verb = NextWord(rest);
    rest = Trim(rest);
    if (verb == "code" && rest.empty()) return ProgressKeeper::RecoveryCode();
    if (verb == "state" && rest.empty()) return keeper->State();
    if (verb == "sync" && rest.empty()) {
        // The "ok" says that the post was asked for, not that the server has it.
        keeper->PostSoon();
        return "ok";
    }
    if (verb == "recover") {
        if (!keeper->Recover(rest))
            return Error("not a recovery code: 20 letters and digits, in groups of four");
        return "ok";
    }
    return Error("progress takes code, state, sync or recover CODE");
}

std::string Console::Store(std::string_view rest) {
    if (!host_.settings) return Error("no settings store");
    std::string_view verb = NextWord(rest);
    std::string_view key = NextWord(rest);
    // The key is checked before the verb, so a lone "store" or an unknown verb without a key gets
    // this message and not the list of verbs.
    if (key.empty()) return Error("store " + std::string(verb) + " needs a key");
    store::SettingsStore& s = *host_.settings;
    std::string k(key);
    if ((verb == "get" || verb == "del") && !Ends(rest))
        return Error("store " + std::string(verb) + " takes one key");
    if (verb == "get") {
        // Text is tried first, then a whole number; only a key found as neither is "absent".
        if (auto v = s.GetStringEntry(k)) return *v;
        if (auto v = s.GetIntEntry(k)) return std::to_string(*v);
        return "absent";
    }
    if (verb == "set") {
        // The value is all that is left on the line, so it may hold spaces.
        s.SetString(k, std::string(rest));
        // Each change is saved before it is answered, so "ok" means the save succeeded. When
        // saving fails the value has still been set in the store object.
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
        if (!Ends(rest)) return Error("swipe takes one direction");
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
    // Only tap has words of its own to come, so the check for leftovers covers the other two here
    // and tap makes its own below.
    if (gesture != "tap" && !Ends(rest)) return Error(std::string(gesture) + " takes nothing more");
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
    // NextWord shortens rest as it reads, so the first pass takes X and the second Y.
    for (float& v : xy) {
        const std::optional<float> number = engine::scan::Real<float>(NextWord(rest));
        if (!number) return Error("tap needs two numbers: X Y on the 480 x 800 canvas");
        v = *number;
    }
    if (!Ends(rest)) return Error("tap takes two numbers: X Y");
    // The edges belong to the canvas: "tap 0 0" and "tap 480 800" are both taken. Y counts down
    // from the top, so 790 lies near the bottom.
    if (xy[0] < 0 || xy[0] > 480 || xy[1] < 0 || xy[1] > 800)
        return Error("tap position is outside the 480 x 800 canvas");
    input::Input::QueueTap({xy[0], xy[1]});
    return "ok";
}

// A keyboard's key or a game controller's button and stick, put on SDL's event queue as the
// device would: the front end reads them off it at the start of the next frame.
std::string Console::Device(std::string_view device, std::string_view rest) {
    if (device == "key") {
        // The whole rest is the key's name, not its first word, because names such as "Right Ctrl"
        // hold a space.
        if (rest.empty()) return Error("key needs a key name, as SDL names it (Left, A, Space, Right Ctrl)");
        if (!input::PushKeyPress(rest)) return Error("no key named '" + std::string(rest) + "'");
        return "ok";
    }
    const std::string_view name = NextWord(rest);
    rest = Trim(rest);
    if (name.empty()) return Error("pad needs a button (a, start, dpleft ...) or an axis and a value");
    // A second word is what tells an axis from a button: "pad a" presses a button, "pad leftx
    // 32767" moves a stick.
    if (rest.empty()) {
        if (!input::PushPadButton(name))
            return Error("no controller button named '" + std::string(name) + "'");
        return "ok";
    }
    // The bounds are those of a signed 16-bit number, the range of SDL's axes, so 32768 is refused
    // and not wrapped.
    const std::optional<int> value = engine::scan::Whole<int>(rest, -32768, 32767);
    if (!value) return Error("pad AXIS takes a whole number from -32768 to 32767");
    if (!input::PushPadAxis(name, *value))
        return Error("no controller axis named '" + std::string(name) + "'");
    return "ok";
}

// Errors pass through the same escaping as results, so a message with a line break in it cannot
// pass for two answers.
std::string Console::Execute(std::string_view line) {
    return OneLine(Answer(line));
}

// The words cut out here are views into the caller's line, which must stay alive until the answer
// is back.
std::string Console::Answer(std::string_view line) {
    line = Trim(line);
    std::string_view rest = line;
    std::string_view cmd = NextWord(rest);
    rest = Trim(rest);
    try {
        if (cmd == "frames" || cmd == "wait") {
            const std::optional<double> n = engine::scan::Real<double>(rest);
            if (cmd == "frames") {
                // The empty case is tested first, since the comparisons read the number. The last
                // test refuses fractions such as 2.5, which the cast below would quietly cut to 2.
                if (!n || *n < 0 || *n > double(kMostFrames) || *n != std::floor(*n))
                    return Error("frames needs a whole number from 0 to " + std::to_string(kMostFrames));
                return RunFrames(long(*n));
            }
            if (!n || *n < 0 || *n > kMostSeconds)
                return Error("wait needs a number of seconds from 0 to " +
                             std::to_string(long(kMostSeconds)));
            return Wait(*n);
        }
        if (cmd == "realwait") {
            const std::optional<double> n = engine::scan::Real<double>(rest);
            if (!n || *n < 0 || *n > kMostRealSeconds)
                return Error("realwait needs a number of seconds from 0 to " +
                             std::to_string(long(kMostRealSeconds)));
            return WaitRealTime(*n);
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
            // The operation's name is the whole rest of the line.
            if (!CallModulesOperation(rest, out))
                return Error("no operation named '" + std::string(rest) + "'");
            return out;
        }
        if (cmd == "swipe" || cmd == "doubletap" || cmd == "tap" || cmd == "back") return Gesture(cmd, rest);
        if (cmd == "key" || cmd == "pad") return Device(cmd, rest);
        if (cmd == "click") {
            std::string error;
            if (!ClickButtonNamed(rest, error)) return Error(error);
            return "ok";
        }
        if (cmd == "find") return ObjectState(rest);
        if (cmd == "text") {
            std::string out, error;
            if (!LabelText(rest, out, error)) return Error(error);
            return out;
        }
        if (cmd == "store") return Store(rest);
        if (cmd == "progress") return Progress(rest);
        // Checked ahead of all three commands, so "quit now" is an error and the session goes on.
        if ((cmd == "hero" || cmd == "camera" || cmd == "quit") && !rest.empty())
            return Error(std::string(cmd) + " takes nothing more");
        // The host may leave this hook unset, and calling an empty std::function would throw.
        if (cmd == "hero") return host_.hero ? host_.hero() : std::string("absent");
        if (cmd == "camera") return host_.camera ? host_.camera() : std::string("absent");
        if (cmd == "screenshot") {
            if (rest.empty()) return Error("screenshot needs a file name");
            std::string error;
            if (!host_.screenshot) return Error("not available yet");
            if (!host_.screenshot(std::string(rest), error)) return Error(error);
            return "ok";
        }
        if (cmd == "quit") {
            // Only raises the flag: this "ok" is still written, and Run leaves its loop
            // afterwards.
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
    // Waiting on the input and on the wake pipe together, so a signal ends the wait at once
    // rather than when the next line comes (a blocking read would sit through it).
    OpenWakePipe();
    // The input is read through its descriptor, past the FILE's own buffer. Bytes that stdio had
    // already taken from it would not be seen here.
    const int fd = ::fileno(in);
    std::string pending;
    bool atEnd = false;
    auto answer = [&](std::string_view line) {
        const std::string_view t = Trim(line);
        // Blank lines and # comments get no answer, so a script that pairs answers with lines must
        // count commands only.
        if (t.empty() || t.front() == '#') return;
        const std::string reply = Execute(t) + "\n";
        std::fwrite(reply.data(), 1, reply.size(), out);
        // A program at the other end of a pipe may wait for this answer before it sends more, so
        // it cannot sit in the buffer.
        std::fflush(out);
    };
    while (!quit_ && !Interrupted()) {
        // One read can bring several lines. They are answered one at a time before polling again,
        // because poll knows nothing of bytes already taken, and lines behind a "quit" are
        // dropped.
        if (const std::size_t newline = pending.find('\n'); newline != std::string::npos) {
            answer(std::string_view(pending).substr(0, newline));
            // Erased only after the answer, since the line was a view into this string.
            pending.erase(0, newline + 1);
            continue;
        }
        if (atEnd) {
            // A last line without a line break is still a command; an empty rest is passed over.
            answer(pending);
            break;
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        // Without a wake pipe only the first entry is polled and the second keeps its revents of
        // 0. A signal that breaks the poll leads back to the loop's test of the flag.
        if (::poll(fds, wakeRead >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // The byte is left unread, so the pipe stays readable and a later Run would stop at its
        // first poll too.
        if (fds[1].revents != 0) break;
        if (fds[0].revents == 0) continue;
        char chunk[4096];
        // A closed pipe also shows up in revents and reads as 0 bytes, the end of the input. EINTR
        // and EAGAIN are tried again, and any other error counts as the end, so an unfinished line
        // is still answered.
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0)
            pending.append(chunk, std::size_t(n));
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            atEnd = true;
    }
    return 0;
}

}  // namespace app
