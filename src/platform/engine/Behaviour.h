// Behaviours: components with the engine's callbacks, deferred calls by name and routines.
//
// Callback order (see World.h for the whole frame): Awake when the object first becomes active
// (in a scene being built: after the whole scene exists, in creation order), OnEnable and
// OnDisable as the behaviour becomes active-and-enabled or stops being so, Start once before the
// first FixedUpdate/Update, then FixedUpdate per fixed step, Update per frame, LateUpdate after
// all Updates, OnDestroy when it is freed at the end of the frame.
#pragma once

#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace engine {

class Collider;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;
};

// A solid contact as the contact callbacks see it.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Component* collider = nullptr;     // the other collider
    const ContactPoint* contacts = nullptr;
    int contactCount = 0;
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

    // Engine callbacks. The three per-step ones are skipped for good for a class that does not
    // override them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { callsFixedUpdate_ = false; }
    virtual void Update() { callsUpdate_ = false; }
    virtual void LateUpdate() { callsLateUpdate_ = false; }
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Component& /*otherCollider*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // The table of methods callable by name (KD_CALLABLE); none by default.
    virtual const MethodTable* methods() const { return nullptr; }

    // Deferred calls of this behaviour's own methods by name, in game time.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float firstDelay, float interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Runs the routine at once up to its first wait.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not since
    bool callsFixedUpdate_ = true;
    bool callsUpdate_ = true;
    bool callsLateUpdate_ = true;
    int listIndex_ = -1;  // position in the world's behaviour list
};

// CRTP helper that gives a behaviour its copy for templates.
template <class Derived, class Base = Behaviour>
class BehaviourT : public Base {
public:
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// The same for plain components that have no callbacks.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
