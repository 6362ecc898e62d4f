// Where the text layer's error lines go. A missing font, a damaged font file or an atlas that
// is too small is reported once, as one line that says what to do; tests route the lines
// elsewhere to check them.
#pragma once

#include "platform/engine/LayerLog.h"

namespace text {

using LogSink = engine::LayerLogSink;

// Replaces the destination of error lines (nullptr restores standard error). Returns the old one.
LogSink SetLogSink(LogSink sink);

// Writes one line, prefixed with "text: ".
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A fault that may repeat every frame is logged only the first time.
using OnceFlag = engine::OnceFlag;

}  // namespace text
