// The World owns every scene object and runs the frame:
//
//   input (the front end, before Frame) -> pending Starts -> fixed steps (FixedUpdate, then
//   each system's fixed step: physics and its contact and trigger callbacks) -> Update ->
//   due deferred calls -> routines -> animators -> LateUpdate -> end-of-frame destruction ->
//   scene change -> (the front end draws)
//
// At time scale 0 no fixed step runs, deferred calls and timed waits are frozen, Update still
// runs with deltaTime 0 and unscaled animators keep playing.
//
// One World is current per process (tests make their own); the free functions below act on it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace engine {

class Animator;

// A platform layer that takes part in the frame (physics, audio, rendering bookkeeping).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void FrameEnd() {}
    // Called when an object or component is freed, so caches can drop it.
    virtual void ObjectFreed(Object*) {}
};

using SceneBuilder = std::function<void()>;

struct WorldStats {
    std::int64_t deferredCallsFired = 0;
    std::int64_t deferredCallsDropped = 0;  // their behaviour was gone
    std::size_t liveObjects = 0;
    std::size_t pendingDeferredCalls = 0;
    std::size_t runningRoutines = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // ---- objects ----
    GameObject* CreateObject(std::string_view name, GameObject* parent = nullptr);
    // An object under the hidden template holder: never active itself, copied by Instantiate.
    GameObject* CreateTemplate(std::string_view name);
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vec3 position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // Takes the object out of its parent's children at once, reads as gone through every
    // reference at once, and frees it (OnDisable, OnDestroy) at the end of the frame.
    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component);
    std::vector<GameObject*> Roots() const;
    // The same without a copy, the template holder (never active) included; for per-frame walks.
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    GameObject* templateRoot() const { return templateRoot_; }

    // ---- scenes ----
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    // Builds the scene now (start-up and tests); Awake of everything it made runs at the end.
    void LoadSceneNow(const std::string& name);
    // Replaces the current scene at the end of this frame; surviving objects stay.
    void LoadScene(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    // While a scene builder runs: Awake and OnEnable wait until it has finished.
    void BeginBuild();
    void EndBuild();

    // ---- frame ----
    void Frame(float unscaledDeltaSeconds);
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    WorldStats Stats() const;

    // ---- used by Behaviour ----
    void ScheduleCall(Behaviour& target, const CallableMethod* method, double delay, double interval);
    void CancelCalls(const Behaviour& target, std::string_view method);  // empty name: all
    bool HasCalls(const Behaviour& target, std::string_view method) const;
    void StartRoutine(Behaviour& owner, Routine::Handle handle);
    void StopRoutines(const Behaviour& owner);
    void AddBehaviour(Behaviour* b);
    void RemoveBehaviour(Behaviour* b);
    void AddAnimator(Animator* a);
    void RemoveAnimator(Animator* a);
    // Awake/OnEnable of a newly attached or activated behaviour (deferred while building).
    void BehaviourBecameActive(Behaviour& b);
    void BehaviourBecameInactive(Behaviour& b);
    bool building() const { return buildDepth_ > 0; }

private:
    friend class GameObject;
    struct PendingCall {
        double due;
        std::uint64_t seq;
        Handle target;
        const CallableMethod* method;
        double interval;  // < 0: one shot
        bool cancelled;
    };
    struct CallOrder {
        bool operator()(const PendingCall& a, const PendingCall& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    struct RoutineSlot {
        Routine::Handle handle;
        Handle owner;
    };
    struct DelayedDestroy {
        double due;
        Handle target;
    };

    void RunPendingStarts();
    // The per-step callbacks walk only the behaviours that have started and whose class has
    // the callback, in creation order: most behaviours are pooled and never start.
    using CallbackFlag = bool Behaviour::*;
    using Callback = void (Behaviour::*)();
    void JoinCallbackLists(Behaviour* b);
    void LeaveCallbackLists(const Behaviour* b);
    static void RunCallbacks(std::vector<Behaviour*>& list, CallbackFlag has, Callback callback);
    void RunFixedSteps();
    void RunDeferredCalls();
    void RunRoutines();
    void RunAnimators();
    void FreeDestroyed();
    void FreeObject(GameObject* go);
    void MarkDestroyed(GameObject* go);
    void DeactivateForDestroy(GameObject* go);
    void PushCall(const PendingCall& call);
    GameObject* CloneTree(const GameObject& src, GameObject* parent,
                          std::unordered_map<std::uint64_t, Handle>& map, std::vector<GameObject*>& made);
    // The copy of a subtree with its inner references remapped, not yet woken.
    GameObject* CopyTree(const GameObject& original, GameObject* parent);
    void ActivateNewTree(GameObject* root);
    void BuildScene(const std::string& name);

    static std::map<std::string, SceneBuilder>& Scenes();

    std::vector<std::unique_ptr<GameObject>> objects_;  // every live object, roots and children
    std::vector<GameObject*> roots_;
    GameObject* templateRoot_ = nullptr;
    std::vector<Behaviour*> behaviours_;  // creation order; null where removed
    std::vector<Animator*> animators_;
    std::vector<Behaviour*> pendingAwake_;  // while building
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> fixedUpdaters_;  // started, by listIndex_; never null
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::size_t behaviourHoles_ = 0;
    std::size_t cancelledCalls_ = 0;
    std::vector<PendingCall> calls_;  // binary heap on (due, seq)
    std::uint64_t callSeq_ = 0;
    std::vector<RoutineSlot> routines_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<GameObject*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;
    std::vector<EngineSystem*> systems_;
    int buildDepth_ = 0;
    double fixedAccumulator_ = 0;
    std::string sceneName_;
    std::string pendingScene_;
    WorldStats stats_;
    World* previous_ = nullptr;
};

// Shorthands on the current world.
inline GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject& original, Vec3 position, const Quat& rotation,
                               GameObject* parent = nullptr) {
    return World::Current().Instantiate(original, position, rotation, parent);
}
inline void Destroy(GameObject* object, float delaySeconds = 0) {
    if (object) World::Current().Destroy(object, delaySeconds);
}
inline void Destroy(Component* component) {
    if (component) World::Current().Destroy(component);
}
inline GameObject* CreateObject(std::string_view name, GameObject* parent = nullptr) {
    return World::Current().CreateObject(name, parent);
}

// Named layers ("Default" is 0); a scene defines the rest.
class Layers {
public:
    static void Define(int index, std::string name);
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string_view LayerToName(int index);
    static std::uint32_t Mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
