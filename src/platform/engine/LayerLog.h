// The one log path of the engine and the platform layers. Every line carries its layer's prefix
// ("render: ", "settings store: "; none on the game's own debug lines) and goes to one
// replaceable sink, standard error by default, so a test that captures the log sees every
// layer's lines in the order they were written. OnceFlag keeps a fault that may repeat every
// frame to its first line.
#pragma once

#include <atomic>
#include <cstdarg>
#include <functional>
#include <string_view>

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

// Replaces the destination of every line (an empty sink restores standard error); returns the
// old one.
LogSink SetLogSink(LogSink sink);

// A layer's log: called like printf, it writes one line with the layer's prefix.
class LayerLog {
public:
    explicit constexpr LayerLog(const char* prefix) : prefix_(prefix) {}
    void operator()(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // Text that is already formatted, written as it stands.
    void Line(std::string_view text) const;
    void Write(const char* format, va_list args) const;

private:
    const char* prefix_;
};

class OnceFlag {
public:
    // True the first time (since the last ForgetLoggedOnce).
    bool First();

private:
    std::atomic<unsigned> firedIn_{0};
};

// Lets every OnceFlag fire again; tests use it to see a once-only line from a clean slate.
void ForgetLoggedOnce();

// The game's debug log: plain lines, no levels, no prefix.
inline constexpr LayerLog gameLog{""};
inline void Log(std::string_view line) {
    gameLog.Line(line);
}
void Logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine

// Each platform layer's log, by the name its code calls. A layer's faults are reported once, as
// one clear line that says what happens next or what to install.
namespace audio {
inline constexpr engine::LayerLog LogError{"audio: "};
using engine::OnceFlag;
}  // namespace audio
namespace render {
inline constexpr engine::LayerLog LogError{"render: "};
using engine::OnceFlag;
}  // namespace render
namespace text {
inline constexpr engine::LayerLog LogError{"text: "};
using engine::OnceFlag;
}  // namespace text
namespace physics {
inline constexpr engine::LayerLog LogError{"physics: "};
}  // namespace physics
namespace store {
inline constexpr engine::LayerLog LogError{"settings store: "};
}  // namespace store
namespace device {
// The device layer's lines name the service they come from.
inline constexpr engine::LayerLog LogDeviceId{"device id: "};
inline constexpr engine::LayerLog LogOpenAddress{"open address: "};
}  // namespace device
namespace net {
// A client that cannot start at all says so once; a request that fails is not a layer failure:
// its owner reads the request's own error text.
inline constexpr engine::LayerLog LogError{"net: "};
}  // namespace net
namespace notifications {
inline constexpr engine::LayerLog LogLine{"notifications: "};
}  // namespace notifications
namespace push {
inline constexpr engine::LayerLog LogLine{"push: "};
}  // namespace push
namespace recording {
inline constexpr engine::LayerLog LogLine{"recording: "};
}  // namespace recording
