// Where the sound layer's error lines go. A platform failure (no sound card, a refused setting) is
// reported once, as one clear line that says what happens next; the game or a test may route the
// lines elsewhere.
#pragma once

#include "platform/engine/LayerLog.h"

namespace audio {

using LogSink = engine::LayerLogSink;

// Replaces the destination of error lines (nullptr restores standard error). Returns the old one.
LogSink SetLogSink(LogSink sink);

// Writes one line, prefixed with "audio: ".
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A fault that may repeat every frame is logged only the first time.
using OnceFlag = engine::OnceFlag;
// Lets every OnceFlag fire again. Tests use it to see a once-only line from a clean slate.
inline void ForgetLoggedOnce() {
    engine::ForgetLoggedOnce();
}

}  // namespace audio
