// Error lines of the renderer, by default on standard error.
#include "platform/render/Log.h"

#include <cstdarg>
#include <cstdio>

namespace render {
namespace {

void StderrSink(const char* line) {
    std::fprintf(stderr, "%s\n", line);
}

std::atomic<LogSink> gSink{&StderrSink};

}  // namespace

LogSink SetLogSink(LogSink sink) {
    return gSink.exchange(sink ? sink : &StderrSink);
}

void LogError(const char* format, ...) {
    char line[1024];
    int used = std::snprintf(line, sizeof line, "render: ");
    va_list args;
    va_start(args, format);
    std::vsnprintf(line + used, sizeof line - used, format, args);
    va_end(args);
    gSink.load()(line);
}

}  // namespace render
