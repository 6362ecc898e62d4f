// A small animation state machine: named states with a length, tracks that pose the object
// (transform, colour, alpha, active flags: anything a function can set), timed events that call
// a method by name on the object's behaviours, and transitions fired by triggers. A trigger stays
// set until a transition consumes it. An animator can run in unscaled time, so dialogs still
// open, close and count down while the game is paused.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace engine {

// Poses the object for a moment of its state: `time` in seconds, `length` the state's length.
using AnimationTrack = std::function<void(GameObject& target, float time, float length)>;

struct AnimationEvent {
    float time = 0;
    std::string method;
    CallArg arg;
};

struct AnimatorState {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
    std::string next;  // a one-shot state goes on to this state when it ends ("" stays)
};

struct AnimatorTransition {
    std::string from;  // "" = from any state
    std::string trigger;
    std::string to;
};

class AnimatorController {
public:
    std::string entryState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    AnimatorState& AddState(std::string name, float length, bool loop = false);
    void AddTransition(std::string from, std::string trigger, std::string to);
    const AnimatorState* Find(std::string_view name) const;
};

class Animator : public BehaviourT<Animator> {
public:
    std::shared_ptr<const AnimatorController> controller;
    bool unscaledTime = false;
    float speed = 1;

    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    // Jumps to the state at once (its time starts at 0).
    void Play(std::string_view stateName);
    bool IsInState(std::string_view stateName) const;
    std::string_view currentStateName() const;
    float stateTime() const { return time_; }

    void OnEnable() override;
    // Advanced by the world once a frame, after the routines and before the late updates.
    void Tick();

private:
    void Enter(const AnimatorState* state);
    void FireEvents(const AnimatorState& s, float from, float to);
    void Pose(const AnimatorState& s);

    const AnimatorState* state_ = nullptr;
    float time_ = 0;
    bool fresh_ = false;  // events at time 0 still to fire
    std::vector<std::string> triggers_;
};

}  // namespace engine
