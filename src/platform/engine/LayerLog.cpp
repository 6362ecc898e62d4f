#include "platform/engine/LayerLog.h"

#include <cstdio>

namespace engine {

namespace {
// A flag counts as fired only in the generation it fired in; forgetting starts a new one.
std::atomic<unsigned> gGeneration{1};
}  // namespace

LayerLogSink LayerLog::SetSink(LayerLogSink sink) {
    return sink_.exchange(sink);
}

void LayerLog::Write(const char* format, va_list args) {
    char line[1024];
    int used = std::snprintf(line, sizeof line, "%s", prefix_);
    if (used < 0) used = 0;
    std::vsnprintf(line + used, sizeof line - std::size_t(used), format, args);
    if (LayerLogSink sink = sink_.load())
        sink(line);
    else
        std::fprintf(stderr, "%s\n", line);
}

bool OnceFlag::First() {
    const unsigned generation = gGeneration.load();
    return firedIn_.exchange(generation) != generation;
}

void ForgetLoggedOnce() {
    gGeneration.fetch_add(1);
}

}  // namespace engine
