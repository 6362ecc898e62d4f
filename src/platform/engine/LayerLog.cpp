#include "platform/engine/LayerLog.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

namespace {

// The sound layer may report from its own thread; the lock keeps lines whole and in order.
std::mutex& SinkLock() {
    static std::mutex lock;
    return lock;
}
// Never destroyed: a layer may still report while the program's statics are torn down.
LogSink& Sink() {
    static LogSink* sink = new LogSink;
    return *sink;
}

void Emit(std::string_view line) {
    std::lock_guard<std::mutex> hold(SinkLock());
    if (Sink())
        Sink()(line);
    else
        std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

// A flag counts as fired only in the generation it fired in; forgetting starts a new one.
std::atomic<unsigned> gGeneration{1};

}  // namespace

LogSink SetLogSink(LogSink sink) {
    std::lock_guard<std::mutex> hold(SinkLock());
    std::swap(Sink(), sink);
    return sink;
}

void LayerLog::Line(std::string_view text) const {
    std::string line(prefix_);
    line += text;
    Emit(line);
}

void LayerLog::Write(const char* format, va_list args) const {
    // Most lines fit the stack buffer; a longer one (a shader's compile log, an integrity
    // report) is formatted again at its full length rather than cut.
    char buffer[1024];
    int used = std::snprintf(buffer, sizeof buffer, "%s", prefix_);
    if (used < 0 || std::size_t(used) >= sizeof buffer) used = 0;
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(buffer + used, sizeof buffer - std::size_t(used), format, args);
    if (length >= 0 && std::size_t(used + length) >= sizeof buffer) {
        std::string line(prefix_);
        const std::size_t start = line.size();
        line.resize(start + std::size_t(length) + 1);
        std::vsnprintf(line.data() + start, std::size_t(length) + 1, format, again);
        line.resize(start + std::size_t(length));
        va_end(again);
        Emit(line);
        return;
    }
    va_end(again);
    Emit(std::string_view(buffer, std::size_t(used + std::max(length, 0))));
}

void LayerLog::operator()(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    Write(format, args);
    va_end(args);
}

void Logf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    gameLog.Write(format, args);
    va_end(args);
}

bool OnceFlag::First() {
    const unsigned generation = gGeneration.load();
    return firedIn_.exchange(generation) != generation;
}

void ForgetLoggedOnce() {
    gGeneration.fetch_add(1);
}

}  // namespace engine
