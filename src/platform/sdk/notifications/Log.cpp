/*
 * Sends this layer's printf-style lines through one shared log, which holds the prefix and the
 * replaceable sink.
 */
#include "platform/sdk/notifications/Log.h"

namespace notifications {
namespace {
engine::LayerLog gLog{"notifications: "};
}  // namespace

engine::LayerLogSink SetLogSink(engine::LayerLogSink sink) {
    return gLog.SetSink(sink);
}

void LogLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    gLog.Write(format, args);
    va_end(args);
}

}  // namespace notifications
