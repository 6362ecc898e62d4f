// Where the sound layer's error lines go. A platform failure (no sound card, a refused setting) is
// reported once, as one clear line that says what happens next; the game or a test may route the
// lines elsewhere.
#pragma once

#include <atomic>

namespace audio {

using LogSink = void (*)(const char* line);

// Replaces the destination of error lines (nullptr restores standard error). Returns the old one.
LogSink SetLogSink(LogSink sink);

// Writes one line, prefixed with "audio: ".
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A flag for a fault that may repeat every frame (a bad pitch set each frame, too many sounds at
// once): the first occurrence is logged, later ones are dropped so the log stays readable.
class OnceFlag {
public:
    bool First();

private:
    std::atomic<unsigned> firedIn_{0};
};

// Lets every OnceFlag fire again. Tests use it to see a once-only line from a clean slate.
void ForgetLoggedOnce();

}  // namespace audio
