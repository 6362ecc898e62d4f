// Stepwise routines as C++20 coroutines. A routine runs on the main thread, started by a
// behaviour, and waits between frames on game time, on the next frame, or on a condition:
//
//   engine::Routine PageX::LoadList() {
//       co_await engine::WaitSeconds(0.1f);
//       co_await engine::WaitUntil([&] { return request.done(); });
//   }
//   StartRoutine(LoadList());
//
// A routine ends with its behaviour: when the behaviour is destroyed or its object is
// deactivated, the routine's frame is destroyed without resuming it.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "platform/engine/Time.h"

namespace engine {

// Anything a routine can wait on: the engine asks Ready() once a frame.
class Waiter {
public:
    virtual ~Waiter() = default;
    virtual bool Ready() const = 0;
};

class Routine {
public:
    struct promise_type {
        const Waiter* waiter = nullptr;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Base of the awaitables: suspends and registers itself as the routine's current wait.
template <class Derived>
class Awaitable : public Waiter {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
        static_cast<Derived*>(this)->OnSuspend();
        h.promise().waiter = this;
    }
    void await_resume() const noexcept {}
    void OnSuspend() {}
};

// Waits `seconds` of game time (frozen while the time scale is 0).
class WaitSeconds : public Awaitable<WaitSeconds> {
public:
    explicit WaitSeconds(float seconds) : seconds_(seconds) {}
    void OnSuspend() { due_ = Time::time + seconds_; }
    bool Ready() const override { return Time::time >= due_; }

private:
    float seconds_;
    double due_ = 0;
};

// Waits until the next frame.
class WaitFrame : public Awaitable<WaitFrame> {
public:
    void OnSuspend() { frame_ = Time::frameCount; }
    bool Ready() const override { return Time::frameCount > frame_; }

private:
    std::int64_t frame_ = 0;
};

// Waits until the condition holds (checked once a frame, starting with the next frame).
class WaitUntil : public Awaitable<WaitUntil> {
public:
    explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}
    bool Ready() const override { return condition_(); }

private:
    std::function<bool()> condition_;
};

}  // namespace engine
