// Error lines of the network layer, by default on standard error.
#include "platform/net/Log.h"

namespace net {

namespace {
engine::LayerLog gLog{"net: "};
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

}  // namespace net
