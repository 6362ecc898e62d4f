/*
 * Holds the scene tree of one running world and drives it frame by frame: objects, behaviour
 * callbacks, deferred calls, routines and scene changes. Frame fixes the order in which these run.
 * Destruction has two phases: Destroy marks and detaches at once, while FreeDestroyed runs the
 * last callbacks and releases memory at the end of the frame, so raw pointers held during a walk
 * stay valid. Behaviours are registered in behaviours_, woken, queued for Start, and only then
 * entered in the update lists. Work that must outlive its target keeps a Handle and looks it up
 * again before use.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/engine/Animator.h"

namespace engine {

namespace {
World* g_current = nullptr;
}  // namespace

// Worlds nest: the one current before is remembered and made current again by the destructor, so
// worlds must be destroyed in the reverse order of their creation. The clock is static and
// therefore starts again at zero here.
World::World() : previous_(g_current) {
    g_current = this;
    Time::Reset();
    templateRoot_ = CreateObject("Templates");
    templateRoot_->isTemplateRoot_ = true;
    // CreateObject hands this flag down to children, so whatever is built under the holder starts
    // inactive and its behaviours do not wake. Copies placed elsewhere get their own flag from
    // ActivateNewTree.
    templateRoot_->activeInHierarchy_ = false;
    templateRoot_->persistent_ = true;
}

// Routine frames go first because their locals can refer to behaviours that are still alive at
// this point. Unlike FreeObject, this calls neither OnDisable nor OnDestroy. g_current changes
// last, so destructors that run from here still find this world.
World::~World() {
    for (RoutineSlot& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    // Free children before parents is not needed: every object is owned by objects_ directly.
    for (auto& o : objects_)
        o->transform_.children_.clear();
    behaviours_.clear();
    fixedUpdaters_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    objects_.clear();
    g_current = previous_;
}

World& World::Current() {
    if (!g_current) ProgrammingError("no engine world exists");
    return *g_current;
}

bool World::HasCurrent() {
    return g_current != nullptr;
}

// ---- objects ----

GameObject* World::CreateObject(std::string_view name, GameObject* parent) {
    // objects_ is the only owner; parent, child and root links are plain pointers. worldIndex_
    // records the object's slot there, which lets FreeObject remove it without a search.
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = std::string(name);
    go->transform_.owner_ = go;
    go->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    go->transform_.parent_ = parent;
    if (parent) {
        parent->transform_.children_.push_back(go);
        go->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(go);
    }
    return go;
}

GameObject* World::CreateTemplate(std::string_view name) {
    return CreateObject(name, templateRoot_);
}

// Copies src and its live descendants depth first, recording in map which new handle stands for
// each old one, for objects and components alike. No callback runs here.
GameObject* World::CloneTree(const GameObject& src, GameObject* parent,
                             std::unordered_map<std::uint64_t, Handle>& map, std::vector<GameObject*>& made) {
    GameObject* go = CreateObject(src.name, parent);
    go->activeInHierarchy_ = false;  // settled by ActivateNewTree once the copy is complete
    go->layer = src.layer;
    go->tag = src.tag;
    go->activeSelf_ = src.activeSelf_;
    go->transform_.localPosition_ = src.transform_.localPosition_;
    go->transform_.localRotation_ = src.transform_.localRotation_;
    go->transform_.localScale_ = src.transform_.localScale_;
    map[src.handle().key()] = go->handle();
    made.push_back(go);
    for (const auto& c : src.components_) {
        if (c->IsDestroyed()) continue;
        // Each Ref copied in this call notes the address of its handle in refFixups. The address
        // stays good afterwards because only the unique_ptr moves into the list, not the component
        // itself.
        std::unique_ptr<Component> copy = c->CloneComponent();
        copy->owner_ = go;
        map[c->handle().key()] = copy->handle();
        go->components_.push_back(std::move(copy));
    }
    for (GameObject* child : src.transform_.children_)
        if (!child->IsDestroyed()) CloneTree(*child, go, map, made);
    return go;
}

// The order vector grows while it is walked, so the tree is taken level by level and a parent's
// flag is settled before its children read it. A root with children A and B, where A has a child
// C, gives root, A, B, C.
void World::ActivateNewTree(GameObject* root) {
    // Settle the active flags top-down, then register and wake the behaviours in tree order.
    std::vector<GameObject*> order{root};
    for (std::size_t i = 0; i < order.size(); ++i) {
        GameObject* go = order[i];
        bool parentActive = go->transform_.parent_ ? go->transform_.parent_->activeInHierarchy_ : true;
        go->activeInHierarchy_ = parentActive && go->activeSelf_ && !go->isTemplateRoot_;
        for (GameObject* c : go->transform_.children_)
            order.push_back(c);
    }
    // The whole tree is registered before anything wakes. An object that some Awake creates
    // therefore gets a later listIndex_, and so a later turn in the update lists, than every
    // behaviour of this tree.
    for (GameObject* go : order)
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) AddBehaviour(b);
    // Each step checks the state again, since an earlier Awake or OnEnable can destroy or
    // deactivate objects further down. Components are indexed rather than iterated because a
    // callback that adds one could reallocate the list.
    for (GameObject* go : order) {
        if (go->IsDestroyed() || !go->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < go->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get()))
                if (!b->IsDestroyed() && go->activeInHierarchy_) BehaviourBecameActive(*b);
    }
}

// Makes the copy without waking it. The caller must finish with ActivateNewTree, otherwise the
// copied behaviours are never registered; the gap between the two is where Instantiate sets the
// position.
GameObject* World::CopyTree(const GameObject& original, GameObject* parent) {
    if (original.IsDestroyed()) ProgrammingError("cannot instantiate a destroyed object");
    std::unordered_map<std::uint64_t, Handle> map;
    std::vector<GameObject*> made;
    std::vector<Handle*> fixups;
    detail::refFixups = &fixups;
    GameObject* root;
    try {
        root = CloneTree(original, parent, map, made);
    } catch (...) {
        // The pointer must be cleared on failure too: fixups is local, and a later Ref copy would
        // otherwise write into a vector that no longer exists.
        detail::refFixups = nullptr;
        throw;
    }
    detail::refFixups = nullptr;
    // References that pointed inside the original subtree now point at the matching copies.
    for (Handle* h : fixups) {
        auto it = map.find(h->key());
        if (it != map.end()) *h = it->second;
    }
    root->name = original.name + "(Clone)";
    return root;
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    GameObject* root = CopyTree(original, parent);
    ActivateNewTree(root);
    return root;
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, const Quat& rotation,
                               GameObject* parent) {
    // Placed before its callbacks see it.
    GameObject* root = CopyTree(original, parent);
    root->transform_.SetPosition(position);
    root->transform_.SetRotation(rotation);
    ActivateNewTree(root);
    return root;
}

// Marks the whole subtree, so a later Destroy of any child returns early. An object is thus queued
// at most once, and FreeObject reaches the children through their parent.
void World::MarkDestroyed(GameObject* go) {
    go->destroyed_ = true;
    for (auto& c : go->components_)
        c->destroyed_ = true;
    for (GameObject* child : go->transform_.children_)
        MarkDestroyed(child);
}

void World::Destroy(GameObject* go, float delaySeconds) {
    if (!go || go->IsDestroyed()) return;
    if (go == templateRoot_) ProgrammingError("the template holder cannot be destroyed");
    if (delaySeconds > 0) {
        // The delay counts in game time. A handle is kept instead of the pointer because the
        // object may be destroyed and freed by other means before it is due.
        delayedDestroy_.push_back({Time::time + delaySeconds, go->handle()});
        return;
    }
    // Out of the hierarchy at once, so code that refills the same parent this frame sees it gone.
    if (GameObject* p = go->transform_.parent_) {
        auto& siblings = p->transform_.children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), go), siblings.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
    }
    // Cutting the link matters as well as leaving the sibling list: the parent may be freed before
    // this object is.
    go->transform_.parent_ = nullptr;
    MarkDestroyed(go);
    destroyedObjects_.push_back(go);
}

void World::Destroy(Component* c) {
    if (!c || c->IsDestroyed()) return;
    c->destroyed_ = true;
    destroyedComponents_.push_back(c);
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_)
        if (r != templateRoot_ && !r->IsDestroyed()) out.push_back(r);
    return out;
}

// Runs the closing callbacks of this object before those of its children, but frees the children's
// memory first. OnDisable comes only if OnEnable was called without a matching OnDisable, and
// OnDestroy only if Awake ran.
void World::FreeObject(GameObject* go) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) {
            if (b->onEnableCalled_) {
                b->onEnableCalled_ = false;
                b->OnDisable();
            }
            if (b->awoken_) b->OnDestroy();
            RemoveBehaviour(b);
        }
        if (auto* a = dynamic_cast<Animator*>(go->components_[i].get())) RemoveAnimator(a);
    }
    std::vector<GameObject*> children = std::move(go->transform_.children_);
    go->transform_.children_.clear();
    for (GameObject* c : children)
        FreeObject(c);
    // Systems are told while the components and the object still exist, so they can drop any
    // pointers they keep to them.
    for (EngineSystem* s : systems_) {
        for (auto& c : go->components_)
            s->ObjectFreed(c.get());
        s->ObjectFreed(go);
    }
    // Swap-remove from the owner list; the unique_ptr frees the object and its components.
    std::size_t index = go->worldIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();
}

// Components are handled before objects in each round, because the test on a component's owner
// needs that owner to be still allocated. The lists are moved out first, so callbacks that destroy
// more add to fresh ones for the next round.
void World::FreeDestroyed() {
    // Callbacks may destroy more; loop until nothing is left.
    while (!destroyedComponents_.empty() || !destroyedObjects_.empty()) {
        std::vector<Component*> comps = std::move(destroyedComponents_);
        destroyedComponents_.clear();
        for (Component* c : comps) {
            GameObject* owner = c->owner_;
            if (!owner || owner->IsDestroyed()) continue;  // freed with its object below
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (b->onEnableCalled_) {
                    b->onEnableCalled_ = false;
                    b->OnDisable();
                }
                if (b->awoken_) b->OnDestroy();
                RemoveBehaviour(b);
            }
            if (auto* a = dynamic_cast<Animator*>(c)) RemoveAnimator(a);
            for (EngineSystem* s : systems_)
                s->ObjectFreed(c);
            auto& list = owner->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<GameObject*> objs = std::move(destroyedObjects_);
        destroyedObjects_.clear();
        for (GameObject* go : objs)
            FreeObject(go);
    }
}

// ---- behaviours ----

void World::AddBehaviour(Behaviour* b) {
    b->listIndex_ = int(behaviours_.size());
    behaviours_.push_back(b);
    if (auto* a = dynamic_cast<Animator*>(b)) AddAnimator(a);
}

// Leaves a null in behaviours_ instead of erasing, so the listIndex_ of the others stays right
// until Frame closes the holes.
void World::RemoveBehaviour(Behaviour* b) {
    if (b->listIndex_ >= 0 && std::size_t(b->listIndex_) < behaviours_.size() &&
        behaviours_[std::size_t(b->listIndex_)] == b)
        behaviours_[std::size_t(b->listIndex_)] = nullptr;
    // Has to come before listIndex_ is reset, as LeaveCallbackLists finds the behaviour by binary
    // search on that index.
    if (b->started_) LeaveCallbackLists(b);
    b->listIndex_ = -1;
    ++behaviourHoles_;
    for (Behaviour*& p : pendingStart_)
        if (p == b) p = nullptr;
    for (Behaviour*& p : pendingAwake_)
        if (p == b) p = nullptr;
}

void World::AddAnimator(Animator* a) {
    animators_.push_back(a);
}

void World::RemoveAnimator(Animator* a) {
    // Nulled rather than erased, so positions do not shift under RunAnimators; Frame removes the
    // empty entries later.
    std::replace(animators_.begin(), animators_.end(), a, static_cast<Animator*>(nullptr));
}

// Wakes a behaviour whose object has become active or which has been enabled: Awake once in its
// life, OnEnable once per active period, then a place in the queue for Start. Each flag is set
// before its callback, so a nested call does not repeat it. During a build all of this is put off
// until EndBuild.
void World::BehaviourBecameActive(Behaviour& b) {
    if (building()) {
        pendingAwake_.push_back(&b);
        return;
    }
    if (!b.awoken_) {
        b.awoken_ = true;
        b.Awake();
        if (b.IsDestroyed() || !b.gameObject().activeInHierarchy()) return;
    }
    if (b.enabled_ && !b.onEnableCalled_) {
        b.onEnableCalled_ = true;
        b.OnEnable();
    }
    // Disabling and enabling again before Start queues the behaviour twice; RunPendingStarts skips
    // the second entry because started_ is set by then.
    if (b.enabled_ && !b.started_) pendingStart_.push_back(&b);
}

void World::BehaviourBecameInactive(Behaviour& b) {
    if (b.onEnableCalled_) {
        b.onEnableCalled_ = false;
        b.OnDisable();
    }
    // Routines end when their object is deactivated (not when the behaviour is only disabled).
    if (!b.gameObject().activeInHierarchy()) StopRoutines(b);
}

void World::BeginBuild() {
    ++buildDepth_;
}

// Builds nest, and only the outermost end wakes the waiting behaviours, so an Awake can already
// find everything the build made. The depth is zero by then, which lets BehaviourBecameActive go
// ahead instead of queueing again.
void World::EndBuild() {
    if (buildDepth_ == 0) return;
    if (--buildDepth_ > 0) return;
    std::vector<Behaviour*> pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Behaviour* b = pending[i];
        if (!b || b->IsDestroyed() || !b->gameObject().activeInHierarchy()) continue;
        BehaviourBecameActive(*b);
    }
}

// Repeats until the queue is empty, so a behaviour activated by another's Start is started in the
// same pass. One that is inactive when its turn comes is dropped; BehaviourBecameActive queues it
// again later.
void World::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Behaviour*> batch;
        batch.swap(pendingStart_);
        for (Behaviour* b : batch) {
            if (!b || b->started_ || b->IsDestroyed() || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            JoinCallbackLists(b);
            b->Start();
        }
        // Reuse the batch's storage next time to avoid allocating in a steady frame.
        if (pendingStart_.empty()) {
            batch.clear();
            pendingStart_.swap(batch);
            break;
        }
    }
}

// Keeps each callback list sorted by listIndex_, so callbacks run in order of registration and not
// of Start. With indexes 2, 5 and 9 in a list, starting 7 puts it before 9.
void World::JoinCallbackLists(Behaviour* b) {
    const auto ComesBefore = [](const Behaviour* a, int listIndex) { return a->listIndex_ < listIndex; };
    if (b->listIndex_ < 0) return;
    for (auto [list, has] : {std::pair{&fixedUpdaters_, &Behaviour::callsFixedUpdate_},
                             std::pair{&updaters_, &Behaviour::callsUpdate_},
                             std::pair{&lateUpdaters_, &Behaviour::callsLateUpdate_}}) {
        if (!(b->*has)) continue;
        list->insert(std::lower_bound(list->begin(), list->end(), b->listIndex_, ComesBefore), b);
    }
}

// Never while a list is being walked: behaviours are only removed as they are freed, at the
// end of the frame or on a scene load.
void World::LeaveCallbackLists(const Behaviour* b) {
    const auto ComesBefore = [](const Behaviour* a, int listIndex) { return a->listIndex_ < listIndex; };
    for (std::vector<Behaviour*>* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) {
        const auto found = std::lower_bound(list->begin(), list->end(), b->listIndex_, ComesBefore);
        if (found != list->end() && *found == b) list->erase(found);
    }
}

// The entries whose flag has gone are erased only after the walk, since erasing during it would
// shift the indexes still to come.
void World::RunCallbacks(std::vector<Behaviour*>& list, CallbackFlag has, Callback callback) {
    // Behaviours started during the walk join for the next one.
    const std::size_t n = list.size();
    bool lapsed = false;
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!(b->*has)) {
            lapsed = true;
            continue;
        }
        if (b->isActiveAndEnabled()) (b->*callback)();
    }
    // A class without the callback says so on its first call; it leaves the list for good.
    if (lapsed)
        list.erase(std::remove_if(list.begin(), list.end(), [has](const Behaviour* b) { return !(b->*has); }),
                   list.end());
}

// ---- deferred calls ----

void World::PushCall(const PendingCall& call) {
    calls_.push_back(call);
    std::push_heap(calls_.begin(), calls_.end(), CallOrder{});
}

// A negative interval means a single call; RunDeferredCalls arms the others again. The sequence
// number marks when the call was made, which RunDeferredCalls uses to leave new calls for the next
// frame.
void World::ScheduleCall(Behaviour& target, const CallableMethod* method, double delay, double interval) {
    if (delay < 0) delay = 0;
    PushCall({Time::time + delay, callSeq_++, target.handle(), method, interval, false});
}

// Cancels the target's calls of that name, or all of them when the name is empty. Entries are only
// marked, because taking one from the middle would break the heap order.
void World::CancelCalls(const Behaviour& target, std::string_view method) {
    for (PendingCall& c : calls_) {
        if (c.cancelled || !(c.target == target.handle())) continue;
        if (method.empty() || c.method->name == method) {
            c.cancelled = true;
            ++cancelledCalls_;
        }
    }
    // Drop cancelled entries once they are the majority, so a cancel-and-rearm loop cannot grow the heap.
    if (cancelledCalls_ > 64 && cancelledCalls_ * 2 > calls_.size()) {
        calls_.erase(
            std::remove_if(calls_.begin(), calls_.end(), [](const PendingCall& c) { return c.cancelled; }),
            calls_.end());
        std::make_heap(calls_.begin(), calls_.end(), CallOrder{});
        cancelledCalls_ = 0;
    }
}

bool World::HasCalls(const Behaviour& target, std::string_view method) const {
    for (const PendingCall& c : calls_)
        if (!c.cancelled && c.target == target.handle() && (method.empty() || c.method->name == method))
            return true;
    return false;
}

void World::RunDeferredCalls() {
    const std::uint64_t limit = callSeq_;  // calls made while these run wait for the next frame
    CallOrder later;
    while (!calls_.empty()) {
        const PendingCall& top = calls_.front();
        if (top.due > Time::time || top.seq >= limit) break;
        std::pop_heap(calls_.begin(), calls_.end(), later);
        // Copied out, since PushCall and the invoked method can both reallocate calls_.
        PendingCall call = calls_.back();
        calls_.pop_back();
        if (call.cancelled) {
            if (cancelledCalls_ > 0) --cancelledCalls_;
            continue;
        }
        auto* b = static_cast<Behaviour*>(detail::LookupObject(call.target));
        if (!b) {
            ++stats_.deferredCallsDropped;
            continue;
        }
        if (call.interval >= 0) {
            // Re-armed before the call, so the method can cancel its own repetition.
            double next = call.interval > 0 ? call.due + call.interval : Time::time;
            PushCall({next, callSeq_++, call.target, call.method, call.interval, false});
        }
        ++stats_.deferredCallsFired;
        call.method->invoke(*b, call.method->storage, CallArg{});
    }
}

// ---- routines ----

void World::StartRoutine(Behaviour& owner, Routine::Handle handle) {
    handle.resume();
    if (handle.promise().error) {
        // The exception is copied out first because the promise that holds it is destroyed with
        // the frame.
        auto error = handle.promise().error;
        handle.destroy();
        std::rethrow_exception(error);
    }
    if (handle.done()) {
        handle.destroy();
        return;
    }
    routines_.push_back({handle, owner.handle()});
}

void World::StopRoutines(const Behaviour& owner) {
    for (RoutineSlot& r : routines_)
        if (r.owner == owner.handle()) r.owner = Handle{};  // reaped by RunRoutines, never while running
}

// Resumes each routine whose wait is over and frees those that have ended or lost their owner. The
// count is taken at the start, so a routine started during the pass is first checked in the next
// frame.
void World::RunRoutines() {
    const std::size_t count = routines_.size();
    bool anyEnded = false;
    for (std::size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = routines_[i];
        if (!slot.handle) continue;
        auto* owner = static_cast<Behaviour*>(detail::LookupObject(slot.owner));
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            routines_[i].handle.destroy();
            routines_[i].handle = {};
            anyEnded = true;
            continue;
        }
        const Waiter* w = slot.handle.promise().waiter;
        if (w && !w->Ready()) continue;
        Routine::Handle h = slot.handle;
        // The waiter lives inside the routine's frame and is gone once the routine moves on, so
        // the pointer is cleared before resuming. A routine left with no waiter is resumed in the
        // next pass.
        h.promise().waiter = nullptr;
        h.resume();
        // The vector may have grown while the routine ran: index again.
        if (h.promise().error) {
            auto error = h.promise().error;
            h.destroy();
            routines_[i].handle = {};
            std::rethrow_exception(error);
        }
        if (h.done()) {
            h.destroy();
            routines_[i].handle = {};
            anyEnded = true;
        }
    }
    if (anyEnded)
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                       [](const RoutineSlot& r) { return !r.handle; }),
                        routines_.end());
}

// ---- frame ----

void World::RunFixedSteps() {
    const double step = Time::fixedDeltaTime;
    fixedAccumulator_ += Time::deltaTime;
    const double frameTime = Time::time;
    const float frameDelta = Time::deltaTime;
    // A tiny tolerance so that three frames of 1/60 s give the step that 0.05 s holds.
    while (fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        Time::fixedTime += step;
        Time::time = Time::fixedTime;
        Time::deltaTime = float(step);
        Time::inFixedStep = true;
        RunPendingStarts();
        RunCallbacks(fixedUpdaters_, &Behaviour::callsFixedUpdate_, &Behaviour::FixedUpdate);
        for (EngineSystem* s : systems_)
            s->FixedStep(float(step));
        Time::inFixedStep = false;
    }
    Time::time = frameTime;
    Time::deltaTime = frameDelta;
}

void World::RunAnimators() {
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (a && a->started_ && a->isActiveAndEnabled()) a->Tick();
    }
}

void World::Frame(float unscaledDeltaSeconds) {
    if (unscaledDeltaSeconds < 0) unscaledDeltaSeconds = 0;
    ++Time::frameCount;
    Time::unscaledDeltaTime = unscaledDeltaSeconds;
    Time::unscaledTime += unscaledDeltaSeconds;
    // The cut applies before the scale: a 2 s hitch gives 1/3 s of game time at scale 1 and 1/6 s
    // at scale 0.5, while unscaledTime moves on by the full 2 s.
    Time::deltaTime =
        std::min(unscaledDeltaSeconds, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
    Time::time += Time::deltaTime;

    RunPendingStarts();
    if (Time::deltaTime > 0) RunFixedSteps();
    // Behaviours activated during the last fixed step get their Start here, in time for this
    // frame's Update.
    RunPendingStarts();

    RunCallbacks(updaters_, &Behaviour::callsUpdate_, &Behaviour::Update);

    RunDeferredCalls();
    if (!delayedDestroy_.empty()) {
        for (std::size_t i = 0; i < delayedDestroy_.size();) {
            if (delayedDestroy_[i].due <= Time::time) {
                Handle h = delayedDestroy_[i].target;
                // The last entry fills the gap, so i stays put to examine it next.
                delayedDestroy_[i] = delayedDestroy_.back();
                delayedDestroy_.pop_back();
                if (auto* go = static_cast<GameObject*>(detail::LookupObject(h))) Destroy(go);
            } else {
                ++i;
            }
        }
    }
    RunRoutines();
    RunAnimators();

    RunCallbacks(lateUpdaters_, &Behaviour::callsLateUpdate_, &Behaviour::LateUpdate);
    for (EngineSystem* s : systems_)
        s->FrameEnd();

    FreeDestroyed();
    // Scenes change only here, after the frame's callbacks have finished, so no list is being
    // walked while the old scene is freed.
    if (!pendingScene_.empty()) {
        std::string next = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(next);
    }
    // Close the holes left by removed behaviours now and then (no allocation: in place).
    if (behaviourHoles_ > 256 && behaviourHoles_ * 4 > behaviours_.size()) {
        behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
        for (std::size_t i = 0; i < behaviours_.size(); ++i)
            behaviours_[i]->listIndex_ = int(i);
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        behaviourHoles_ = 0;
    }
}

// The world does not own its systems: each must outlive its registration. None may be added or
// removed from inside FixedStep, FrameEnd or ObjectFreed, as systems_ is being iterated then.
void World::AddSystem(EngineSystem* system) {
    systems_.push_back(system);
}

void World::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

WorldStats World::Stats() const {
    // The counters are copied and the live figures added. Cancelled calls still sit in the heap,
    // so they are subtracted; objects count until they are freed, templates and their holder
    // included.
    WorldStats s = stats_;
    s.liveObjects = objects_.size();
    s.pendingDeferredCalls = calls_.size() - cancelledCalls_;
    s.runningRoutines = routines_.size();
    return s;
}

// ---- scenes ----

std::map<std::string, SceneBuilder>& World::Scenes() {
    // Created on first use, so a scene may be registered during static initialisation in another
    // source file, whatever order the files are initialised in.
    static std::map<std::string, SceneBuilder> scenes;
    return scenes;
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    Scenes()[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) {
    return Scenes().count(name) != 0;
}

void World::BuildScene(const std::string& name) {
    auto it = Scenes().find(name);
    if (it == Scenes().end()) ProgrammingError("no scene named '" + name + "' is registered");
    BeginBuild();
    try {
        it->second();
    } catch (...) {
        // Keeps the build depth balanced; otherwise behaviours activated later would wait in
        // pendingAwake_ for good.
        EndBuild();
        throw;
    }
    // Set before EndBuild, so the Awake calls it triggers already see the new scene's name.
    sceneName_ = name;
    EndBuild();
}

void World::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) ProgrammingError("no scene named '" + name + "' is registered");
    // Roots returns a copy, which Destroy needs because it erases from roots_. Only the root's own
    // persistent_ flag counts: a kept root keeps its whole subtree. The old scene's closing
    // callbacks finish before the new one is built.
    for (GameObject* root : Roots())
        if (!root->persistent_) Destroy(root);
    FreeDestroyed();
    // Calls and routines of the old scene's behaviours are gone with them (they read as missing).
    BuildScene(name);
}

// Only notes the request, for the end of the frame. An unknown name fails here, at the caller, and
// a second request in the same frame replaces the first.
void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) ProgrammingError("no scene named '" + name + "' is registered");
    pendingScene_ = name;
}

// ---- layers ----

namespace {
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

void Layers::Define(int index, std::string name) {
    if (index < 0 || index >= 32) ProgrammingError("layer index out of range");
    LayerNames()[std::size_t(index)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
    for (std::size_t i = 0; i < 32; ++i)
        if (!LayerNames()[i].empty() && LayerNames()[i] == name) return int(i);
    return -1;
}

std::string_view Layers::LayerToName(int index) {
    if (index < 0 || index >= 32) return {};
    return LayerNames()[std::size_t(index)];
}

// Sets one bit per known layer and skips unknown names: layers 0 and 3 give 1 + 8 = 9.
std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

}  // namespace engine
