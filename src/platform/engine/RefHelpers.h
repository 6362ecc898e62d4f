// Null-safe steps through scene references: a reference whose object is gone (or was never set
// by the scene) reads as hidden and without components, and showing or hiding it does nothing.
// The game's behaviours use these instead of checking each reference by hand.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {

inline void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.get()) go->SetActive(shown);
}

// The object's own flag, as SetShown left it (its parents may still hide it).
inline bool Shown(const Ref<GameObject>& object) {
    const GameObject* go = object.get();
    return go && go->activeSelf();
}

// Shown, and every parent shown too.
inline bool ShownInHierarchy(const Ref<GameObject>& object) {
    const GameObject* go = object.get();
    return go && go->activeInHierarchy();
}

template <class T>
T* ComponentOf(GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

template <class T>
T* ComponentOn(const Ref<GameObject>& object) {
    return ComponentOf<T>(object.get());
}

}  // namespace engine
