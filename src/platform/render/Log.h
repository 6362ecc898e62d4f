// Where the renderer's error lines go. Platform failures are reported once, as one clear line
// that says what to do; the game (or a test) may route the lines elsewhere.
#pragma once

#include "platform/engine/LayerLog.h"

namespace render {

using LogSink = engine::LayerLogSink;

// Replaces the destination of error lines (nullptr restores standard error). Returns the old one.
LogSink SetLogSink(LogSink sink);

// Writes one line, prefixed with "render: ".
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A fault that may repeat every frame is logged only the first time.
using OnceFlag = engine::OnceFlag;

}  // namespace render
