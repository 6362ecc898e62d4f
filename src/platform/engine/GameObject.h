// Scene objects: a name, an active flag, a layer, a transform with ordered children, and
// components. Objects are owned by the World; code holds them through Ref<GameObject> (or a raw
// pointer for the span of one call).
#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/CallByName.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {

class GameObject;
class Component;

// Position, rotation and scale relative to the parent, with the world values derived on demand.
class Transform {
public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) {
        ++writes_;
        localPosition_ = p;
    }
    void SetLocalRotation(const Quat& q) {
        ++writes_;
        localRotation_ = q;
    }
    void SetLocalScale(Vec3 s) {
        ++writes_;
        localScale_ = s;
    }
    Vec3 localEulerAngles() const { return localRotation_.ToEuler(); }
    void SetLocalEulerAngles(Vec3 degrees) {
        ++writes_;
        localRotation_ = Quat::Euler(degrees);
    }

    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    Quat rotation() const;
    void SetRotation(const Quat& worldRotation);
    Vec3 eulerAngles() const { return rotation().ToEuler(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // Scale of the whole chain, ignoring rotation (as game engines report "lossy" scale).
    Vec3 lossyScale() const;

    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }

    void Translate(Vec3 delta) {
        ++writes_;
        localPosition_ += delta;
    }
    // Rotation by Euler degrees about the object's own axes.
    void Rotate(Vec3 degrees) {
        ++writes_;
        localRotation_ = localRotation_ * Quat::Euler(degrees);
    }
    void RotateAround(Vec3 axis, float degrees) {
        ++writes_;
        localRotation_ = Quat::AngleAxis(degrees, axis) * localRotation_;
    }
    // Turns the object so its forward axis points at `target`.
    void LookAt(Vec3 target);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;

    // Counts every write to any transform and every change of parent, so that what is derived
    // from world places (the physics' boxes) can tell that nothing has moved since it last looked.
    static std::uint64_t Writes() { return writes_; }

private:
    friend class GameObject;
    friend class World;
    static inline std::uint64_t writes_ = 0;  // main thread only, as the scene is
    GameObject* owner_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
};

class GameObject final : public Object {
public:
    std::string name;
    int layer = 0;
    std::string tag;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Re-parents; by default the world placement is kept (the local values are recomputed).
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    GameObject* parent() const { return transform_.parent_; }
    GameObject* FindChild(std::string_view childName) const;
    // Depth-first search of the descendants in child order (the object itself is not tested).
    GameObject* FindDescendant(std::string_view childName) const;
    // Finds by a path of names below this object: "Content/Item".
    GameObject* FindPath(std::string_view path) const;

    // Survives a scene change.
    void DontDestroyOnLoad();
    bool survivesSceneLoad() const { return persistent_; }

    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Delivers a named call with an optional argument to every behaviour of this object that
    // registers the name. Fails loudly when none does.
    void SendMessage(std::string_view method, const CallArg& arg = {});
    // The same for a name that may have no receiver yet (a feature not in the scene): only the
    // behaviours that register it with that kind of argument are called. True when one was.
    bool SendMessageIfHandled(std::string_view method, const CallArg& arg = {});

    // Finds an active object anywhere by exact name.
    static GameObject* Find(std::string_view objectName);

private:
    friend class World;
    friend class Transform;
    GameObject() = default;
    Component* AttachComponent(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    template <class T>
    static void CollectInChildren(const GameObject& go, std::vector<T*>& out, bool includeInactive);

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool isTemplateRoot_ = false;
    std::size_t worldIndex_ = 0;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    // The copy made when a template is instantiated.
    virtual std::unique_ptr<Component> CloneComponent() const = 0;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
};

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AttachComponent(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->IsDestroyed())
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(const GameObject& go, std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !go.activeInHierarchy_) return;
    for (const auto& c : go.components_)
        if (!c->IsDestroyed())
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (GameObject* child : go.transform_.children_)
        CollectInChildren(*child, out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(*this, found, includeInactive);
    return found.empty() ? nullptr : found.front();
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    CollectInChildren(*this, out, includeInactive);
}

// SendMessageIfHandled on an object that may be missing as well.
inline bool SendMessageIfHandled(GameObject* object, std::string_view method, const CallArg& arg = {}) {
    return object && object->SendMessageIfHandled(method, arg);
}

}  // namespace engine
