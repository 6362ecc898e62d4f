// The server's one log path: lines on standard error, each with a UTC time and its level.
// Request lines are gathered and written once per turn of the event loop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scored {

enum class LogLevel { debug, info, warn, error, off };

std::optional<LogLevel> ParseLogLevel(std::string_view name);
void SetLogLevel(LogLevel level);
bool LogEnabled(LogLevel level);

// Buffered; FlushLog writes what has gathered. Lines at warn and above are written at once.
void LogLine(LogLevel level, std::string_view text);
void FlushLog();

// A short stable tag for a device id: requests of one player can be followed in the log
// without the id itself, which is all a client needs to post in that player's name.
std::string DeviceTag(std::string_view idUser);

}  // namespace scored
