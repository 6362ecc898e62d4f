// Where the renderer's error lines go. Platform failures are reported once, as one clear line
// that says what to do; the game (or a test) may route the lines elsewhere.
#pragma once

#include <atomic>

namespace render {

using LogSink = void (*)(const char* line);

// Replaces the destination of error lines (nullptr restores standard error). Returns the old one.
LogSink SetLogSink(LogSink sink);

// Writes one line, prefixed with "render: ".
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A flag for a fault that may repeat every frame (a bad draw item, a bad read-back rectangle):
// the first occurrence is logged, later ones are dropped so the log stays readable.
class OnceFlag {
public:
    bool First() { return !fired_.exchange(true); }

private:
    std::atomic<bool> fired_{false};
};

}  // namespace render
