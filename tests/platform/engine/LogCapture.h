// Collects every log line (the game's debug lines and every platform layer's) while it lives,
// and puts the previous sink back when it goes. Lines keep their layer prefix.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/LayerLog.h"

class LogCapture {
public:
    LogCapture()
        : previous_(engine::SetLogSink([this](std::string_view line) { lines_.emplace_back(line); })) {}
    ~LogCapture() { engine::SetLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    bool Mentions(std::string_view text) const {
        for (const std::string& line : lines_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // All lines, one a line, for a failure message.
    std::string Text() const {
        std::string text;
        for (const std::string& line : lines_)
            text += line + "\n";
        return text;
    }

private:
    std::vector<std::string> lines_;
    engine::LogSink previous_;
};
