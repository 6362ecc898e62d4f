// A coin caught by a magnet: detached from its segment, it flies to `myMagnet` one step a fixed
// step and is collected on arrival; if the magnet goes or the run ends first it is returned to
// its segment (see DestroyMe).
#pragma once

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
};
