// The engine's debug log: plain lines, no levels. Tests can capture it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

void Log(std::string_view line);
// printf-style convenience.
void Logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Replaces the sink (stderr by default); pass an empty function to restore it.
void SetLogSink(std::function<void(std::string_view)> sink);

}  // namespace engine
