// A coin caught by a magnet: detached from its segment, it flies to `myMagnet` one step a fixed
// step and is collected on arrival; if the magnet goes or the run ends first it is returned to
// its segment (see DestroyMe).
#pragma once

#include <cstddef>

#include "platform/engine/Behaviour.h"

class MoveToMagnet : public engine::BehaviourT<MoveToMagnet> {
public:
    engine::Ref<engine::GameObject> myMagnet;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    engine::Ref<engine::GameObject> oldParent;

    void DestroyMe();
    void Start() override;
    void FixedUpdate() override;

    // A magnet catches coins by the dozen, each for a second or so: a flight takes the storage
    // of one that has ended rather than going to the heap for every coin.
    // Under the address sanitizer every flight goes to the heap, so a use after the end is caught.
#if !defined(__SANITIZE_ADDRESS__)
    static void* operator new(std::size_t size);
    static void operator delete(void* storage, std::size_t size);
#endif
};
