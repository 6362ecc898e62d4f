/*
 * Drives the panel through animator triggers, which are skipped when it has no animator.
 */
#include "core/RunEffectPanel.h"

#include "platform/engine/Animator.h"
#include "platform/engine/World.h"

void RunEffectPanel::Start() {
    if (!startOpen) return;
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
    // With startOpen false this is never reached, so the panel stays for CallClose.
    engine::Destroy(&gameObject(), timeRun);
}

void RunEffectPanel::CallClose() {
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
}
