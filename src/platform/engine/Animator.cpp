/*
 * Runs a state machine over named states, moving its time on frame by frame. Entering a state
 * resets the time and poses the object at once; Tick then takes at most one triggered transition,
 * advances the time, fires the events it passed and poses the object again. Events run before that
 * pose and may change the state, so Tick checks the current state after firing them.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The first state added becomes the entry state unless one is already set. The returned reference
// points into the vector, so a later AddState can invalidate it; fill in one state before adding
// the next.
AnimatorState& AnimatorController::AddState(std::string name, float length, bool loop) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    states.push_back(std::move(s));
    if (entryState.empty()) entryState = states.back().name;
    return states.back();
}

void AnimatorController::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions.push_back({std::move(from), std::move(trigger), std::move(to)});
}

const AnimatorState* AnimatorController::Find(std::string_view name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::SetTrigger(std::string_view trigger) {
    // Setting a trigger twice keeps one entry, so a single transition consumes it.
    if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end())
        triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), trigger), triggers_.end());
}

void Animator::Play(std::string_view stateName) {
    if (!controller) return;
    const AnimatorState* s = controller->Find(stateName);
    if (!s) ProgrammingError("animator has no state named '" + std::string(stateName) + "'");
    Enter(s);
}

bool Animator::IsInState(std::string_view stateName) const {
    return state_ && state_->name == stateName;
}

std::string_view Animator::currentStateName() const {
    return state_ ? std::string_view(state_->name) : std::string_view{};
}

void Animator::OnEnable() {
    // Re-activated objects start their state machine again, as mobile engines rebind them.
    triggers_.clear();
    state_ = nullptr;
    if (controller && !controller->entryState.empty()) Enter(controller->Find(controller->entryState));
}

void Animator::Enter(const AnimatorState* state) {
    state_ = state;
    time_ = 0;
    fresh_ = true;
    if (state_) Pose(*state_);
}

void Animator::FireEvents(const AnimatorState& s, float from, float to) {
    for (const AnimationEvent& e : s.events) {
        // The start of a span is normally excluded, so an event on a frame boundary does not fire
        // twice. A fresh pass includes it, or events at time 0 would be missed.
        bool hit = fresh_ ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
        if (hit) {
            gameObject().SendMessage(e.method, e.arg);
            if (state_ != &s || IsDestroyed()) return;  // the event changed state or removed us
        }
    }
}

void Animator::Pose(const AnimatorState& s) {
    for (const AnimationTrack& track : s.tracks)
        track(gameObject(), time_, s.length);
}

void Animator::Tick() {
    if (!controller) return;
    if (!state_ && !controller->entryState.empty()) Enter(controller->Find(controller->entryState));
    // One transition per frame, consuming its trigger.
    for (const AnimatorTransition& t : controller->transitions) {
        // List order is priority: the first transition that matches wins.
        if (!t.from.empty() && !(state_ && state_->name == t.from)) continue;
        auto it = std::find(triggers_.begin(), triggers_.end(), t.trigger);
        if (it == triggers_.end()) continue;
        if (t.from.empty() && state_ && state_->name == t.to)
            continue;  // an any-state transition does not re-enter its target
        triggers_.erase(it);
        const AnimatorState* to = controller->Find(t.to);
        if (!to) ProgrammingError("animator transition leads to a missing state '" + t.to + "'");
        Enter(to);
        break;
    }
    if (!state_) return;
    float dt = (unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed;
    const AnimatorState& s = *state_;
    float from = time_;
    float to = time_ + dt;
    if (s.loop && s.length > 0) {
        // With length 1.0, time 0.9 and a step of 0.3, this fires events up to 1.0, then wraps to
        // leave 0.2 for the call after the loop.
        while (to > s.length) {
            FireEvents(s, from, s.length);
            if (state_ != &s) return;
            to -= s.length;
            from = 0;
            fresh_ = true;
        }
        FireEvents(s, from, to);
        fresh_ = false;
        if (state_ != &s) return;
        time_ = to;
        Pose(s);
        return;
    }
    // Time stops at the end, so later ticks span nothing and repeat no events.
    to = std::min(to, s.length);
    FireEvents(s, from, to);
    fresh_ = false;
    if (state_ != &s) return;
    time_ = to;
    Pose(s);
    if (time_ >= s.length && !s.next.empty()) {
        // Time beyond the end is dropped, not carried into the next state.
        const AnimatorState* next = controller->Find(s.next);
        if (!next) ProgrammingError("animator state leads to a missing state '" + s.next + "'");
        Enter(next);
    }
}

}  // namespace engine
