// The error lines of one platform layer (render, text, audio ...): each line carries the layer's
// prefix and goes to a replaceable sink, standard error by default. OnceFlag keeps a fault that
// may repeat every frame to its first line.
#pragma once

#include <atomic>
#include <cstdarg>

namespace engine {

using LayerLogSink = void (*)(const char* line);

class LayerLog {
public:
    explicit constexpr LayerLog(const char* prefix) : prefix_(prefix) {}
    // nullptr restores standard error; returns the old sink.
    LayerLogSink SetSink(LayerLogSink sink);
    void Write(const char* format, va_list args);

private:
    const char* prefix_;
    std::atomic<LayerLogSink> sink_{nullptr};  // null: standard error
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

}  // namespace engine
