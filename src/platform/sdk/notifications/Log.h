// Where the notification and push layers' lines go: standard error unless routed elsewhere.
#pragma once

#include "platform/engine/LayerLog.h"

namespace notifications {

engine::LayerLogSink SetLogSink(engine::LayerLogSink sink);
// One line, prefixed with "notifications: ".
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace notifications
