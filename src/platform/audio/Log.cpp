// Error lines of the sound layer, by default on standard error.
#include "platform/audio/Log.h"

#include <cstdarg>
#include <cstdio>

namespace audio {
namespace {

void StderrSink(const char* line) {
    std::fprintf(stderr, "%s\n", line);
}

std::atomic<LogSink> gSink{&StderrSink};

// A flag counts as fired only in the generation it fired in; forgetting starts a new one.
std::atomic<unsigned> gGeneration{1};

}  // namespace

LogSink SetLogSink(LogSink sink) {
    return gSink.exchange(sink ? sink : &StderrSink);
}

void LogError(const char* format, ...) {
    char line[1024];
    int used = std::snprintf(line, sizeof line, "audio: ");
    va_list args;
    va_start(args, format);
    std::vsnprintf(line + used, sizeof line - used, format, args);
    va_end(args);
    gSink.load()(line);
}

bool OnceFlag::First() {
    const unsigned generation = gGeneration.load();
    return firedIn_.exchange(generation) != generation;
}

void ForgetLoggedOnce() {
    gGeneration.fetch_add(1);
}

}  // namespace audio
