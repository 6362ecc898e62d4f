// Error lines of the renderer, by default on standard error.
#include "platform/render/Log.h"

namespace render {

namespace {
engine::LayerLog gLog{"render: "};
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

}  // namespace render
