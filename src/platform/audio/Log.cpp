// Error lines of the sound layer, by default on standard error.
#include "platform/audio/Log.h"

namespace audio {

namespace {
engine::LayerLog gLog{"audio: "};
}  // namespace

LogSink SetLogSink(LogSink sink) {
    return gLog.SetSink(sink);
}

void LogError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    gLog.Write(format, args);
    va_end(args);
}

}  // namespace audio
