// Where the network layer's error lines go: a client that cannot start at all says so once. A
// request that fails is not a layer failure; its owner reads the request's own error text.
#pragma once

#include "platform/engine/LayerLog.h"

namespace net {

using LogSink = engine::LayerLogSink;

// Replaces the destination of error lines (nullptr restores standard error). Returns the old one.
LogSink SetLogSink(LogSink sink);

// Writes one line, prefixed with "net: ".
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace net
