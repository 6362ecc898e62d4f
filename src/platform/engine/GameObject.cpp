/*
 * Derives world placement from local values along the parent chain, and keeps hierarchy, active
 * state and components in step. World values are computed on each request, not cached, so their
 * cost grows with depth. Changes of activity start in SetActive, SetParent or AttachComponent and
 * are reported to the World for the live behaviours affected. A link is stored in both parent and
 * child, and roots are listed in the World, so these must change together.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"

namespace engine {

// ---- Transform ----

Mat4 Transform::LocalToWorld() const {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->transform_.LocalToWorld() * local : local;
}

Vec3 Transform::position() const {
    // Under a root parent at (10, 0, 0) with scale 2 and no rotation, local (1, 0, 0) becomes
    // world (12, 0, 0); SetPosition goes the other way.
    return parent_ ? parent_->transform_.LocalToWorld().TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    ++writes_;
    localPosition_ = parent_ ? parent_->transform_.WorldToLocal().TransformPoint(p) : p;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->transform_.rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quat& q) {
    ++writes_;
    // World rotation is parent times local, so the parent's inverse goes on the left; normalizing
    // keeps rounding errors from building up in the quaternion's length.
    localRotation_ = parent_ ? (parent_->transform_.rotation().Inverse() * q).Normalized() : q;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Scale(parent_->transform_.lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vec3 target) {
    Vec3 d = (target - position()).Normalized();
    if (d.SqrLength() < 1e-12f) return;
    // A target straight along +x gives yaw 90 and pitch 0; one straight above gives yaw 0 and
    // pitch -90.
    float yaw = std::atan2(d.x, d.z) * kRadToDeg;
    // Rounding can leave d.y just outside -1 to 1, where asin would return NaN, hence the clamp.
    float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kRadToDeg;
    SetRotation(Quat::Euler({pitch, yaw, 0}));
}

GameObject* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[std::size_t(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->transform_.children_;
    auto it = std::find(siblings.begin(), siblings.end(), owner_);
    return int(it - siblings.begin());
}

// ---- GameObject ----

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes,
    // and the update below ends at once.
    bool parentActive = transform_.parent_ ? transform_.parent_->activeInHierarchy_ : true;
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && !isTemplateRoot_;
    // Children depend on this object only through this flag, so an unchanged value ends the walk
    // for the whole subtree.
    if (now == activeInHierarchy_) return;
    // Stored before the World is told, so that code run from there already sees the new state.
    activeInHierarchy_ = now;
    World& world = World::Current();
    // Components first (as the object itself changes), then the children in order.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) {
            if (b->IsDestroyed()) continue;
            if (now)
                world.BehaviourBecameActive(*b);
            else
                world.BehaviourBecameInactive(*b);
        }
    }
    for (std::size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->UpdateActiveInHierarchy(now);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == transform_.parent_ || newParent == this) return;
    // Walks up from the new parent; a cycle would make recursive lookups such as LocalToWorld run
    // without end.
    for (GameObject* p = newParent; p; p = p->transform_.parent_)
        if (p == this) ProgrammingError("an object cannot become a child of its own descendant");
    // Read while the old parent is still linked; after the change these calls would go through the
    // new chain.
    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    World& world = World::Current();
    if (GameObject* old = transform_.parent_) {
        auto& siblings = old->transform_.children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        world.roots_.erase(std::remove(world.roots_.begin(), world.roots_.end(), this), world.roots_.end());
    }
    transform_.parent_ = newParent;
    ++Transform::writes_;
    if (newParent)
        newParent->transform_.children_.push_back(this);
    else
        world.roots_.push_back(this);
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3::One();
        // A world scale of 2 under a parent scale of 4 gives local 0.5; a parent scale of almost
        // zero leaves the value undivided.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        transform_.localScale_ = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                  div(worldScale.z, parentScale.z)};
    }
    UpdateActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (GameObject* c : transform_.children_)
        if (c->name == childName) return c;
    return nullptr;
}

// A child's whole subtree is searched before its next sibling, so a grandchild under the first
// child wins over a second child of the same name.
GameObject* GameObject::FindDescendant(std::string_view childName) const {
    for (GameObject* c : transform_.children_) {
        if (c->name == childName) return c;
        if (GameObject* d = c->FindDescendant(childName)) return d;
    }
    return nullptr;
}

GameObject* GameObject::FindPath(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        // "Content/Item" first looks up "Content" and leaves "Item", which has no slash and so
        // ends the path. A missing part gives null, and an empty path gives this object.
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        at = at->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

void GameObject::DontDestroyOnLoad() {
    // As in the engines this follows, only a root survives; a child survives with its root.
    GameObject* root = this;
    while (root->transform_.parent_)
        root = root->transform_.parent_;
    root->persistent_ = true;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Set before the World hears of the component, because gameObject() dereferences the owner.
    c->owner_ = this;
    components_.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        World& world = World::Current();
        world.AddBehaviour(b);
        if (activeInHierarchy_) world.BehaviourBecameActive(*b);
    }
    return c;
}

namespace {

// Calls `method` on every live behaviour of `go` that registers it (with `arg`'s kind when
// `matchKind`); true when one did.
bool Deliver(GameObject& go, std::string_view method, const CallArg& arg, bool matchKind) {
    bool delivered = false;
    // Index loop: a receiver may add components.
    for (std::size_t i = 0; i < go.components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components()[i].get());
        if (!b || b->IsDestroyed()) continue;
        const MethodTable* table = b->methods();
        const CallableMethod* found = table ? table->Find(method) : nullptr;
        // With matchKind, a method taking another kind is passed over; without it, CallByName
        // raises the error for the mismatch.
        if (!found || (matchKind && found->argKind != int(arg.index()))) continue;
        CallByName(*b, method, arg);
        delivered = true;
    }
    return delivered;
}

}  // namespace

void GameObject::SendMessage(std::string_view method, const CallArg& arg) {
    if (!Deliver(*this, method, arg, false))
        ProgrammingError("message '" + std::string(method) + "' has no receiver on object '" + name + "'");
}

bool GameObject::SendMessageIfHandled(std::string_view method, const CallArg& arg) {
    return Deliver(*this, method, arg, true);
}

GameObject* GameObject::Find(std::string_view objectName) {
    World& world = World::Current();
    std::vector<GameObject*> stack = world.Roots();
    // Roots are reversed here and children pushed in reverse below, so the first in order is
    // popped first.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Descendants of an inactive object are inactive too, so the whole subtree is skipped.
        if (!go->activeInHierarchy_) continue;
        if (go->name == objectName) return go;
        for (auto it = go->transform_.children_.rbegin(); it != go->transform_.children_.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

}  // namespace engine
