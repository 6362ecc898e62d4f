#include "platform/input/Input.h"

#include "platform/ui/EventSystem.h"

namespace input {

using engine::Vec2;

namespace {
constexpr Vec2 kCentre{240, 500};
// Long enough for every sensitivity setting (the page's thresholds are at most ~100 units).
constexpr float kSwipeLength = 160;
}  // namespace

void Input::Dispatch(Step step, Vec2 p) {
    pointer_ = p;
    // Steps played inside BeginFrame belong to this frame; a real pointer's arrive between
    // frames and belong to the next one.
    if (onPointer)
        onPointer(inFrameStart_ ? frame_ : frame_ + 1,
                  step == Step::down ? PointerStep::down
                  : step == Step::up ? PointerStep::up
                                     : PointerStep::move,
                  p);
    ui::EventSystem* events = ui::EventSystem::Current();
    switch (step) {
        case Step::down:
            held_ = true;
            if (events) events->PointerDown(p);
            break;
        case Step::move:
            if (events) events->PointerHeld(p);
            break;
        case Step::up:
            held_ = false;
            if (events) events->PointerUp(p);
            break;
    }
}

void Input::Push(const Event& e) {
    if (scriptNext_ == script_.size()) {
        script_.clear();
        scriptNext_ = 0;
    }
    script_.push_back(e);
}

void Input::QueueSwipe(Swipe direction) {
    Vec2 d{0, 0};
    switch (direction) {
        case Swipe::left:
            d = {-kSwipeLength, 0};
            break;
        case Swipe::right:
            d = {kSwipeLength, 0};
            break;
        case Swipe::up:
            d = {0, -kSwipeLength};
            break;  // up the screen
        case Swipe::down:
            d = {0, kSwipeLength};
            break;
    }
    int base = Busy() ? script_.back().frame + 1 : 0;
    Push({base, Step::down, kCentre});
    Push({base + 1, Step::move, kCentre + d * 0.5f});
    Push({base + 2, Step::move, kCentre + d});
    Push({base + 3, Step::up, kCentre + d});
}

void Input::QueueTap(Vec2 position) {
    int base = Busy() ? script_.back().frame + 1 : 0;
    Push({base, Step::down, position});
    Push({base + 1, Step::up, position});
}

void Input::QueueDoubleTap() {
    QueueTap(kCentre);
    QueueTap(kCentre);
}

void Input::RealPointerDown(Vec2 p) {
    Dispatch(Step::down, p);
}
void Input::RealPointerMove(Vec2 p) {
    if (held_ && onPointer && !(p == pointer_)) onPointer(frame_ + 1, PointerStep::move, p);
    pointer_ = p;
}

void Input::ReplayPointer(PointerStep step, Vec2 p) {
    Dispatch(step == PointerStep::down ? Step::down : step == PointerStep::up ? Step::up : Step::move, p);
}
void Input::RealPointerUp(Vec2 p) {
    Dispatch(Step::up, p);
}

void Input::BeginFrame() {
    ++frame_;
    inFrameStart_ = true;
    if (onFrameStart) onFrameStart(frame_);
    if (backPending_ && onBack) onBack(frame_);
    backDown_ = backPending_;
    backPending_ = false;
    // Scripted steps due this frame (frame 0), then everyone moves one frame closer.
    // (A step may queue more gestures: index afresh each time.)
    while (Busy() && script_[scriptNext_].frame <= 0) {
        const Event e = script_[scriptNext_++];
        Dispatch(e.step, e.position);
    }
    for (std::size_t i = scriptNext_; i < script_.size(); ++i)
        --script_[i].frame;
    inFrameStart_ = false;
    // A held pointer reports every frame, moved or not.
    if (held_)
        if (ui::EventSystem* events = ui::EventSystem::Current()) events->PointerHeld(pointer_);
}

void Input::Reset() {
    script_.clear();
    scriptNext_ = 0;
    frame_ = 0;
    backDown_ = backPending_ = held_ = false;
}

}  // namespace input
