/*
 * Builds timestamped log lines and collects them in one shared buffer that goes to standard error
 * in batches. LogLine filters by level, appends under the mutex and writes at once for a warning,
 * an error or a large backlog; other text waits for FlushLog. The level is atomic, so filtering
 * takes no lock.
 */
#include "scored/Log.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace scored {

namespace {

std::atomic<LogLevel> gLevel{LogLevel::info};
std::mutex gMutex;  // the checkpoint thread logs too
std::string gBuffer;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return "debug";
        case LogLevel::info:
            return "info";
        case LogLevel::warn:
            return "warn";
        case LogLevel::error:
            return "error";
        case LogLevel::off:
            break;
    }
    return "off";
}

void WriteAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so done advances until the rest has gone out.
        const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;  // nowhere to report a broken log
        done += std::size_t(n);
    }
}

}  // namespace

std::optional<LogLevel> ParseLogLevel(std::string_view name) {
    for (LogLevel l : {LogLevel::debug, LogLevel::info, LogLevel::warn, LogLevel::error, LogLevel::off})
        if (name == LevelName(l)) return l;
    return std::nullopt;
}

void SetLogLevel(LogLevel level) {
    gLevel = level;
}

bool LogEnabled(LogLevel level) {
    // The comparison needs LogLevel's values to rise with severity.
    return level != LogLevel::off && level >= gLevel.load();
}

void LogLine(LogLevel level, std::string_view text) {
    if (!LogEnabled(level)) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ %s ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, now.tv_nsec / 1000000,
                  LevelName(level));
    std::lock_guard lock(gMutex);
    gBuffer += stamp;
    gBuffer += text;
    gBuffer += '\n';
    // Writing the whole buffer, not just this line, keeps earlier info lines ahead of the warning.
    if (level >= LogLevel::warn || gBuffer.size() > 64 * 1024) {
        WriteAll(gBuffer);
        gBuffer.clear();
    }
}

void FlushLog() {
    std::lock_guard lock(gMutex);
    if (gBuffer.empty()) return;
    WriteAll(gBuffer);
    gBuffer.clear();
}

std::string DeviceTag(std::string_view idUser) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : idUser) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // Keeps the upper 32 bits as eight zero-padded hex digits. The same id gives the same tag, but
    // two ids can share one.
    char tag[16];
    std::snprintf(tag, sizeof tag, "%08x", unsigned(h >> 32));
    return tag;
}

}  // namespace scored
