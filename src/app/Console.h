// The headless console: one command a line in, exactly one answer line out (a value, "ok" or
// "error: <reason>"). Tests, benchmarks, bots and people drive the whole game with it.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace store {
class SettingsStore;
}

namespace app {

struct ConsoleHost {
    // Runs one frame of `seconds` unscaled time (the front end's whole frame: input, world, clock).
    std::function<void(float seconds)> stepFrame;
    store::SettingsStore* settings = nullptr;
    // Writes a PNG of what the player sees; false with a reason when it cannot.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    // Describes the playing hero ("x=.. y=.. lane=.. status=..") or "absent".
    std::function<std::string()> hero;
    // Where the main camera draws from ("x=.. y=.. z=.. shake=.."), or "absent".
    std::function<std::string()> camera;
};

class Console {
public:
    explicit Console(ConsoleHost host) : host_(std::move(host)) {}

    // The answer to one command line, always on one line: a backslash, a line break, a carriage
    // return and a NUL in it are written as \\, \n, \r and \0. `quit` is set by the quit command.
    std::string Execute(std::string_view line);
    bool quitRequested() const { return quit_; }

    // Reads commands until end of input, quit or Interrupt(), answering each on `out`.
    int Run(std::FILE* in, std::FILE* out);

    // From a signal handler (SIGTERM, SIGINT): the running command stops at its next frame and
    // the console stops reading, also while it waits for a line.
    static void Interrupt();
    static bool Interrupted();
    static std::string OneLine(std::string_view answer);

private:
    std::string Answer(std::string_view line);
    std::string RunFrames(long frames);
    std::string Wait(double seconds);
    std::string WaitRealTime(double seconds);
    std::string Store(std::string_view rest);
    std::string Progress(std::string_view rest);
    // "swipe left|right|up|down", "doubletap", "tap X Y", "back".
    std::string Gesture(std::string_view gesture, std::string_view rest);
    // "key NAME", "pad BUTTON", "pad AXIS VALUE": through SDL's event queue.
    std::string Device(std::string_view device, std::string_view rest);

    ConsoleHost host_;
    bool quit_ = false;
};

}  // namespace app
