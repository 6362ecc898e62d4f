// What the hero needs to know about a touchable part of a barrier: how a contact is treated,
// whether it is a side wall, and what the clearing around a revived hero does with it.
#pragma once

#include "core/Seams.h"
#include "platform/engine/Behaviour.h"
#include "world/TypeBarrier.h"
#include "world/TypeFalling.h"

class BarrierInformation : public engine::BehaviourT<BarrierInformation>, public ClearedOnReborn {
public:
    // The part has its own handling while the hero rides the hoverboard.
    bool supportSkis = false;
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;
    bool isWallRight = false;
    // Survives the clearing (ground-like parts).
    bool neverDestroy = false;
    // The barrier group the clearing resets and hides; the segment loader sets it, and a part
    // left without one stands for itself.
    engine::Ref<engine::GameObject> parentBarrier;

    void Start() override {
        if (!parentBarrier) parentBarrier = &gameObject();
    }
    // Puts the barrier group back to its start and hides it, unless the part survives.
    void ClearOnReborn() override;
};
