// Error lines of the text layer, by default on standard error.
#include "platform/text/Log.h"

namespace text {

namespace {
engine::LayerLog gLog{"text: "};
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

}  // namespace text
