/*
 * Passes a behaviour's enabled switch, deferred calls and routines on to the current World.
 * Deferred calls are first looked up in the behaviour's own method table, so a wrong name fails
 * when the call is requested, not when it falls due. A change of the enabled flag reaches the
 * World only while the object is active and not destroyed.
 */
#include "platform/engine/Behaviour.h"

#include <string>

#include "platform/engine/World.h"

namespace engine {

// Only the enabled flag is carried over; the copy starts not awoken, not started and with list
// index -1.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject().activeInHierarchy() || IsDestroyed()) return;
    World& world = World::Current();
    if (value)
        world.BehaviourBecameActive(*this);
    else
        world.BehaviourBecameInactive(*this);
}

namespace {
const CallableMethod& FindOrFail(const Behaviour& b, std::string_view method) {
    const MethodTable* table = b.methods();
    const CallableMethod* m = table ? table->Find(method) : nullptr;
    if (!m)
        ProgrammingError("no method named '" + std::string(method) + "' is registered for deferred calls");
    // A deferred call has no argument to pass on, so only methods of kind 0 qualify.
    if (m->argKind != 0)
        ProgrammingError("deferred call '" + std::string(method) + "' must take no argument");
    return *m;
}
}  // namespace

void Behaviour::Invoke(std::string_view method, float delaySeconds) {
    World::Current().ScheduleCall(*this, &FindOrFail(*this, method), delaySeconds, -1);
}

void Behaviour::InvokeRepeating(std::string_view method, float firstDelay, float interval) {
    World::Current().ScheduleCall(*this, &FindOrFail(*this, method), firstDelay, interval);
}

void Behaviour::CancelInvoke() {
    World::Current().CancelCalls(*this, {});
}

void Behaviour::CancelInvoke(std::string_view method) {
    // An empty name is what the overload without arguments hands to CancelCalls, so it is stopped
    // here.
    if (method.empty()) return;
    World::Current().CancelCalls(*this, method);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    return World::Current().HasCalls(*this, method);
}

void Behaviour::StartRoutine(Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    World::Current().StartRoutine(*this, h);
}

void Behaviour::StopAllRoutines() {
    World::Current().StopRoutines(*this);
}

}  // namespace engine
