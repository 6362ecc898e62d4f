// Where the text layer's error lines go. A missing font, a damaged font file or an atlas that
// is too small is reported once, as one line that says what to do; tests route the lines
// elsewhere to check them.
#pragma once

#include <atomic>

namespace text {

using LogSink = void (*)(const char* line);

// Replaces the destination of error lines (nullptr restores standard error). Returns the old one.
LogSink SetLogSink(LogSink sink);

// Writes one line, prefixed with "text: ".
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// For a fault that could repeat on every label or every frame: only the first is logged.
class OnceFlag {
public:
    bool First() { return !fired.exchange(true); }

private:
    std::atomic<bool> fired{false};
};

}  // namespace text
