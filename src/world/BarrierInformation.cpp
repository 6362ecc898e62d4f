/*
 * Resets the barrier group before hiding it, and resolves the reference afresh after the reset
 * instead of reusing the pointer fetched before it.
 */
#include "world/BarrierInformation.h"

#include "world/BarrierController.h"

void BarrierInformation::ClearOnReborn() {
    if (!parentBarrier || neverDestroy) return;
    const engine::Ref<engine::GameObject> parent = parentBarrier;
    if (engine::GameObject* group = parent.get()) {
        if (BarrierController* controller = group->GetComponent<BarrierController>())
            controller->ResetBarrier();
    }
    if (engine::GameObject* group = parent.get()) group->SetActive(false);
}
