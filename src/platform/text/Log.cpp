// Error lines of the text layer, by default on standard error.
#include "platform/text/Log.h"

#include <cstdarg>
#include <cstdio>

namespace text {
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
    int used = std::snprintf(line, sizeof line, "text: ");
    va_list args;
    va_start(args, format);
    std::vsnprintf(line + used, sizeof line - used, format, args);
    va_end(args);
    gSink.load()(line);
}

}  // namespace text
