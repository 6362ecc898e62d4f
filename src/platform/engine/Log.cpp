/*
 * Passes debug lines to one process-wide replaceable function, or to standard error while none is
 * set; Logf formats its text first and then goes through Log.
 */
#include "platform/engine/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
std::function<void(std::string_view)>& Sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}
}  // namespace

void Log(std::string_view line) {
    if (Sink()) {
        Sink()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

void Logf(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Text beyond 1023 characters is cut, leaving room for the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Log(buffer);
}

void SetLogSink(std::function<void(std::string_view)> sink) {
    Sink() = std::move(sink);
}

}  // namespace engine
